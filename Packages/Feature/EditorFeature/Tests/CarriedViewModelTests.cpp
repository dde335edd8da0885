/*
 * Checks how a carried guest becomes its view model, above all the text of its length, and that a
 * put-in here counts when inputs are compared. The first test runs a table of lengths through the
 * mapper; the second compares two inputs alike but for one field, whole and then as the room's
 * share.
 */
#include <EditorFeature/UI/Carrying/CarriedViewModelMapper.h>
#include <EditorFeature/UI/Carrying/CarryingInput.h>
#include <EditorFeature/UI/Carrying/RoomInput.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace EditorFeature;

TEST(CarriedViewModel, TheLengthReadsAsMinutesAndWholeSeconds)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {65, "01:05"},
        {5, "00:05"},
        // Parts of a second are cut, not rounded.
        {59.99, "00:59"},
        // A hair below a tenth counts as that tenth.
        {119.99999, "02:00"},
        // No hour field.
        {3725.4, "62:05"},
        {0.04, "00:00"},
        {-1, "00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00"},
    };
    const FoundationKit::Uuid id{{0x21}};
    const CarriedFacts facts{false, true, false, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const CarriedViewModel view = CarriedViewModelMapper().map(CarriedGuest{id, "Demo", c.seconds, facts});
        EXPECT_EQ(view.lengthText, c.text);
        EXPECT_EQ(view.id, id);
        EXPECT_EQ(view.name, "Demo");
        // NaN is unequal to itself, so the last case needs the isnan pair. The raw length passes
        // through unchanged: -1 stays -1 though its text reads 00:00.
        EXPECT_TRUE(view.length == c.seconds || (std::isnan(view.length) && std::isnan(c.seconds)));
        EXPECT_EQ(view.carried, facts);
    }
}

TEST(CarriedViewModel, InputsDifferingOnlyInThePutInHereDiffer)
{
    const CarryingInput idle{{1, 5, true, false}, std::nullopt, true};
    CarryingInput puttingIn = idle;
    puttingIn.puttingInHere = PutInWorkViewModel{std::nullopt, "Guest", false, 40};
    EXPECT_NE(idle, puttingIn);
    EXPECT_NE(RoomInput::of(idle), RoomInput::of(puttingIn));
    // The `true` is the third value of the receiving part, which the room's share keeps beside the
    // put-in.
    EXPECT_EQ(RoomInput::of(puttingIn), (RoomInput{true, puttingIn.puttingInHere}));
}

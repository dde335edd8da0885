/*
 * Checks how `RoomViewModelMapper` turns a track frame, the standing places and the room widths
 * into slices, chips and waiting marks, and how `SliceShape` turns a slice's edges into a
 * rectangle to draw. The mapper tests share one small frame whose places fall on round x values,
 * so the expected numbers can be added up by hand. The shape tests need no frame and cover the
 * open edges, which are missing values in the model but large finite numbers while animating.
 */
#include <EditorFeature/UI/Carrying/RoomViewModel.h>
#include <EditorFeature/UI/Carrying/SliceShape.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace EditorFeature;

namespace EditorFeature {
// GoogleTest finds `PrintTo` through the namespace of its argument, so this has to stay in
// `EditorFeature` beside `SliceViewModel`; elsewhere a failed comparison would not print the
// slices readably.
void PrintTo(const SliceViewModel& slice, std::ostream* out)
{
    *out << "{" << (slice.from ? std::to_string(*slice.from) : "none") << " to "
         << (slice.to ? std::to_string(*slice.to) : "none") << ", offset " << slice.offset << "}";
}
} // namespace EditorFeature

namespace room_view_model_tests {

// Pieces 0...2, 2...5 and 5...10 on tracks 628 points wide: x = 14 + 60 t, places at 14, 134, 314 and 614.
TrackFrame roomFrame()
{
    // The 60 points a second come from (628 - 28) / 10, with 14 points left free at either end.
    TrackFrameInput input;
    input.reel = ReelMap{{{0, 2, 0}, {2, 5, 2}, {5, 10, 5}}};
    input.duration = 10;
    input.width = 628;
    return TrackFrameMapper().map(input);
}

Picture roomPicture()
{
    // The pixels are never filled in, which is fine because pictures are compared by image
    // identity and not by content.
    return Picture{std::make_shared<const QImage>(QSize(4, 4), QImage::Format_ARGB32_Premultiplied)};
}

// Holds only the position part of an arriving chip, so the slicing table can leave out words,
// symbol and picture, which have their own table.
struct Chip {
    int place = 0;
    double x = 0;
    double width = 0;
    bool operator==(const Chip&) const = default;
};

std::vector<Chip> chipsOf(const RoomViewModel& model)
{
    std::vector<Chip> chips;
    for (const auto& chip : model.arriving) chips.push_back({chip.place, chip.x, chip.width});
    return chips;
}

void PrintTo(const Chip& chip, std::ostream* out)
{
    *out << "{place " << chip.place << ", x " << chip.x << ", width " << chip.width << "}";
}

// `standing` is a set, so the mapper meets the places in rising order however a row writes them.
struct SliceRow {
    const char* name;
    bool hasFrame;
    std::set<int> standing;
    std::vector<double> rooms;
    std::vector<SliceViewModel> slices;
    std::vector<Chip> chips;
};



// Each slice is moved by the widths of all standing rooms before it. A chip sits 3 points inside
// its room on both sides, and appears only when the room is wider than 12.
TEST(RoomViewModelMapper, CutsTheTracksAtTheStandingPlacesAndPutsAChipInEachRoomWideEnough)
{
    // Stands for a slice side with no cut, the outer end of the first or last slice.
    const std::nullopt_t open = std::nullopt;
    // For places 3 and 1 the offsets are 0, 80 and 80 + 100 = 180; the chips start at 134 + 3 =
    // 137 and 614 + 80 + 3 = 697, and are 80 - 6 = 74 and 100 - 6 = 94 wide. A room at a place
    // that is not standing cuts and pushes nothing, and a standing place past the end of `rooms`
    // counts as width 0.
    const std::vector<SliceRow> rows = {
        {"no frame", false, {1}, {0, 80, 0, 0}, {}, {}},
        {"no standing place", true, {}, {0, 80, 0, 0}, {{open, open, 0}}, {}},
        {"standing places outside the places, and past the rooms", true, {-1, 2, 4, 9}, {0, 0},
         {{open, 314, 0}, {314, open, 0}}, {}},
        {"places 3 and 1", true, {3, 1}, {0, 80, 0, 100},
         {{open, 134, 0}, {134, 614, 80}, {614, open, 180}}, {{1, 137, 74}, {3, 697, 94}}},
        // 0.5 pushes the slices after it but not the chips; 12 pushes both and has no chip of its own.
        {"rooms of 0.5, 12 and 12.5", true, {0, 1, 2}, {0.5, 12, 12.5, 0},
         {{open, 14, 0}, {14, 134, 0.5}, {134, 314, 12.5}, {314, open, 25}}, {{2, 329, 6.5}}},
        {"rooms of 10 and 90", true, {1, 2}, {0, 10, 90, 0},
         {{open, 134, 0}, {134, 314, 10}, {314, open, 100}}, {{2, 327, 84}}},
        {"a closing room still standing", true, {1, 2}, {0, 0, 90, 0},
         {{open, 134, 0}, {134, 314, 0}, {314, open, 90}}, {{2, 317, 84}}},
    };
    for (const SliceRow& row : rows) {
        SCOPED_TRACE(row.name);
        RoomViewModelInput input;
        if (row.hasFrame) input.frame = roomFrame();
        input.standing = row.standing;
        input.rooms = row.rooms;
        input.spread = 0.4;
        const RoomViewModel model = RoomViewModelMapper().map(input);
        EXPECT_EQ(model.slices, row.slices);
        EXPECT_EQ(chipsOf(model), row.chips);
        // The widths and the spread go through unchanged, even for a row with no frame.
        EXPECT_EQ(model.rooms, row.rooms);
        EXPECT_EQ(model.spread, 0.4);
    }
}

// A put-in at the open place takes over words and symbol from what is being carried. Its picture
// is the guest's, or the carried one until that is there.
TEST(RoomViewModelMapper, TheChipSaysWhatIsComingOrHowFarItsPutInHasGone)
{
    // Two separate images, so a row that got the wrong one of them would fail.
    const Picture carriedPicture = roomPicture();
    const Picture guestPicture = roomPicture();
    ComingViewModel recording{FoundationKit::Uuid{{0x0C}}, "00:12", carriedPicture, std::nullopt};
    ComingViewModel file{std::nullopt, std::nullopt, std::nullopt, "talk"};
    ComingViewModel bare{FoundationKit::Uuid{{0x0C}}, std::nullopt, std::nullopt, std::nullopt};
    // The flag picks the verb: false gives "Adding 40%", true gives "Importing 40%".
    PutInWorkViewModel adding{FoundationKit::Uuid{{0x0C}}, "Talk", false, 40};
    PutInWorkViewModel importing{std::nullopt, "talk", true, 40};

    struct Row {
        const char* name;
        std::optional<ComingViewModel> coming;
        std::optional<PutInWorkViewModel> puttingInHere;
        std::optional<Picture> guestPicture;
        std::string words;
        std::string symbol;
        std::optional<Picture> picture;
    };
    // Without a put-in the words are the length if known, then "Add here" for a named file, then
    // "Here". The first row also has a guest picture and still expects none, because that picture
    // counts only during a put-in.
    const std::vector<Row> rows = {
        {"nothing coming", std::nullopt, std::nullopt, guestPicture, "Here", "plus", std::nullopt},
        {"a recording with its length", recording, std::nullopt, guestPicture, "00:12", "plus", carriedPicture},
        {"a file", file, std::nullopt, std::nullopt, "Add here", "plus", std::nullopt},
        {"neither length nor name", bare, std::nullopt, std::nullopt, "Here", "plus", std::nullopt},
        {"adding, with the guest's picture", recording, adding, guestPicture, "Adding 40%", "arrow.down.to.line",
         guestPicture},
        {"importing, before the guest's picture", recording, importing, std::nullopt, "Importing 40%",
         "arrow.down.to.line", carriedPicture},
        {"adding with nothing pictured", std::nullopt, adding, std::nullopt, "Adding 40%", "arrow.down.to.line",
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RoomViewModelInput input;
        input.frame = roomFrame();
        input.standing = {1};
        // 100 points is far above the 12 a chip needs, so exactly one chip is expected.
        input.rooms = {0, 100, 0, 0};
        input.making = 1;
        input.coming = row.coming;
        input.puttingInHere = row.puttingInHere;
        input.guestPicture = row.guestPicture;
        const RoomViewModel model = RoomViewModelMapper().map(input);
        // Has to stop the test on failure, since the checks below read the first chip.
        ASSERT_EQ(model.arriving.size(), 1u);
        EXPECT_EQ(model.arriving[0].words, row.words);
        EXPECT_EQ(model.arriving[0].symbol, row.symbol);
        EXPECT_TRUE(model.arriving[0].picture == row.picture);
    }

    // Pictures are the same only when they are the very same image.
    const Picture copy{std::make_shared<const QImage>(*carriedPicture.image)};
    EXPECT_FALSE(copy == carriedPicture);
}

// The marks stand at the x of the places themselves, as no room is open to push them. Each
// condition is then broken on its own: a room being made, and places between pieces not offered.
TEST(RoomViewModelMapper, WaitingMarksStandAtEveryPlaceOnlyWhileNoRoomIsMadeAndBetweenIsOffered)
{
    RoomViewModelInput input;
    input.frame = roomFrame();
    input.rooms = {0, 0, 0, 0};
    input.offersBetween = true;
    EXPECT_EQ(RoomViewModelMapper().map(input).waiting, (std::vector<double>{14, 134, 314, 614}));

    input.making = 1;
    EXPECT_TRUE(RoomViewModelMapper().map(input).waiting.empty());

    input.making.reset();
    input.offersBetween = false;
    EXPECT_TRUE(RoomViewModelMapper().map(input).waiting.empty());
}

// A spread of 1 is the state at rest; 0 would draw the start of an arrival that does not exist.
TEST(RoomViewModelMapper, TheEmptyModelHasNothingAndIsFullySpread)
{
    const RoomViewModel empty = RoomViewModel::empty();
    EXPECT_TRUE(empty.slices.empty() && empty.arriving.empty() && empty.waiting.empty() && empty.rooms.empty());
    EXPECT_EQ(empty.spread, 1);
}

// The edges are x positions in the same coordinates as the rectangle, not distances from its left
// side: with a rectangle starting at 5, an edge of 20 still cuts at 20.
TEST(SliceShape, CutsBetweenItsEdgesAndReachesFarPastAnOpenSide)
{
    const QRectF in(5, 2, 100, 38);
    EXPECT_EQ(SliceShape({20, 60}).rect(in), QRectF(20, 2, 40, 38));
    // Edges the wrong way round cut nothing, rather than a reversed rectangle.
    EXPECT_EQ(SliceShape({60, 20}).rect(in).width(), 0);
    EXPECT_FALSE(SliceShape({60, 20}).path(in).contains(QPointF(40, 10)));
    // An open side lies 10000 points beyond the rectangle's own edge: the left one is at 5 - 10000
    // = -9995, and below the right one is at 105 + 10000 = 10105.
    EXPECT_EQ(SliceShape({std::nullopt, 60}).rect(in), QRectF(5 - 10000, 2, 60 - (5 - 10000), 38));
    EXPECT_EQ(SliceShape({20, std::nullopt}).rect(in), QRectF(20, 2, 105 + 10000 - 20, 38));
    EXPECT_TRUE(SliceShape({std::nullopt, std::nullopt}).path(in).contains(QPointF(-9990, 39)));
}

// An animation needs two plain numbers, so an open side is carried as -10000 or 10000. On the way
// back a value at or beyond that limit is open again, and -9999.5 is still an ordinary edge.
TEST(SliceShape, OpenSidesTravelAsTheFarValuesAndReadBackAsOpen)
{
    EXPECT_EQ(SliceShape({std::nullopt, std::nullopt}).animatableData(), std::make_pair(-10000.0, 10000.0));
    EXPECT_EQ(SliceShape({-3, 7}).animatableData(), std::make_pair(-3.0, 7.0));

    struct Row {
        std::pair<double, double> data;
        SliceShape shape;
    };
    const std::vector<Row> rows = {
        {{-10000, 10000}, {std::nullopt, std::nullopt}},
        {{-10400, 12000}, {std::nullopt, std::nullopt}},
        {{-9999.5, 9999.5}, {-9999.5, 9999.5}},
        {{134, 614}, {134, 614}},
    };
    for (const Row& row : rows) {
        // Starts from edges that no row expects, so both have to be overwritten, also when the
        // result is open.
        SliceShape shape{1, 2};
        shape.setAnimatableData(row.data);
        EXPECT_TRUE(shape == row.shape) << row.data.first << ", " << row.data.second;
    }
}

} // namespace room_view_model_tests

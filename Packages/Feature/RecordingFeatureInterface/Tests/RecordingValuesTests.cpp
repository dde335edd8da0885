/*
 * Checks the two value types of the interface: the texts of RecordingSourceKind in both
 * directions, and equality of RecordingStanding across cases and payloads. Both tests walk tables,
 * and a failing row names itself in the message.
 */
#include <RecordingFeatureInterface/RecordingSourceKind.h>
#include <RecordingFeatureInterface/RecordingStanding.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RecordingFeatureInterface;

namespace {

// Goes through the generic FoundationKit entry point rather than calling fromString directly, so
// the lookup by EnumTag is covered too.
std::optional<RecordingSourceKind> kindOf(std::string_view text)
{
    return FoundationKit::enumFromString<RecordingSourceKind>(text);
}

} // namespace

TEST(RecordingSourceKind, OnlyTheFourTextsAsWrittenNameAKind)
{
    struct Case {
        std::string text;
        std::optional<RecordingSourceKind> kind;
    };
    const std::vector<Case> cases = {
        {"display", RecordingSourceKind::display},
        {"window", RecordingSourceKind::window},
        {"region", RecordingSourceKind::region},
        {"camera", RecordingSourceKind::camera},
        {"Window", std::nullopt},
        {"WINDOW", std::nullopt},
        {" window", std::nullopt},
        {"screen", std::nullopt},
        {"", std::nullopt},
    };
    // The quotes make the leading space and the empty text visible in a failure message.
    for (const auto& c : cases) EXPECT_EQ(kindOf(c.text), c.kind) << '"' << c.text << '"';

    // The cases keep their order, and each text reads back as its case.
    const auto all = allCases(FoundationKit::EnumTag<RecordingSourceKind>{});
    // Views suffice here because toString returns views of string literals, which live as long as
    // the program.
    std::vector<std::string_view> written;
    for (auto kind : all) {
        written.push_back(toString(kind));
        EXPECT_EQ(kindOf(toString(kind)), kind);
    }
    EXPECT_EQ(written, (std::vector<std::string_view>{"display", "window", "region", "camera"}));
}

TEST(RecordingStanding, EqualOnlyWithTheSameCaseAndPayload)
{
    // The two dates are only 0.5 apart, so a comparison that dropped the fraction would wrongly
    // find them equal.
    const FoundationKit::Date d1{1000.0};
    const FoundationKit::Date d2{1000.5};
    struct Case {
        const char* name;
        RecordingStanding a;
        RecordingStanding b;
        bool equal;
    };
    // The idle pair also shows that a default-constructed standing is idle. The last row sets a
    // zero payload against a case without one: the variant's alternatives differ, so the two are
    // unequal.
    const std::vector<Case> cases = {
        {"recording since the same date", RecordingStanding::recording(d1), RecordingStanding::recording(d1), true},
        {"recording since other dates", RecordingStanding::recording(d1), RecordingStanding::recording(d2), false},
        {"the same countdown step", RecordingStanding::countingDown(3), RecordingStanding::countingDown(3), true},
        {"other countdown steps", RecordingStanding::countingDown(3), RecordingStanding::countingDown(2), false},
        {"idle and starting", RecordingStanding::idle(), RecordingStanding::starting(), false},
        {"starting and finishing", RecordingStanding::starting(), RecordingStanding::finishing(), false},
        {"idle and idle", RecordingStanding::idle(), RecordingStanding{}, true},
        {"countdown 0 and idle", RecordingStanding::countingDown(0), RecordingStanding::idle(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.name;
}

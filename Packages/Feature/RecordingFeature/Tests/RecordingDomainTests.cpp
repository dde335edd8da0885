/*
 * Checks the rules that the recording feature's domain values keep: when two are equal, how a
 * source is found in a listing and which texts name a camera kind. Everything is built in memory,
 * with no data source involved. Listing and card tests share two small card builders in which only
 * the number varies, so displays and windows can be given the same number on purpose.
 */
#include <RecordingFeature/Domain/Model/CameraDevice.h>
#include <RecordingFeature/Domain/Model/CaptureStanding.h>
#include <RecordingFeature/Domain/Model/SourceCard.h>
#include <RecordingFeature/Domain/Model/SourceChoice.h>
#include <RecordingFeature/Domain/Model/SourceListing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RecordingFeature;
using FoundationKit::Rect;

namespace {

// Name and frame are fixed, so two of these cards differ only by number.
SourceCard displayCard(std::uint32_t number) { return {SourceCard::Subject::display(number, "Screen"), {0, 0, 1920, 1080}, nullptr}; }
// A window may carry the same number as a display; only the kind of subject then tells them apart.
SourceCard windowCard(std::uint32_t number) { return {SourceCard::Subject::window(number, "Files", "Home"), {10, 10, 800, 600}, nullptr}; }

} // namespace

// The number alone does not identify a source, since displays and windows are numbered separately.
TEST(SourceID, IdentitiesAreEqualOnlyInTheSameCaseWithEqualPayloads)
{
    struct Case {
        const char* name;
        SourceID a, b;
        bool equal;
    };
    // The region cases change one coordinate at a time, so an equality that forgot one of them
    // would fail. A region that covers its whole display is still not that display, and camera
    // identifiers are case-sensitive.
    const std::vector<Case> cases = {
        {"display 7 and window 7", SourceID::display(7), SourceID::window(7), false},
        {"display 7 twice", SourceID::display(7), SourceID::display(7), true},
        {"windows by number", SourceID::window(3), SourceID::window(4), false},
        {"regions with equal rectangles", SourceID::region(1, {10, 20, 300, 200}), SourceID::region(1, {10, 20, 300, 200}), true},
        {"regions differing in x", SourceID::region(1, {10, 20, 300, 200}), SourceID::region(1, {11, 20, 300, 200}), false},
        {"regions differing in y", SourceID::region(1, {10, 20, 300, 200}), SourceID::region(1, {10, 21, 300, 200}), false},
        {"regions differing in width", SourceID::region(1, {10, 20, 300, 200}), SourceID::region(1, {10, 20, 301, 200}), false},
        {"regions differing in height", SourceID::region(1, {10, 20, 300, 200}), SourceID::region(1, {10, 20, 300, 199}), false},
        {"regions on other displays", SourceID::region(1, {10, 20, 300, 200}), SourceID::region(2, {10, 20, 300, 200}), false},
        {"a region and its display", SourceID::region(1, {0, 0, 1920, 1080}), SourceID::display(1), false},
        {"cameras by identifier", SourceID::camera("cam-a"), SourceID::camera("cam-A"), false},
        {"the same camera", SourceID::camera("cam-a"), SourceID::camera("cam-a"), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.name;
    // The kind is the same on both sides, so the difference has to come from the source, including
    // the one between a source and none.
    EXPECT_NE((SourceChoice{SourceKind::display, SourceID::display(7)}),
              (SourceChoice{SourceKind::display, SourceID::window(7)}));
    EXPECT_NE((SourceChoice{SourceKind::window, std::nullopt}), (SourceChoice{SourceKind::window, SourceID::window(1)}));
}

// A region counts as listed when its display is, whatever its rectangle, so one at (-5000, 9000)
// still passes on display 1.
TEST(SourceListing, ContainsLooksForEachKindWhereItIsOffered)
{
    // Has a window 3 but no display 3, so a search by number alone would wrongly find the display
    // or a region on it.
    SourceListing windowsOnly;
    windowsOnly.windows = {windowCard(3)};
    SourceListing full;
    full.displays = {displayCard(1)};
    full.windows = {windowCard(3)};
    full.cameras = {{"cam-a", "Camera", CameraDevice::Kind::builtIn}};

    struct Case {
        const char* name;
        // A reference, so the listings above must outlive the table.
        const SourceListing& listing;
        SourceID source;
        bool contained;
    };
    const std::vector<Case> cases = {
        {"display 3 with only window 3 listed", windowsOnly, SourceID::display(3), false},
        {"window 3 with only window 3 listed", windowsOnly, SourceID::window(3), true},
        {"a region with no displays but windows", windowsOnly, SourceID::region(3, {0, 0, 100, 100}), false},
        {"a region on a listed display", full, SourceID::region(1, {0, 0, 100, 100}), true},
        {"a region's area is not examined", full, SourceID::region(1, {-5000, 9000, 1, 1}), true},
        {"a region on an unlisted display", full, SourceID::region(2, {0, 0, 100, 100}), false},
        {"a listed display", full, SourceID::display(1), true},
        {"an unlisted window", full, SourceID::window(4), false},
        {"a listed camera", full, SourceID::camera("cam-a"), true},
        {"a camera by another identifier", full, SourceID::camera("cam-b"), false},
        {"a camera with no cameras listed", windowsOnly, SourceID::camera("cam-a"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.listing.contains(c.source), c.contained) << c.name;

    // A display card found among the windows still counts, as the listing is searched whole.
    SourceListing mixed;
    // Display 5 is found although it stands among the windows, but a region on it is not, since a
    // region's display is looked for only among the displays.
    mixed.windows = {displayCard(5)};
    EXPECT_TRUE(mixed.contains(SourceID::display(5)));
    EXPECT_FALSE(mixed.contains(SourceID::region(5, {0, 0, 10, 10})));
}

// The id puts the kind before the number, so display 7 and window 7 stay distinct where only the
// text is compared.
TEST(SourceCard, IdentifiersKeepDisplaysAndWindowsApartAndPicturesCompareByIdentity)
{
    EXPECT_EQ(displayCard(7).id(), "display 7");
    EXPECT_EQ(windowCard(7).id(), "window 7");
    EXPECT_EQ(windowCard(4242).id(), "window 4242");
    EXPECT_NE(displayCard(7), windowCard(7));

    auto picture = std::make_shared<const QImage>(8, 8, QImage::Format_ARGB32_Premultiplied);
    // A second image object with equal pixels. Comparing the pointers instead keeps equality
    // cheap, but a picture taken anew makes a card unequal even if it looks the same.
    auto samePixels = std::make_shared<const QImage>(*picture);
    SourceCard plain = displayCard(1), pictured = displayCard(1), again = displayCard(1), copied = displayCard(1);
    pictured.picture = picture;
    again.picture = picture;
    copied.picture = samePixels;
    EXPECT_EQ(plain, displayCard(1));   // no pictures, equal subjects and frames
    EXPECT_NE(plain, pictured);          // differing only in picture
    EXPECT_EQ(pictured, again);
    EXPECT_NE(pictured, copied);         // another picture object

    // Optional texts: absent and empty differ.
    EXPECT_NE((SourceCard{SourceCard::Subject::window(1, std::nullopt), {}, nullptr}),
              (SourceCard{SourceCard::Subject::window(1, ""), {}, nullptr}));
    // One unit of height is enough to make a card differ.
    SourceCard moved = displayCard(1);
    moved.frame = Rect{0, 0, 1920, 1081};
    EXPECT_NE(moved, displayCard(1));
}

// The names are matched exactly: another case or an empty text gives no kind, not a default one.
TEST(CameraDevice, KindsReadOnlyTheirOwnNames)
{
    struct Case {
        std::string text;
        std::optional<CameraDevice::Kind> kind;
    };
    const std::vector<Case> cases = {
        {"builtIn", CameraDevice::Kind::builtIn},
        {"external", CameraDevice::Kind::external},
        {"continuity", CameraDevice::Kind::continuity},
        {"BuiltIn", std::nullopt},
        {"builtin", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoundationKit::enumFromString<CameraDevice::Kind>(c.text), c.kind) << '"' << c.text << '"';
    // Each kind's text must read back as that kind, so a name changed in one direction only is
    // caught.
    for (auto kind : allCases(FoundationKit::EnumTag<CameraDevice::Kind>{}))
        EXPECT_EQ(FoundationKit::enumFromString<CameraDevice::Kind>(toString(kind)), kind);
}

// A recording carries its starting moment to the fraction, so 100 and 100.5 differ. A countdown
// carries its number, so each step is a new standing.
TEST(CaptureStanding, RecordingsAreEqualOnlyAtTheSameMoment)
{
    EXPECT_EQ(CaptureStanding::recording(FoundationKit::Date{100}), CaptureStanding::recording(FoundationKit::Date{100}));
    EXPECT_NE(CaptureStanding::recording(FoundationKit::Date{100}), CaptureStanding::recording(FoundationKit::Date{100.5}));
    EXPECT_NE(CaptureStanding::countingDown(3), CaptureStanding::countingDown(2));
    // These two carry no value, so only the case itself can set them apart.
    EXPECT_NE(CaptureStanding::starting(), CaptureStanding::finishing());
    // A standing made without arguments is idle.
    EXPECT_EQ(CaptureStanding{}, CaptureStanding::idle());
}

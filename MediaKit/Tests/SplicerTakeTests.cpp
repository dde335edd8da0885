/*
 * Builds takes in memory, joins a guest into a host through Splicer::spliced and compares the edit
 * record that comes back: trims, cuts, zooms, levels, clips and angles. With L the length given to
 * the guest and T the time of the join, host times from T on move later by L, and guest times move
 * later by T. Cuts and level parts are first flattened into small structs that compare by value
 * and print themselves when a check fails. Most tests touch no files; the pointer file test and
 * the save test work in temporary folders.
 */
#include <MediaKit/Splicer.h>

#include <RodeDid/Camera.h>
#include <RodeDid/TakeLibrary.h>
#include <RodeDid/ZoomStyleEditing.h>

#include <FoundationKit/AtomicFile.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using MediaKit::Splicer;
using RodeDid::Cut;
using RodeDid::Mix;
using RodeDid::Take;
using RodeDid::ZoomStyle;

namespace splicer_take_tests {

// Where the guest's picture sits within the host's, in fractions of its width and height. A guest
// point (x, y) lands at (0.5 + x / 2, 0.5 + y / 2), which the zoom test relies on: (0.5, 1)
// becomes (0.75, 1).
const FoundationKit::Rect quarter{0.5, 0.5, 0.5, 0.5};

Take takeOf(double duration, std::vector<Cut> cuts = {}, std::optional<double> trimStart = std::nullopt,
            std::optional<double> trimEnd = std::nullopt)
{
    Take take;
    take.duration = duration;
    take.trimStart = trimStart;
    take.trimEnd = trimEnd;
    // An empty list leaves the field without a value, as in a take that was never cut; cutSpans
    // reads both forms as no spans.
    if (!cuts.empty()) take.cuts = std::move(cuts);
    // No pointer file there: an empty track.
    take.folder = "/nonexistent-take-folder";
    return take;
}

// Takes L before T. Both are doubles, so swapping them compiles and quietly tests another join.
Take join(const Take& host, const Take& guest, double lasting, double at)
{
    return Splicer::spliced(host, guest, lasting, at, quarter, "screen-tag.mov", "cursor-tag.json");
}

// A cut without its id, which a test cannot predict for cuts the join makes. Only the presence of
// a transition is kept, not its settings. Times are compared exactly. A span whose start equals
// its end is a split: two pieces meet there and no time is removed.
struct Span {
    double start;
    double end;
    bool crossed = false;
    bool operator==(const Span&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison shows times instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Span& s)
{
    return out << "(" << s.start << " " << s.end << (s.crossed ? " crossed)" : ")");
}

std::vector<Span> cutSpans(const Take& take)
{
    std::vector<Span> spans;
    for (const Cut& cut : take.cuts.value_or(std::vector<Cut>{})) {
        spans.push_back({cut.start, cut.end, cut.transition.has_value()});
    }
    return spans;
}

// A level without parts, so its one volume holds over the whole take.
Mix::Level level(double volume, bool muted = false)
{
    return {volume, muted, std::nullopt};
}

// One part of a level without its id. The volume is relative to the volume of the level that holds
// the part.
struct PartSpan {
    double start;
    double end;
    double volume;
    bool operator==(const PartSpan&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PartSpan& p)
{
    return out << "(" << p.start << " " << p.end << " at " << p.volume << ")";
}

// Keeps no value apart from an empty list: no value means the level holds throughout, while with
// parts a stretch that none of them covers is silent.
std::optional<std::vector<PartSpan>> partSpans(const Mix::Level& level)
{
    if (!level.parts) return std::nullopt;
    std::vector<PartSpan> spans;
    for (const auto& p : *level.parts) spans.push_back({p.start, p.end, p.volume});
    return spans;
}


// A join at T leaves host pieces before T, the guest's pieces from T, and the remaining host
// pieces from T + L; the expected cuts are the gaps between them. In the last case T is 4 and L is
// 3: the guest's cut at 1 to 1.5 moves to 5 to 5.5, its fourth second is left out, and the host's
// trim end moves from 9 to 12.
TEST(SplicedTake, PiecesLayTheGuestBetweenTheHostsTwoSides)
{
    // Where a host cut meets the join, its transition is expected on the cut after the guest, and
    // the cut before the guest has none.
    const RodeDid::Transition dissolve;
    struct Case {
        const char* name;
        Take host;
        Take guest;
        double lasting;
        double at;
        // A guest's trim can become the joined take's trim only at an outer edge: its start of 0.5
        // when joined at 0, or its end of 2 as 10 + 2 = 12 when joined at the host's end.
        std::optional<double> trimStart;
        std::optional<double> trimEnd;
        std::vector<Span> cuts;
    };
    const std::vector<Case> cases{
        {"at 0: every host piece after the guest", takeOf(10), takeOf(3), 3, 0, std::nullopt, std::nullopt,
         {{3, 3}}},
        {"at 0, the guest trimmed at its start", takeOf(10), takeOf(3, {}, 0.5), 3, 0, 0.5, std::nullopt,
         {{3, 3}}},
        {"at the host's end, the guest trimmed at its end", takeOf(10), takeOf(3, {}, std::nullopt, 2), 3, 10,
         std::nullopt, 12, {{10, 10}}},
        {"at the host's end, the guest whole", takeOf(10), takeOf(3), 3, 10, std::nullopt, std::nullopt,
         {{10, 10}}},
        {"a host piece ending within a millisecond after the join lies before it",
         takeOf(10, {{FoundationKit::Uuid::random(), 5.0005, 6, dissolve}}), takeOf(2), 2, 5, std::nullopt,
         std::nullopt, {{5.0005, 5.0005}, {7, 8, true}}},
        {"a host piece starting within a millisecond before the join lies after it",
         takeOf(10, {{FoundationKit::Uuid::random(), 3, 4.9995, dissolve}}), takeOf(2), 2, 5, std::nullopt,
         std::nullopt, {{3, 5}, {7, 7, true}}},
        {"uncut host and a guest shorter than L: a cut at the join and one to L + T", takeOf(10), takeOf(2.5),
         3, 4, std::nullopt, std::nullopt, {{4, 4}, {6.5, 7}}},
        {"uncut host and a guest as long as L: two splits", takeOf(10), takeOf(3), 3, 4, std::nullopt,
         std::nullopt, {{4, 4}, {7, 7}}},
        {"a host piece across the join split; a guest cut keeps its transition",
         takeOf(10, {}, 1, 9), takeOf(4, {{FoundationKit::Uuid::random(), 1, 1.5, dissolve}}), 3, 4, 1, 12,
         {{4, 4}, {5, 5.5, true}, {7, 7}}},
    };
    for (const Case& c : cases) {
        const Take joined = join(c.host, c.guest, c.lasting, c.at);
        // The duration grows by L even when the guest is shorter. A guest of 2.5 s with L = 3
        // still gives 13 s, and the unfilled half second is covered by the cut from 6.5 to 7.
        EXPECT_EQ(joined.duration, c.host.duration + c.lasting) << c.name;
        EXPECT_EQ(joined.trimStart, c.trimStart) << c.name;
        EXPECT_EQ(joined.trimEnd, c.trimEnd) << c.name;
        EXPECT_EQ(cutSpans(joined), c.cuts) << c.name;
    }
}

TEST(SplicedTake, KeepsTheHostsOtherFieldsAndNamesTheNewFiles)
{
    Take host = takeOf(10);
    host.name = "Host";
    host.fps = 30;
    host.introFade = 0.5;
    host.original = "/videos/host.mov";
    Take guest = takeOf(2);
    // The host has no sound record, so the joined record can only come from this one.
    guest.sound = RodeDid::Sound{true, false};
    const Take joined = join(host, guest, 2, 4);
    EXPECT_EQ(joined.id, host.id);
    EXPECT_EQ(joined.name, "Host");
    EXPECT_EQ(joined.fps, 30);
    EXPECT_EQ(joined.introFade, 0.5);
    EXPECT_EQ(joined.original, host.original);
    EXPECT_EQ(joined.media, "screen-tag.mov");
    EXPECT_EQ(joined.trackFile, "cursor-tag.json");
    // A host without a sound record counts as neither.
    EXPECT_EQ(joined.sound, (RodeDid::Sound{true, false}));
    // With no angles on the host the field stays without a value rather than becoming an empty
    // list.
    EXPECT_EQ(joined.angles, std::nullopt);
}

TEST(SplicedTake, HandPlacedZoomsOfBothSidesAreCarriedAndToldApart)
{
    Take host = takeOf(10);
    const FoundationKit::Uuid shared = FoundationKit::Uuid::random();
    // The zooms are out of time order on purpose of the checks below, which expect the joined list
    // sorted by start. The one from 6 to 8 lies after the join at 5 and moves by 3 to 9 to 11.
    host.zoom = ZoomStyle{true, 2, {1, 5},
                         {{FoundationKit::Uuid::random(), 4.5, 7, 3, std::nullopt, std::nullopt},
                          {FoundationKit::Uuid::random(), 6, 8, std::nullopt, 0.2, 0.2},
                          {shared, 1, 4.9, std::nullopt, std::nullopt, std::nullopt}}};
    // The first zoom has no scale of its own, so it must take 1.8 from the guest's style with it;
    // otherwise it would fall back to the host's 2 after the join.
    Take guest = takeOf(4);
    // The guest's automatic zooms are off; its placed ones still come.
    guest.zoom = ZoomStyle{false, 1.8, {},
                          {{shared, 0.5, 2, std::nullopt, 0.5, 1},
                           {FoundationKit::Uuid::random(), 1, 2.5, 2.5, 0.5, std::nullopt},
                           {FoundationKit::Uuid::random(), 2.1, 2.8, std::nullopt, std::nullopt, std::nullopt},
                           {FoundationKit::Uuid::random(), 3, 4, std::nullopt, std::nullopt, std::nullopt}}};
    const Take joined = join(host, guest, 3, 5);
    ASSERT_TRUE(joined.zoom);
    EXPECT_TRUE(joined.zoom->isOn);
    EXPECT_EQ(joined.zoom->scale, 2);
    // The skipped time 5 lies exactly on the join and moves with the later side to 8, while 1
    // stays. The guest adds none although its automatic zooms are off, because its folder holds no
    // pointer file to lay them out from.
    EXPECT_EQ(joined.zoom->skipped, (std::vector<double>{1, 8}));

    // A centre is mapped into the rectangle only when both coordinates are set: (0.5, 1) becomes
    // (0.75, 1), but the zoom with x alone keeps its 0.5.
    struct Expected {
        double start, end;
        std::optional<double> scale, x, y;
    };
    // Host 4.5 ... 7 is cut to 4.5 ... 5 and dropped; guest 2.1 ... 2.8 lasts under 0.799 s; guest 3 ... 4
    // starts at L.
    const std::vector<Expected> expected{
        {1, 4.9, std::nullopt, std::nullopt, std::nullopt},
        {5.5, 7, 1.8, 0.75, 1},
        {6, 7.5, 2.5, 0.5, std::nullopt},
        {9, 11, std::nullopt, 0.2, 0.2},
    };
    // Stops the test on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(joined.zoom->placed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& z = joined.zoom->placed[i];
        EXPECT_EQ(z.start, expected[i].start) << i;
        EXPECT_EQ(z.end, expected[i].end) << i;
        EXPECT_EQ(z.scale, expected[i].scale) << i;
        EXPECT_EQ(z.x, expected[i].x) << i;
        EXPECT_EQ(z.y, expected[i].y) << i;
    }
    // The guest's zoom with the host's id was told apart.
    EXPECT_EQ(joined.zoom->placed[0].id, shared);
    EXPECT_NE(joined.zoom->placed[1].id, shared);
}

// The joined take has one zoom switch, so automatic zooms that are off in the guest have to be
// listed one by one as skipped times. The guest goes in at 10, so its stretches starting at 0 and
// 2 are listed as 10 and 12.
TEST(SplicedTake, TheGuestsSwitchedOffAutomaticZoomsAreReadFromItsPointerFile)
{
    const auto folder = TestSupport::makeTempFolder("splice-guest");
    RodeDid::CursorTrack pointer;
    pointer.t = {0};
    pointer.x = {0.5};
    pointer.y = {0.5};
    // Clicks at 0.5 and 2.3 (0.3 s after the guest's split at 2), and at 5 (past L).
    pointer.clicks = {{0.5, 0.6, 0, 0.5, 0.5}, {2.3, 2.4, 0, 0.5, 0.5}, {5, 5.1, 0, 0.5, 0.5}};
    struct Case {
        const char* name;
        std::optional<std::string> trackFile;
        bool isOn;
        std::vector<double> skipped;
        std::vector<double> expected;
    };
    const std::vector<Case> cases{
        {"automatic zooms off: every stretch within L", std::nullopt, false, {}, {10, 12}},
        {"one switched off after the split, laid out from the split as the editor shows it", "cursor-own.json",
         true, {2}, {12}},
        {"none switched off", std::nullopt, true, {}, {}},
        {"no pointer file", "missing.json", false, {}, {}},
    };
    for (const Case& c : cases) {
        // Without a name of its own the guest's track is cursor.json. That file stays in the
        // folder for the later cases, so the missing.json case also shows that a named file that
        // is absent is not replaced by the default one.
        pointer.write(folder / c.trackFile.value_or("cursor.json"));
        Take guest = takeOf(4, {{FoundationKit::Uuid::random(), 2, 2, std::nullopt}});
        guest.folder = folder;
        guest.trackFile = c.trackFile;
        guest.zoom = ZoomStyle{c.isOn, 1.6, c.skipped, {}};
        if (c.trackFile == "missing.json") std::filesystem::remove(folder / "missing.json");
        const Take joined = join(takeOf(10), guest, 4, 10);
        EXPECT_EQ(joined.zoom->skipped, c.expected) << c.name;
        // The guest's own time of the switched-off stretch is what the editor laid out.
        if (c.isOn && !c.skipped.empty()) {
            // Lays out the guest alone, with its own cut breaks. The click at 2.3 then opens a
            // stretch that starts at the split at 2, so the skipped time 2 matches it; the click
            // at 5 gives no stretch in a take of 4 s.
            const RodeDid::Camera camera(pointer, guest.duration, *guest.zoom, std::nullopt,
                                         guest.reel().cutBreaks());
            ASSERT_EQ(camera.stretches().size(), 2u);
            EXPECT_EQ(camera.stretches()[1].start, 2);
            EXPECT_TRUE(RodeDid::skips(*guest.zoom, camera.stretches()[1]));
        }
    }
}

// The joined level keeps the host's volume, and the guest's stretch gets a part holding the ratio
// of the two, at most 1. In the last case the guest's part plays at 0.5 × 0.6 = 0.3 of the host's
// 1. It runs from 1 to 3 but L ends at 2, so it covers 5 to 6. The host's part from 3 to 5 becomes
// 3 to 4 and 6 to 7, and its part of 0.01 s is dropped.
TEST(SplicedTake, LevelsGiveTheGuestsStretchItsOwnGain)
{
    struct Case {
        const char* name;
        Mix::Level host;
        Mix::Level guest;
        std::optional<std::vector<PartSpan>> parts;
        bool muted = false;
    };
    // Host 10 s, L = 2 at T = 4.
    const std::vector<Case> cases{
        {"alike within float precision: whole", level(0.8), level(0.7995), std::nullopt},
        {"a guest at 0.5 under a host at 1", level(1), level(0.5), {{{0, 4, 1}, {4, 6, 0.5}, {6, 12, 1}}}},
        {"a louder guest is capped at the host's level", level(0.5), level(1), {{{0, 4, 1}, {4, 6, 1}, {6, 12, 1}}}},
        {"a muted guest's stretch is silent", level(1), level(1, true), {{{0, 4, 1}, {6, 12, 1}}}},
        {"a muted host stays muted", level(1, true), level(1), {{{0, 4, 1}, {4, 6, 1}, {6, 12, 1}}}, true},
        {"host parts split at the join, guest parts over L",
         {1, false, std::vector<Mix::Part>{{{}, 3, 5, 0.8}, {{}, 0, 2, 0.5}, {{}, 7, 7.01, 1}}},
         {0.5, false, std::vector<Mix::Part>{{{}, 1, 3, 0.6}}},
         {{{0, 2, 0.5}, {3, 4, 0.8}, {5, 6, 0.3}, {6, 7, 0.8}}}},
    };
    for (const Case& c : cases) {
        Take host = takeOf(10);
        // The system level is 1 on both sides, so it must come out without parts whatever the
        // microphone does.
        host.mix = Mix{level(1), c.host, {}};
        Take guest = takeOf(2);
        guest.mix = Mix{level(1), c.guest, {}};
        const Take joined = join(host, guest, 2, 4);
        ASSERT_TRUE(joined.mix) << c.name;
        EXPECT_EQ(joined.mix->system, level(1)) << c.name;
        const auto parts = partSpans(joined.mix->microphone);
        // Both must agree on having parts before either is read; an unexpected list would
        // otherwise be compared with nothing.
        ASSERT_EQ(parts.has_value(), c.parts.has_value()) << c.name;
        if (parts) {
            ASSERT_EQ(parts->size(), c.parts->size()) << c.name;
            for (std::size_t i = 0; i < parts->size(); ++i) {
                EXPECT_NEAR((*parts)[i].start, (*c.parts)[i].start, 1e-9) << c.name << " #" << i;
                EXPECT_NEAR((*parts)[i].end, (*c.parts)[i].end, 1e-9) << c.name << " #" << i;
                EXPECT_NEAR((*parts)[i].volume, (*c.parts)[i].volume, 1e-9) << c.name << " #" << i;
            }
            EXPECT_EQ(joined.mix->microphone.volume, c.host.volume) << c.name;
        } else {
            // Levels that count as alike give the host's own value, 0.8 here, not a mean of the
            // two.
            EXPECT_EQ(joined.mix->microphone, c.host) << c.name;
        }
        EXPECT_EQ(joined.mix->microphone.muted, c.muted) << c.name;
    }
}

TEST(SplicedTake, DefaultLevelsLeaveNoMixAndHostClipsMoveWithTheirTime)
{
    EXPECT_EQ(join(takeOf(10), takeOf(2), 2, 4).mix, std::nullopt);

    Take host = takeOf(10);
    Mix::Clip early;
    early.file = "a.m4a";
    early.start = 1;
    Mix::Clip late = early;
    // The copy above took over the first clip's id, so the second needs its own to be told apart.
    late.id = FoundationKit::Uuid::random();
    late.start = 4;
    host.mix = Mix{level(1), level(1), {early, late}};
    Take guest = takeOf(2);
    // This clip must not come along: the joined take is expected to hold the host's two and no
    // more.
    guest.mix = Mix{level(1), level(1), {early}};
    const Take joined = join(host, guest, 2, 4);
    ASSERT_TRUE(joined.mix);
    ASSERT_EQ(joined.mix->clips.size(), 2u);
    EXPECT_EQ(joined.mix->clips[0], early);
    EXPECT_EQ(joined.mix->clips[1].id, late.id);
    // A clip starting exactly at the join belongs to the later side: 4 + 2 = 6.
    EXPECT_EQ(joined.mix->clips[1].start, 6);
}

// The host's angles show nothing during the guest, so a gap from 4 to 7 opens in their spans and
// pieces.
TEST(SplicedTake, TheHostsAnglesOpenForTheGuest)
{
    Take host = takeOf(10);
    RodeDid::Angle angle;
    angle.file = "angle-a.mov";
    angle.duration = 10;
    angle.spans = {{1, 8, 0.5}};
    const RodeDid::Angle::Piece across{FoundationKit::Uuid::random(), 2, 6};
    angle.pieces = {across, {FoundationKit::Uuid::random(), 7, 8}};
    host.angles = std::vector<RodeDid::Angle>{angle};
    const Take joined = join(host, takeOf(3), 3, 4);
    ASSERT_TRUE(joined.angles);
    ASSERT_EQ(joined.angles->size(), 1u);
    const RodeDid::Angle& opened = joined.angles->front();
    // The third number is the time in the angle's file at which the span begins. The second half
    // starts 3 s into the old span, so it reads from 0.5 + 3 = 3.5 and the picture carries on
    // where it stopped.
    EXPECT_EQ(opened.spans, (std::vector<RodeDid::Angle::Span>{{1, 4, 0.5}, {7, 11, 3.5}}));
    ASSERT_EQ(opened.pieces.size(), 3u);
    // Of a piece split by the join, the first half keeps the id and the second gets a new one, so
    // that no two pieces share an id.
    EXPECT_EQ(opened.pieces[0], (RodeDid::Angle::Piece{across.id, 2, 4}));
    EXPECT_EQ(opened.pieces[1].start, 7);
    EXPECT_EQ(opened.pieces[1].end, 9);
    EXPECT_NE(opened.pieces[1].id, across.id);
    EXPECT_EQ(opened.pieces[2].start, 10);
}

TEST(SplicedTake, TheJoinedTakeIsSavedAndReadBackEqual)
{
    const auto folder = TestSupport::makeTempFolder("splice-save");
    // This cut lies before the join, so the saved list holds a transition as well as the plain
    // splits at 4 and 7.
    Take host = takeOf(10, {{FoundationKit::Uuid::random(), 2, 3, RodeDid::Transition{}}});
    host.folder = folder;
    host.name = "Joined";
    host.created = FoundationKit::Date{1'800'000'000};
    host.sound = RodeDid::Sound{false, true};
    host.zoom = ZoomStyle{true, 2, {1}, {{FoundationKit::Uuid::random(), 5, 7, std::nullopt, 0.3, 0.3}}};
    Take guest = takeOf(3);
    guest.mix = Mix{level(1), level(0.5), {}};
    const Take joined = join(host, guest, 3, 4);
    // Plain text stands in the video's place; this test compares the record and never decodes the
    // movie.
    FoundationKit::writeFileAtomically(joined.videoURL(), "video");
    RodeDid::TakeLibrary::save(joined);
    const std::optional<Take> read = RodeDid::TakeLibrary::read(folder);
    ASSERT_TRUE(read);
    // The fields are compared singly before the whole take, so that a failure names the field that
    // was lost.
    EXPECT_EQ(read->media, joined.media);
    EXPECT_EQ(read->trackFile, joined.trackFile);
    EXPECT_EQ(read->duration, joined.duration);
    EXPECT_EQ(read->cuts, joined.cuts);
    EXPECT_EQ(read->trimStart, joined.trimStart);
    EXPECT_EQ(read->trimEnd, joined.trimEnd);
    EXPECT_EQ(read->zoom, joined.zoom);
    EXPECT_EQ(read->mix, joined.mix);
    EXPECT_EQ(read->sound, joined.sound);
    EXPECT_EQ(*read, joined);
}

} // namespace splicer_take_tests

/*
 * Checks how Splicer::spliced sets a guest cursor track into a host track: the host up to the
 * join, the guest mapped into a rectangle, then the rest of the host moved later by the guest's
 * length, which the cases call L. Samples, clicks, looks, pictures and breaks are tested apart
 * because each has its own rules at the two seams. Expected lists are worked out by hand; computed
 * times and positions are mostly compared within a tiny tolerance.
 */
#include <MediaKit/Splicer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using MediaKit::Splicer;
using RodeDid::CursorKind;
using RodeDid::CursorTrack;

namespace splicer_track_tests {

using Times = std::vector<double>;

// The three lists must be equally long, as index i in each describes one sample. Everything else
// in the track keeps its default, so a test adds just the parts it is about.
CursorTrack samples(Times t, Times x, Times y)
{
    CursorTrack track;
    track.t = std::move(t);
    track.x = std::move(x);
    track.y = std::move(y);
    return track;
}

// When the lengths differ, ASSERT_EQ returns from this helper alone, which keeps the loop inside
// both lists; the calling test carries on with its next check.
void expectNear(const Times& actual, const Times& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " #" << i;
}

// The guest sits in the lower right quarter of the joined picture.
const FoundationKit::Rect quarter{0.5, 0.5, 0.5, 0.5};


// A guest coordinate v lands at 0.5 + 0.5 · v, so 0 becomes 0.5 and 1 stays 1, while host
// coordinates pass unchanged.
TEST(SplicedTrack, SamplesHostBeforeGuestInItsRectangleThenHostLater)
{
    struct Case {
        const char* name;
        CursorTrack host;
        CursorTrack guest;
        double lasting;
        double at;
        Times t, x, y;
    };
    // In the first case the guest fills 1.5 to 2.7. Its x at 1.2 lies between 1 and 0, giving 0.6,
    // which maps to 0.8 and stands a millisecond before the seam, at 2.699. The host's value at
    // the join, 0.25, stands at both 1.499 and 2.7, and the host sample at 2 moves to 3.2. These
    // seam samples keep an interpolated pointer from gliding between the two pictures.
    const std::vector<Case> cases{
        {"inside the host, the guest's last sample past L",
         samples({0, 1, 2, 3}, {0.1, 0.2, 0.3, 0.4}, {0.1, 0.2, 0.3, 0.4}),
         samples({0, 0.5, 1, 1.5}, {0, 0.5, 1, 0}, {0, 0.5, 1, 1}), 1.2, 1.5,
         {0, 1, 1.499, 1.5, 2, 2.5, 2.699, 2.7, 3.2, 4.2},
         {0.1, 0.2, 0.25, 0.5, 0.75, 1, 0.8, 0.25, 0.3, 0.4},
         {0.1, 0.2, 0.25, 0.5, 0.75, 1, 1, 0.25, 0.3, 0.4}},
        {"at 0, the guest starting late", samples({0, 1}, {0.2, 0.4}, {0.2, 0.4}),
         samples({0.2, 0.4}, {0, 1}, {1, 0}), 1, 0,
         {0, 0.2, 0.4, 0.999, 1, 1, 2},
         {0.5, 0.5, 1, 1, 0.2, 0.2, 0.4},
         {1, 1, 0.5, 0.5, 0.2, 0.2, 0.4}},
        {"no host samples", CursorTrack{}, samples({0, 0.5}, {0, 1}, {0, 1}), 1, 2,
         {2, 2.5, 2.999}, {0.5, 1, 1}, {0.5, 1, 1}},
        {"no guest samples", samples({0, 1, 3}, {0, 0.2, 0.6}, {0, 0.2, 0.6}), CursorTrack{}, 1, 2,
         {0, 1, 1.999, 3, 4}, {0, 0.2, 0.4, 0.4, 0.6}, {0, 0.2, 0.4, 0.4, 0.6}},
        {"neither", CursorTrack{}, CursorTrack{}, 1, 2, {}, {}, {}},
    };
    // Joined at 0, the result has no host part in front, and time 1 appears twice: once for the
    // seam and once for the host's own sample at 0, moved by 1.
    for (const Case& c : cases) {
        const CursorTrack joined = Splicer::spliced(c.host, c.guest, c.lasting, c.at, quarter, "tag");
        expectNear(joined.t, c.t, std::string(c.name) + " t");
        expectNear(joined.x, c.x, std::string(c.name) + " x");
        expectNear(joined.y, c.y, std::string(c.name) + " y");
        EXPECT_EQ(joined.version, 1);
    }
}

TEST(SplicedTrack, TimesNeverRunBackwards)
{
    // A host sample in the last millisecond before the join, and a guest whose samples are out of order.
    const CursorTrack host = samples({0, 1.9995, 2.5}, {0, 0, 0}, {0, 0, 0});
    // The seam sample due at 1.999 would fall behind the host's 1.9995, so it takes that time; the
    // guest's 0.2, due at 2.2, is likewise raised to the 2.3 before it. Nothing is dropped, and
    // equal neighbours are allowed.
    const CursorTrack guest = samples({0, 0.3, 0.2}, {0, 0, 0}, {0, 0, 0});
    const CursorTrack joined = Splicer::spliced(host, guest, 1, 2, quarter, "tag");
    expectNear(joined.t, {0, 1.9995, 1.9995, 2, 2.3, 2.3, 2.999, 3, 3.5}, "t");
    // Checked apart from the list above, whose tolerance could hide a tiny step backwards.
    EXPECT_TRUE(std::is_sorted(joined.t.begin(), joined.t.end()));
}

TEST(SplicedTrack, ClicksAreCutAtTheJoinMovedOrDroppedAndSorted)
{
    CursorTrack host = samples({0}, {0}, {0});
    // The click held from 1 to 3 spans the join at 2 and is released there; the later two move by
    // 1.
    host.clicks = {{4, 5, 0, 0.1, 0.1}, {1, 3, 0, 0.2, 0.2}, {2.5, 2.6, 1, 0.3, 0.3}};
    CursorTrack guest = samples({0}, {0}, {0});
    // The second click would last to 3.5 and is cut at the guest's end, 3. The third goes down
    // exactly at L and is dropped.
    guest.clicks = {{0.1, 0.2, 1, 0.5, 0.5}, {0.8, 1.5, 0, 0, 1}, {1, 1.1, 0, 0, 0}};
    const CursorTrack joined = Splicer::spliced(host, guest, 1, 2, quarter, "tag");
    const std::vector<CursorTrack::Click> expected{
        {1, 2, 0, 0.2, 0.2}, {2.1, 2.2, 1, 0.75, 0.75}, {2.8, 3, 0, 0.5, 1}, {3.5, 3.6, 1, 0.3, 0.3},
        {5, 6, 0, 0.1, 0.1}};
    ASSERT_EQ(joined.clicks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(joined.clicks[i].down, expected[i].down, 1e-9) << i;
        EXPECT_NEAR(joined.clicks[i].up, expected[i].up, 1e-9) << i;
        EXPECT_EQ(joined.clicks[i].button, expected[i].button) << i;
        // Exact comparison works here because 0.5 + 0.5 · 0.5 has no rounding error and host
        // positions are not recomputed.
        EXPECT_EQ(joined.clicks[i].x, expected[i].x) << i;
        EXPECT_EQ(joined.clicks[i].y, expected[i].y) << i;
    }
}

TEST(SplicedTrack, LooksShowTheGuestsPointerUnderTheTagAndTheHostsAgainAfter)
{
    using Look = CursorTrack::Look;
    using Looks = std::vector<Look>;
    // Having samples matters to the looks: a track with samples but no look shows the arrow, while
    // a track without samples counts as absent.
    const CursorTrack moving = samples({0, 5}, {0, 0}, {0, 0});
    auto with = [](CursorTrack track, Looks looks) {
        track.looks = std::move(looks);
        return track;
    };
    struct Case {
        const char* name;
        CursorTrack host;
        CursorTrack guest;
        double at;
        Looks expected;
    };
    // L is 1 throughout.
    const std::vector<Case> cases{
        {"both with looks; the last host look before the join comes back after it",
         with(moving, {{3, CursorKind::grab, std::nullopt}, {0, CursorKind::arrow, std::nullopt},
                       {1, CursorKind::other, "h1"}}),
         with(moving, {{0.5, CursorKind::text, "g1"}, {1, CursorKind::link, std::nullopt}}), 2,
         {{0, CursorKind::arrow, std::nullopt}, {1, CursorKind::other, "h1"}, {2, CursorKind::arrow, std::nullopt},
          {2.5, CursorKind::text, "tag-g1"}, {3, CursorKind::other, "h1"}, {4, CursorKind::grab, std::nullopt}}},
        {"a guest look at its start stands alone", moving, with(moving, {{0, CursorKind::text, std::nullopt}}), 2,
         {{2, CursorKind::text, std::nullopt}, {3, CursorKind::arrow, std::nullopt}}},
        {"no host look before the join, its first within a millisecond after",
         with(moving, {{2.0005, CursorKind::grab, std::nullopt}}), moving, 2,
         {{2, CursorKind::arrow, std::nullopt}, {3.0005, CursorKind::grab, std::nullopt}}},
        {"no host samples: absent before and after the guest, its early looks not kept",
         with(CursorTrack{}, {{1, CursorKind::grab, std::nullopt}, {3, CursorKind::link, std::nullopt}}), moving,
         2,
         {{0, CursorKind::absent, std::nullopt}, {2, CursorKind::arrow, std::nullopt},
          {3, CursorKind::absent, std::nullopt}, {4, CursorKind::link, std::nullopt}}},
        {"no host samples, joined at 0", CursorTrack{}, moving, 0,
         {{0, CursorKind::arrow, std::nullopt}, {1, CursorKind::absent, std::nullopt}}},
        {"no guest samples: absent over the guest", moving, CursorTrack{}, 2,
         {{2, CursorKind::absent, std::nullopt}, {3, CursorKind::arrow, std::nullopt}}},
    };
    // In the first case the guest has no look at its start, so an arrow is put at 2; its look at 1
    // falls on L and is left out. At 3 the host's "h1" returns, and the host's look at 3 moves to
    // 4.
    for (const Case& c : cases) {
        const CursorTrack joined = Splicer::spliced(c.host, c.guest, 1, c.at, quarter, "tag");
        EXPECT_EQ(joined.looks, c.expected) << c.name;
    }
}

TEST(SplicedTrack, GuestPicturesGetTaggedKeysAndFilesAndWinOverTheHosts)
{
    CursorTrack host;
    host.images = {{"a", {"a.png", 10, 10, 1, 1}}, {"tag-b", {"old.png", 5, 5, 0, 0}}};
    CursorTrack guest;
    // Key "b" becomes "tag-b", which the host already uses, so the guest's entry replaces the
    // host's "old.png".
    guest.images = {{"b", {"b.png", 20, 30, 2, 3}}};
    const CursorTrack joined = Splicer::spliced(host, guest, 1, 2, quarter, "tag");
    const std::map<std::string, CursorTrack::Picture> expected{{"a", {"a.png", 10, 10, 1, 1}},
                                                               {"tag-b", {"tag-b.png", 20, 30, 2, 3}}};
    EXPECT_EQ(joined.images, expected);
}

TEST(SplicedTrack, BreaksHoldTheJoinAndMoveWithTheirTrack)
{
    // Parentheses give t.size() zeros; braces would be read as a list of elements.
    auto track = [](Times t, std::optional<Times> breaks) {
        CursorTrack result = samples(t, Times(t.size(), 0), Times(t.size(), 0));
        result.breaks = std::move(breaks);
        return result;
    };
    struct Case {
        const char* name;
        CursorTrack host;
        CursorTrack guest;
        double at;
        Times expected;
    };
    // L is 1 throughout.
    const std::vector<Case> cases{
        {"neither had breaks", track({0, 5}, std::nullopt), track({0}, std::nullopt), 2, {2, 3}},
        {"joined at 0", track({0, 5}, std::nullopt), track({0}, std::nullopt), 0, {1}},
        {"both had breaks; guest breaks past L dropped, repeats once",
         track({0, 5}, Times{3, 0.5, 2}), track({0}, Times{0.2, 5, 0}), 2, {0.5, 2, 2.2, 3, 4}},
        {"breaks far past the host's last sample dropped", track({0, 200}, Times{3700, 4000}),
         track({0}, std::nullopt), 2, {2, 3, 3701}},
    };
    // In the third case the guest's break at 0 falls on the join at 2 and is kept once, and the
    // host's break at 3 moves to 4. Joined at 0, only the seam at the guest's end remains.
    for (const Case& c : cases) {
        const CursorTrack joined = Splicer::spliced(c.host, c.guest, 1, c.at, quarter, "tag");
        ASSERT_TRUE(joined.breaks) << c.name;
        expectNear(*joined.breaks, c.expected, c.name);
    }
}

} // namespace splicer_track_tests

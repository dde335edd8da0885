/*
 * Checks the plan Splicer::lay makes for a join, on numbers alone with no movie opened. One test
 * runs a table of joins, track spans and offsets and compares the whole list of pieces, so a wrong
 * count, order, time or hold flag fails its row. The other sweeps offsets and checks only that
 * neighbouring pieces keep their order without overlapping. Times are written in seconds and
 * turned into integer ticks by one helper, so the comparisons are exact.
 */
#include <MediaKit/Splicer.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using MediaKit::Splicer;

namespace splicer_lay_tests {

using Laid = Splicer::Laid;
using Side = Splicer::Side;
using Span = Splicer::Span;

int64_t t(double seconds) { return Splicer::ticksOf(seconds); }

// Without `until` the piece plays at its own length; with it the last picture is held up to
// `until` and the final flag is true. So piece(own, 1, 2.9, 3, 5) runs out of media at 4.9 and
// holds for 0.1 s.
Laid piece(Side of, double from, double to, double at, std::optional<double> until = std::nullopt)
{
    return {of, t(from), t(to), t(at), until ? t(*until) : t(at + to - from), until.has_value()};
}

Span whole(double seconds) { return {0, t(seconds)}; }

struct LayCase {
    std::string name;
    Splicer::Join join;
    // nullopt stands for a take that has no such track.
    std::optional<Span> own;
    std::optional<Span> other;
    bool holds = true;
    // Where the track's zero lies in its take's time. With M = 1 and a host offset of 0.5, media 0
    // to 0.5 is laid at 0.5, and the rest resumes from media 0.5.
    int64_t ownOffset = 0;
    int64_t otherOffset = 0;
    std::vector<Laid> laid;
};

TEST(SplicerLaying, PlansPiecesAlongTheJoinedTime)
{
    // The moment, the host's length, the guest's length: the guest fills 1 to 3 s and the host's
    // rest 3 to 5 s.
    const Splicer::Join join{t(1), t(3), t(2)};
    const std::vector<LayCase> cases{
        {"no track", join, std::nullopt, std::nullopt, true, 0, 0, {}},
        {"only the guest's track, at M plus its offset", join, std::nullopt, whole(2), false, 0, t(0.5),
         {piece(Side::other, 0, 1.5, 1.5)}},
        {"host, guest, host", join, whole(3), whole(2), true, 0, 0,
         {piece(Side::own, 0, 1, 0), piece(Side::other, 0, 2, 1), piece(Side::own, 1, 3, 3)}},
        {"M = 0: nothing of the host before", {0, t(3), t(2)}, whole(3), whole(2), true, 0, 0,
         {piece(Side::other, 0, 2, 0), piece(Side::own, 0, 3, 2)}},
        {"M = Lh: nothing of the host after", {t(3), t(3), t(2)}, whole(3), whole(2), true, 0, 0,
         {piece(Side::own, 0, 3, 0), piece(Side::other, 0, 2, 3)}},
        {"a host 1/300 s short holds nothing", join, Span{0, t(3) - t(1.0 / 300)}, whole(2), true, 0, 0,
         {piece(Side::own, 0, 1, 0), piece(Side::other, 0, 2, 1), piece(Side::own, 1, 3 - 1.0 / 300, 3)}},
        {"a host 0.1 s short holds its last picture", join, Span{0, t(2.9)}, whole(2), true, 0, 0,
         {piece(Side::own, 0, 1, 0), piece(Side::other, 0, 2, 1), piece(Side::own, 1, 2.9, 3, 5)}},
        {"two shortfalls: a host ending before M and a guest 0.5 s short", join, Span{0, t(0.8)},
         Span{0, t(1.5)}, true, 0, 0,
         {piece(Side::own, 0, 0.8, 0, 1), piece(Side::other, 0, 1.5, 1, 3), piece(Side::own, 0.8, 0.8, 3, 5)}},
        {"without holding a shortfall stays", join, Span{0, t(2.9)}, whole(2), false, 0, 0,
         {piece(Side::own, 0, 1, 0), piece(Side::other, 0, 2, 1), piece(Side::own, 1, 2.9, 3)}},
        {"a track starting late leaves a gap before its media", join, whole(3), Span{t(0.25), t(2)}, true, 0, 0,
         {piece(Side::own, 0, 1, 0), piece(Side::other, 0.25, 2, 1.25), piece(Side::own, 1, 3, 3)}},
        {"negative offsets count as 0", join, whole(3), whole(2), false, t(-0.3), t(-1),
         {piece(Side::own, 0, 1, 0), piece(Side::other, 0, 2, 1), piece(Side::own, 1, 3, 3)}},
        {"camera offsets 0.5 (host) and -0.3 (guest)", join, whole(10), whole(10), false, t(0.5), t(-0.3),
         {piece(Side::own, 0, 0.5, 0.5), piece(Side::other, 0, 2, 1), piece(Side::own, 0.5, 2.5, 3)}},
        {"a guest camera offset past the guest's length lays nothing of it", join, whole(3), whole(2), false, 0,
         t(2), {piece(Side::own, 0, 1, 0), piece(Side::own, 1, 3, 3)}},
        {"a host camera starting after M", join, whole(10), std::nullopt, false, t(1.5), 0,
         {piece(Side::own, 0, 1.5, 3.5)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Splicer::lay(c.join, c.own, c.other, c.holds, c.ownOffset, c.otherOffset), c.laid) << c.name;
}

TEST(SplicerLaying, PiecesComeInTimeOrderWhateverTheOffsets)
{
    // The guest's stretch lies between the host's two whatever the offsets push around.
    const Splicer::Join join{t(2), t(4), t(1)};
    // With the moment at 2 s, 1.9 leaves the host's track 0.1 s before it and 2.5 leaves nothing.
    for (const double ownOffset : {0.0, 0.5, 1.9, 2.5})
        for (const double otherOffset : {-1.0, 0.0, 0.7}) {
            const auto laid = Splicer::lay(join, whole(9), whole(9), false, t(ownOffset), t(otherOffset));
            for (std::size_t i = 1; i < laid.size(); ++i) {
                // A gap between two pieces is allowed, an overlap is not.
                EXPECT_LE(laid[i - 1].until, laid[i].at) << ownOffset << " " << otherOffset;
                EXPECT_LE(laid[i - 1].at, laid[i].at);
            }
        }
}

} // namespace splicer_lay_tests

/*
 * Pins down how a sound level turns its volume, mute flag and optional parts into a gain at a time
 * and a list of steps, and how splitting, removing, moving and setting volumes rewrite it. The
 * helpers build levels directly from stored values, so a test can start from volumes or part
 * orders that the editing methods would limit or rearrange. The last test does the same for the
 * clips of a mix, where a split or trim has to keep source offset, length, start and lane in
 * agreement.
 */
#include <RodeDid/Mix.h>
#include <RodeDid/Sound.h>

#include <gtest/gtest.h>

using namespace RodeDid;
using FoundationKit::Uuid;
using Level = Mix::Level;
using Part = Mix::Part;
using Step = Level::Step;

namespace {

// Leaving out the parts and passing an empty list mean different things: without parts the volume
// holds throughout, while an empty list is silent everywhere.
Level levelOf(double volume, std::optional<std::vector<Part>> parts = std::nullopt, bool muted = false)
{
    return Level{volume, muted, std::move(parts)};
}

// Each call draws a fresh random id, so a test that wants to address a part later has to keep the
// returned value or read the id back from the level.
Part part(double start, double end, double volume = 1)
{
    return Part{Uuid::random(), start, end, volume};
}

// Compares parts by their times alone, since a split gives the new part an id the test cannot
// predict.
std::vector<std::pair<double, double>> spans(const Level& level)
{
    std::vector<std::pair<double, double>> found;
    for (const Part& p : level.parts.value_or(std::vector<Part>{})) found.emplace_back(p.start, p.end);
    return found;
}

} // namespace

TEST(MixLevels, GainsAndEnvelopes)
{
    struct Case {
        const char* name;
        Level level;
        std::vector<std::pair<double, float>> gains;
        std::vector<Step> steps;
    };
    // The gain is level volume times part volume, limited to 1 after multiplying: 1.5 with a part
    // at 0.5 gives 0.75, while 1.5 alone gives 1. Parts include their start and exclude their end,
    // so at 4 the second of two touching parts is already heard. Steps begin with one at 0 and
    // then add the part edges without merging, hence the doubled entries at 0 and 4. An edge
    // beyond the length of 10 adds no step.
    const Case cases[] = {
        {"no parts", levelOf(0.8), {{0, 0.8f}, {12, 0.8f}, {-1, 0.8f}}, {{0, 0.8f}, {0, 0.8f}, {10, 0.8f}}},
        {"two touching parts", levelOf(1, std::vector{part(0, 4), part(4, 10, 0.5)}),
         {{3.99, 1}, {4, 0.5f}, {10, 0}},
         {{0, 1}, {0, 1}, {4, 0.5f}, {4, 0.5f}, {10, 0}}},
        {"one part inside", levelOf(1, std::vector{part(2, 5)}), {{1, 0}, {2, 1}, {5, 0}}, {{0, 0}, {2, 1}, {5, 0}}},
        {"empty parts", levelOf(1, std::vector<Part>{}), {{0, 0}, {5, 0}}, {{0, 0}}},
        {"part past the end", levelOf(1, std::vector{part(8, 12)}), {{9, 1}}, {{0, 0}, {8, 1}}},
        {"muted", levelOf(1, std::vector{part(0, 10)}, true), {{5, 0}}, {{0, 0}, {0, 0}, {10, 0}}},
        {"loud level, quiet part", levelOf(1.5, std::vector{part(0, 10, 0.5)}), {{5, 0.75f}},
         {{0, 0.75f}, {0, 0.75f}, {10, 0}}},
        {"loud level", levelOf(1.5), {{5, 1}}, {{0, 1}, {0, 1}, {10, 1}}},
        {"overlapping parts: the first stored decides", levelOf(1, std::vector{part(3, 6, 0.25), part(0, 10, 0.5)}),
         {{4, 0.25f}, {1, 0.5f}}, {{0, 0.5f}, {0, 0.5f}, {3, 0.25f}, {6, 0.5f}, {10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [at, gain] : c.gains) EXPECT_FLOAT_EQ(c.level.gain(at, 10), gain) << at;
        EXPECT_EQ(c.level.steps(10), c.steps);
    }
    EXPECT_EQ(levelOf(0.8, std::nullopt, true).gain(), 0);
    EXPECT_FLOAT_EQ(levelOf(0.8).gain(), 0.8f);
    EXPECT_EQ(levelOf(2).gain(), 1);
    EXPECT_EQ(levelOf(-1).gain(), 0);
    // A plain level shows itself as one piece with the id Level::whole and volume 1; its own 0.8
    // stays in the level.
    EXPECT_EQ(levelOf(0.8).pieces(10), (std::vector<Part>{{Level::whole, 0, 10, 1}}));
    EXPECT_EQ(levelOf(0.8).volumeOf(Level::whole), 0.8);
    EXPECT_EQ(Level::whole.toString(), "00000000-0000-0000-0000-000000000000");
    const Part late = part(5, 6);
    const Part early = part(1, 2);
    // Pieces come out in order of start, although the later part was stored first.
    EXPECT_EQ(levelOf(1, std::vector{late, early}).pieces(10), (std::vector{early, late}));
}

TEST(MixLevels, SplittingAPart)
{
    Level plain = levelOf(1.4);
    EXPECT_FALSE(plain.split(0.05, 10));
    // A refused split still limits the volume, from 1.4 to 1, and leaves no part list behind.
    EXPECT_EQ(plain, levelOf(1));

    Level level = levelOf(0.7);
    ASSERT_TRUE(level.split(5, 10));
    ASSERT_TRUE(level.parts);
    ASSERT_EQ(level.parts->size(), 2u);
    // Splitting a plain level moves its volume into both halves and sets the level to 1, so the
    // product stays 0.7. The first half keeps the whole id and the second gets a new one.
    EXPECT_EQ((*level.parts)[0], (Part{Level::whole, 0, 5, 0.7}));
    EXPECT_EQ((*level.parts)[1].start, 5);
    EXPECT_EQ((*level.parts)[1].end, 10);
    EXPECT_EQ((*level.parts)[1].volume, 0.7);
    EXPECT_NE((*level.parts)[1].id, Level::whole);
    EXPECT_EQ(level.volume, 1);

    Level edge = levelOf(1);
    // A split may leave a piece of exactly 0.1; at 0.09 it is refused.
    EXPECT_TRUE(edge.split(0.1, 10));
    Level tooClose = levelOf(1);
    EXPECT_FALSE(tooClose.split(0.09, 10));
    EXPECT_FALSE(tooClose.parts);

    // The new part goes right after the one it divides.
    Level three = levelOf(1, std::vector{part(0, 4), part(6, 10)});
    ASSERT_TRUE(three.split(8, 10));
    EXPECT_EQ(spans(three), (std::vector<std::pair<double, double>>{{0, 4}, {6, 8}, {8, 10}}));
}

TEST(MixLevels, RemovingAPartLeavesSilence)
{
    Level only = levelOf(1, std::vector{part(0, 10)});
    // The last remaining part cannot be removed, and a plain level has none to remove.
    EXPECT_FALSE(only.remove(only.parts->front().id));
    Level plain = levelOf(1);
    EXPECT_FALSE(plain.remove(Level::whole));

    const Part middle = part(3, 6);
    Level three = levelOf(1, std::vector{part(0, 3), middle, part(6, 10)});
    EXPECT_FALSE(three.remove(Uuid::random()));
    ASSERT_TRUE(three.remove(middle.id));
    // The neighbours keep their times, so the stretch from 3 to 6 turns silent instead of being
    // filled.
    EXPECT_EQ(spans(three), (std::vector<std::pair<double, double>>{{0, 3}, {6, 10}}));
    EXPECT_EQ(three.gain(4, 10), 0);
}

TEST(MixLevels, MovingAPartsEnds)
{
    const Part first = part(0, 4);
    const Part second = part(4, 10);
    struct Case {
        bool starts;
        double to, start, end;
    };
    // The second part starts at 4 and ends at 10. Asked for 2, its start stops at the neighbour's
    // end, 4; asked for 9.95, it stops at 9.9 so that 0.1 remains.
    for (const Case c : {Case{true, 2, 4, 10}, Case{true, 9.95, 9.9, 10}, Case{true, 6, 6, 10}}) {
        Level level = levelOf(1, std::vector{first, second});
        level.move(second.id, c.starts, c.to, 10);
        EXPECT_DOUBLE_EQ((*level.parts)[1].start, c.start) << c.to;
        EXPECT_DOUBLE_EQ((*level.parts)[1].end, c.end) << c.to;
    }
    Level level = levelOf(1, std::vector{first, second});
    level.move(first.id, false, 7, 10);
    EXPECT_EQ((*level.parts)[0].end, 4);
    level.move(first.id, false, 0.05, 10);
    EXPECT_DOUBLE_EQ((*level.parts)[0].end, 0.1);

    // Stretched back over the whole take, a single part folds into the plain volume.
    Level single = levelOf(0.8, std::vector{part(2, 5, 0.5)});
    single.move(single.parts->front().id, true, 0, 10);
    // From 0 to 5 the part does not yet cover the take, so the list survives this first move. The
    // second move completes the cover and multiplies the volumes: 0.8 times 0.5 is 0.4.
    ASSERT_TRUE(single.parts);
    single.move(single.parts->front().id, false, 10, 10);
    EXPECT_FALSE(single.parts);
    EXPECT_DOUBLE_EQ(single.volume, 0.4);

    // An unknown id still opens a plain level and folds it back, its volume limited.
    Level plain = levelOf(1.6);
    plain.move(Uuid::random(), true, 3, 10);
    EXPECT_EQ(plain, levelOf(1));
}

TEST(MixLevels, VolumesOfParts)
{
    const Part p = part(0, 5, 0.3);
    Level level = levelOf(0.9, std::vector{p}, true);
    EXPECT_EQ(level.volumeOf(p.id), 0.3);
    EXPECT_EQ(level.volumeOf(Uuid::random()), 0.9);
    // Setting a part's volume limits it to 1 and also unmutes the level. With an unknown id the
    // level's own volume is set instead, here limited to 0.
    level.setVolume(1.7, p.id);
    EXPECT_EQ(level.parts->front().volume, 1);
    EXPECT_FALSE(level.muted);
    level.setVolume(-2, Uuid::random());
    EXPECT_EQ(level.volume, 0);
    EXPECT_EQ(level.parts->front().volume, 1);
}

TEST(MixClips, LanesSplitsAndTrims)
{
    Mix::Clip a;
    a.duration = 10;
    Mix::Clip b;
    b.duration = 10;
    b.track = a.id;
    Mix::Clip c;
    c.duration = 10;
    Mix mix{Level{}, Level{}, {a, b, c}};
    // The second clip names the first one's id as its track, so they share a lane; lanes are
    // listed by track id in clip order.
    EXPECT_EQ(mix.lanes(), (std::vector<Uuid>{a.id, c.id}));
    EXPECT_EQ(&mix[SoundKind::microphone], &mix.microphone);
    EXPECT_TRUE(Sound::hasMicrophone);

    Mix::Clip clip;
    clip.duration = 10;
    clip.from = 2;
    clip.length = 3;
    clip.start = 20;
    EXPECT_EQ(clip.skipped(), 2);
    EXPECT_EQ(clip.heard(), 3);
    Mix cut{Level{}, Level{}, {clip, c}};
    // The clip plays 3 from offset 2. Cutting at 2.95 would leave 0.05, which is too short, so the
    // split is refused.
    EXPECT_FALSE(cut.split(clip.id, 2.95, 21));
    EXPECT_FALSE(cut.split(Uuid::random(), 1, 21));
    ASSERT_TRUE(cut.split(clip.id, 1, 21));
    ASSERT_EQ(cut.clips.size(), 3u);
    const Mix::Clip& first = cut.clips[0];
    const Mix::Clip& second = cut.clips[1];
    EXPECT_EQ(first.id, clip.id);
    EXPECT_EQ(first.heard(), 1);
    EXPECT_EQ(first.skipped(), 2);
    EXPECT_EQ(first.track, clip.id);
    EXPECT_NE(second.id, clip.id);
    EXPECT_EQ(second.track, clip.id);
    EXPECT_EQ(second.start, 21);
    // The second half skips what the first one plays: offset 2 plus 1 is 3, and length 3 minus 1
    // is 2. Its start is the 21 passed in, and the shared track keeps both halves in one lane.
    EXPECT_EQ(second.from, 3);
    EXPECT_EQ(second.length, 2);
    EXPECT_EQ(cut.clips[2], c);

    Mix::Clip whole;
    whole.duration = 10;
    whole.start = 5;
    Mix trimmed{Level{}, Level{}, {whole}};
    trimmed.trim(whole.id, true, -2, std::nullopt);
    // Nothing lies before offset 0 to uncover, so the clip stays equal to its original.
    EXPECT_EQ(trimmed.clips[0], whole);
    trimmed.trim(whole.id, true, 3, 8);
    EXPECT_EQ(trimmed.clips[0].from, 3);
    EXPECT_EQ(trimmed.clips[0].length, 7);
    EXPECT_EQ(trimmed.clips[0].start, 8);
    trimmed.trim(whole.id, true, 50, std::nullopt);
    // However far the start is pushed, 0.1 remains. The tolerance absorbs the rounding left by
    // subtracting offsets.
    EXPECT_NEAR(trimmed.clips[0].heard(), 0.1, 1e-12);
    Mix ends{Level{}, Level{}, {whole}};
    ends.trim(whole.id, false, 0.02, std::nullopt);
    EXPECT_EQ(ends.clips[0].length, 0.1);
    ends.trim(whole.id, false, 20, std::nullopt);
    // Pulling the end past the media gives back the untrimmed clip, equal in its stored length
    // too.
    EXPECT_EQ(ends.clips[0], whole);
}

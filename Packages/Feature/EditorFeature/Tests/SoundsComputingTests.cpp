/*
 * Checks how changes to recorded sounds and added clips turn one take into the next, without a
 * store or a view. The helpers build a take with both sounds and, where needed, clips; computed()
 * applies one change to it, and newTake() or refusal() reads the outcome. The input take is not
 * altered by a change, so several changes in one test start from the same take and do not build on
 * each other.
 */
#include "EditsComputingSamples.h"

#include <gtest/gtest.h>

using namespace EditsComputingSamples;
using FoundationKit::Uuid;
using C = RecordingChange;
using RodeDid::Mix;

namespace {

// A 20 s take with both recorded sounds and no mix set. Tests that need levels or clips add a Mix
// themselves.
Take soundTake()
{
    Take take = screenTake(20);
    take.sound = RodeDid::Sound{true, true};
    return take;
}

// Sets no id: the tests count on each new Clip already having one of its own. Without from and
// length the clip plays its file from the beginning to the end.
Mix::Clip clipAt(double start, double duration, std::optional<double> from = std::nullopt,
                 std::optional<double> length = std::nullopt)
{
    Mix::Clip clip;
    clip.file = "voice.m4a";
    clip.name = "Voice";
    clip.start = start;
    clip.duration = duration;
    clip.from = from;
    clip.length = length;
    return clip;
}

// The mix holds nothing but the given clips. The duration can be shorter than a clip, which the
// move test uses.
Take clipTake(std::vector<Mix::Clip> clips, double duration = 20)
{
    Take take = soundTake();
    take.duration = duration;
    take.mix = Mix{};
    take.mix->clips = std::move(clips);
    return take;
}

Mix::Clip clipOf(const Take& take, const Uuid& id)
{
    for (const Mix::Clip& clip : take.levels().clips) {
        if (clip.id == id) return clip;
    }
    // A missing clip fails the test without stopping it, because gtest's fatal checks cannot be
    // used in a function that returns a value.
    ADD_FAILURE() << "no such clip";
    return {};
}

} // namespace

TEST(SoundsComputing, RecordedSoundLevels)
{
    Take take = soundTake();
    take.mix = Mix{};
    take.mix->microphone = {0.8, true, std::nullopt};
    const Uuid part = Uuid::random();
    take.mix->system = {0.7, false, std::vector<Mix::Part>{{part, 0, 10, 0.5}, {Uuid::random(), 10, 20, 1}}};

    // A volume unmutes.
    const auto mic = newTake(computed({C::OwnSound{OwnSoundKind::microphone, {OwnSoundChange::Volume{0.5}}}}, take));
    // The microphone was muted at 0.8; setting 0.5 changes the volume and also clears the mute.
    EXPECT_EQ(mic.mix->microphone, (Mix::Level{0.5, false, std::nullopt}));
    // Muting keeps volume and parts.
    const auto muted = newTake(computed({C::OwnSound{OwnSoundKind::system, {OwnSoundChange::Muted{true}}}}, take));
    // Built from the old level with one flag changed, so the comparison also covers the volume and
    // both parts.
    Mix::Level expected = take.mix->system;
    expected.muted = true;
    EXPECT_EQ(muted.mix->system, expected);

    const auto split = newTake(computed({C::OwnSound{OwnSoundKind::system, {OwnSoundChange::Split{4}}}}, take));
    // 4 s falls inside 0...10, giving 0...4, 4...10 and the untouched 10...20. The split at 0.05
    // further down would leave a piece of only 0.05 s and is refused.
    EXPECT_EQ(split.mix->system.parts->size(), 3u);
    const auto volume =
        newTake(computed({C::OwnSound{OwnSoundKind::system, {OwnSoundChange::PartVolume{part, 0.25}}}}, take));
    EXPECT_EQ(volume.mix->system.volumeOf(part), 0.25);
    const auto moved =
        newTake(computed({C::OwnSound{OwnSoundKind::system, {OwnSoundChange::MovePartEnd{part, false, 8}}}}, take));
    // The false in the change means the part's end, which moves from 10 to 8. The part is the
    // first of the two, hence front().
    EXPECT_EQ(moved.mix->system.parts->front().end, 8);
    const auto removed =
        newTake(computed({C::OwnSound{OwnSoundKind::system, {OwnSoundChange::RemovePart{part}}}}, take));
    EXPECT_EQ(removed.mix->system.parts->size(), 1u);

    // What the level refuses is refused.
    EXPECT_EQ(refusal(computed({C::OwnSound{OwnSoundKind::system, {OwnSoundChange::Split{0.05}}}}, take)),
              ChangeRefusal::nothingThere);
    const RecordingChange unknownPart{C::OwnSound{OwnSoundKind::system, {OwnSoundChange::RemovePart{Uuid::random()}}}};
    EXPECT_EQ(refusal(computed(unknownPart, take)), ChangeRefusal::nothingThere);
    // The id exists, but on the computer's sound. The microphone has no parts, so a part is looked
    // up only in the sound the change names.
    EXPECT_EQ(refusal(computed({C::OwnSound{OwnSoundKind::microphone, {OwnSoundChange::RemovePart{part}}}}, take)),
              ChangeRefusal::nothingThere);
}

// Changes that ask for what already holds, or name an unknown lane or clip, must give back an
// equal take. Otherwise an edit without effect would still make the take differ.
TEST(SoundsComputing, ATakeGainsAMixOnlyWhenItDiffersFromTheDefault)
{
    const Take take = soundTake();
    EXPECT_EQ(newTake(computed({C::OwnSound{OwnSoundKind::system, {OwnSoundChange::Muted{false}}}}, take)), take);
    EXPECT_EQ(newTake(computed({C::OwnSound{OwnSoundKind::system, {OwnSoundChange::Volume{1}}}}, take)), take);
    EXPECT_EQ(newTake(computed({C::LaneMuted{Uuid::random(), true}}, take)), take);
    EXPECT_EQ(newTake(computed({C::Clip{Uuid::random(), {ClipChange::Volume{0.5}}}}, take)), take);
    const Take quieter = newTake(computed({C::OwnSound{OwnSoundKind::system, {OwnSoundChange::Volume{0.5}}}}, take));
    ASSERT_TRUE(quieter.mix);
    EXPECT_EQ(quieter.mix->system.volume, 0.5);
}

TEST(SoundsComputing, ClipMovesStayInsideTheRecording)
{
    const auto clip = clipAt(2, 5);
    struct Case {
        double duration;
        double to;
        double start;
    };
    // The latest start is 0.3 s before the end, but never below 0: 20 - 0.3 = 19.7, and 0.2 - 0.3
    // is raised to 0. The clip's own 5 s do not count, so it may run past the end.
    const Case cases[] = {{20, -3, 0}, {20, 19.9, 19.7}, {20, 6, 6}, {0.2, 0.1, 0}};
    for (const Case& c : cases) {
        const Take take = newTake(computed({C::Clip{clip.id, {ClipChange::Move{c.to}}}}, clipTake({clip}, c.duration)));
        EXPECT_DOUBLE_EQ(clipOf(take, clip.id).start, c.start) << c.duration << " " << c.to;
    }
}

TEST(SoundsComputing, ClipSplitsCountOutputTime)
{
    auto clip = clipAt(3, 10);
    Take take = clipTake({clip});
    take.cuts = {cutAt(5, 7)};

    // 8 s plays 3 s into the clip: the cut-away 5...7 does not count.
    const Take split = newTake(computed({C::Clip{clip.id, {ClipChange::Split{8}}}}, take));
    ASSERT_EQ(split.mix->clips.size(), 2u);
    // From 3 to 8 are 5 s of recording, less the 2 s cut away. The first clip is heard for those 3
    // s and the second skips the same 3 s of the file.
    EXPECT_EQ(split.mix->clips[0].length, 3);
    EXPECT_EQ(split.mix->clips[1].start, 8);
    EXPECT_EQ(split.mix->clips[1].from, 3);

    // 6 s lies inside the cut, where nothing is played. The split at 3.05 is refused as well, 0.05
    // s after the clip's start.
    EXPECT_EQ(refusal(computed({C::Clip{clip.id, {ClipChange::Split{6}}}}, take)), ChangeRefusal::nothingThere);
    EXPECT_EQ(refusal(computed({C::Clip{Uuid::random(), {ClipChange::Split{8}}}}, take)), ChangeRefusal::nothingThere);
    EXPECT_EQ(refusal(computed({C::Clip{clip.id, {ClipChange::Split{3.05}}}}, take)), ChangeRefusal::nothingThere);
    // Other changes of an unknown clip change nothing.
    EXPECT_EQ(newTake(computed({C::Clip{Uuid::random(), {ClipChange::Muted{true}}}}, take)), take);
}

TEST(SoundsComputing, ClipLevelsAndRemoval)
{
    auto clip = clipAt(3, 10);
    clip.level = {0.4, true, std::vector<Mix::Part>{{Uuid::random(), 0, 2, 0.5}}};
    const Take take = clipTake({clip, clipAt(1, 2)});
    // On a clip, setting the volume or the mute drops its parts and gives one level for the whole.
    // Recorded sounds keep their parts when muted, and so does muting a lane.
    EXPECT_EQ(clipOf(newTake(computed({C::Clip{clip.id, {ClipChange::Volume{0.9}}}}, take)), clip.id).level,
              (Mix::Level{0.9, false, std::nullopt}));
    EXPECT_EQ(clipOf(newTake(computed({C::Clip{clip.id, {ClipChange::Muted{false}}}}, take)), clip.id).level,
              (Mix::Level{0.4, false, std::nullopt}));
    const Take removed = newTake(computed({C::Clip{clip.id, {ClipChange::Remove{}}}}, take));
    ASSERT_EQ(removed.mix->clips.size(), 1u);
    // The clip that is left must be the other one, which the count alone would not show.
    EXPECT_NE(removed.mix->clips[0].id, clip.id);
}

TEST(SoundsComputing, ClipTrimsStopAtTheFilesStartAndKeepATenthHeard)
{
    Take take = clipTake({});
    // Only the case that crosses 10...12 is affected: its end goes to 13, so 13 - 8 - 2 = 3 s are
    // heard.
    take.cuts = {cutAt(10, 12)};
    struct Case {
        const char* name;
        Mix::Clip clip;
        bool starts;
        double to;
        double start;
        double skipped;
        double heard;
    };
    // Moving the start keeps the end in place: from 3 to 4, 1 s is skipped and 5 of 6 are heard. A
    // start past the end at 9 stops at 8.9. With 2 s skipped at 5, the file begins at 3, so the
    // start goes no earlier than that.
    const Case cases[] = {
        {"start later", clipAt(3, 6), true, 4, 4, 1, 5},
        {"start past the end keeps 0.1 s", clipAt(3, 6), true, 9.5, 8.9, 5.9, 0.1},
        {"start before the file's beginning stops there", clipAt(5, 8, 2.0), true, 1, 3, 0, 8},
        {"start earlier on an uncut clip stays", clipAt(5, 8), true, 3, 5, 0, 8},
        {"end earlier", clipAt(3, 6), false, 6, 3, 0, 3},
        {"end across a cut counts output time", clipAt(8, 6), false, 13, 8, 0, 3},
        {"end before its start keeps 0.1 s", clipAt(3, 6), false, 2, 3, 0, 0.1},
    };
    for (const Case& c : cases) {
        Take with = take;
        with.mix->clips = {c.clip};
        const auto trimmed =
            clipOf(newTake(computed({C::Clip{c.clip.id, {ClipChange::Trim{c.starts, c.to}}}}, with)), c.clip.id);
        // Compared with a tolerance, since values such as 8.9 and 0.1 have no exact binary form.
        EXPECT_NEAR(trimmed.start, c.start, 1e-9) << c.name;
        EXPECT_NEAR(trimmed.skipped(), c.skipped, 1e-9) << c.name;
        EXPECT_NEAR(trimmed.heard(), c.heard, 1e-9) << c.name;
    }
}

TEST(SoundsComputing, MutingALaneByAClipsOwnId)
{
    auto lead = clipAt(1, 2);
    lead.level = {0.6, false, std::vector<Mix::Part>{{Uuid::random(), 0, 1, 0.5}}};
    auto follower = clipAt(4, 2);
    // The lead has no track of its own, and the follower points to it. The lead's id therefore
    // names the lane for both clips, while the third clip stays outside.
    follower.track = lead.id;
    const auto other = clipAt(8, 2);
    const Take take = clipTake({lead, follower, other});
    const Take muted = newTake(computed({C::LaneMuted{lead.id, true}}, take));
    EXPECT_TRUE(clipOf(muted, lead.id).level.muted);
    EXPECT_EQ(clipOf(muted, lead.id).level.volume, 0.6);
    EXPECT_EQ(clipOf(muted, lead.id).level.parts, lead.level.parts);
    EXPECT_TRUE(clipOf(muted, follower.id).level.muted);
    EXPECT_FALSE(clipOf(muted, other.id).level.muted);
}

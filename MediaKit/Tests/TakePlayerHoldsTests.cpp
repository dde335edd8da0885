/*
 * Checks which still pictures are held for the transitions of a take, when a changed reel needs a
 * new one, and which source the pixels come from. The planning rules are tested as plain values;
 * the rest drives a TakePlayer over small ffmpeg movies and waits for its holds, which may arrive
 * after build() or apply() has returned. Each player is closed while the rig that owns its clock
 * still lives.
 */
#include "Probe.h"

#include <MediaKit/HeldPictures.h>
#include <MediaKit/ScriptedPlayer.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/VideoReader.h>
#include <TestSupport.h>

#include <AsyncKit/TestClock.h>

#include <gtest/gtest.h>

using namespace MediaKit;

namespace {

RodeDid::Cut cutAt(FoundationKit::Uuid id, double start, double end, std::optional<RodeDid::Transition> transition)
{
    RodeDid::Cut cut;
    cut.id = id;
    cut.start = start;
    cut.end = end;
    cut.transition = transition;
    return cut;
}

RodeDid::Transition transition(RodeDid::Transition::Kind kind = RodeDid::Transition::Kind::dissolve,
                               double duration = 0.5)
{
    RodeDid::Transition t;
    t.kind = kind;
    t.duration = duration;
    return t;
}

} // namespace

TEST(HeldPictures, AReelWantsOnePictureBeforeEveryCutWithATransitionAndAChangeRemakesOnlyWhatMoved)
{
    using Kind = RodeDid::Transition::Kind;
    const auto a = FoundationKit::Uuid::random();
    const auto b = FoundationKit::Uuid::random();
    // Kept if the old picture still serves, made if there was none or it no longer fits, dropped
    // if the new reel wants none for that cut.
    enum class Then { kept, made, dropped };
    struct Case {
        const char* name;
        std::vector<RodeDid::Cut> before, after;
        std::map<FoundationKit::Uuid, Then> then;
        std::map<FoundationKit::Uuid, double> wanted;  // after the change
    };
    // The held time is the cut's start less 0.01 s, so a cut at 3 wants 2.99. The two small moves
    // stand on either side of the tolerance: 2.993 is close enough to 2.99 to keep the picture,
    // 2.995 is not.
    const std::vector<Case> cases{
        {"one piece: nothing", {}, {}, {}, {}},
        {"cuts without transitions: nothing, and held pictures go",
         {cutAt(a, 3, 4, transition())},
         {cutAt(a, 3, 4, std::nullopt), cutAt(b, 6, 7, std::nullopt)},
         {{a, Then::dropped}},
         {}},
        {"a new transition: 0.01 s before the previous piece's end",
         {cutAt(a, 3, 4, std::nullopt)},
         {cutAt(a, 3, 4, transition()), cutAt(b, 6, 7, std::nullopt)},
         {{a, Then::made}},
         {{a, 2.99}}},
        {"a new kind or duration keeps it",
         {cutAt(a, 3, 4, transition())},
         {cutAt(a, 3, 4, transition(Kind::wipe, 1.2))},
         {{a, Then::kept}},
         {{a, 2.99}}},
        {"moved by 0.003 s: kept", {cutAt(a, 3, 4, transition())}, {cutAt(a, 3.003, 4, transition())},
         {{a, Then::kept}}, {{a, 2.993}}},
        {"moved by 0.005 s: made again", {cutAt(a, 3, 4, transition())}, {cutAt(a, 3.005, 4, transition())},
         {{a, Then::made}}, {{a, 2.995}}},
        {"two transitions, one moved",
         {cutAt(a, 3, 4, transition()), cutAt(b, 6, 7, transition())},
         {cutAt(a, 3, 4, transition()), cutAt(b, 6.5, 7, transition())},
         {{a, Then::kept}, {b, Then::made}},
         {{a, 2.99}, {b, 6.49}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto held = HeldPictures::wanted(RodeDid::Reel({0, 10}, c.before));
        const auto wanted = HeldPictures::wanted(RodeDid::Reel({0, 10}, c.after));
        ASSERT_EQ(wanted.size(), c.wanted.size());
        for (const auto& [id, at] : c.wanted) EXPECT_NEAR(wanted.at(id), at, 1e-9);
        // Works the outcome out from the two maps. In the last case a stays at 2.99 and is kept,
        // while b goes from 5.99 to 6.49 and is made. Comparing whole maps also catches an id that
        // should have no outcome.
        std::map<FoundationKit::Uuid, Then> then;
        for (const auto& [id, at] : held)
            if (!wanted.count(id)) then[id] = Then::dropped;
        for (const auto& [id, at] : wanted) {
            const auto old = held.find(id);
            then[id] = old != held.end() && HeldPictures::current(old->second, "", at, "") ? Then::kept : Then::made;
        }
        EXPECT_EQ(then, c.then);
    }
    // The time is equal on both sides, so the source label alone decides: a picture from another
    // source is out of date even at an unchanged time.
    EXPECT_FALSE(HeldPictures::current(2.99, "angle side.mov 2.99", 2.99, "")) << "the angle went: made again";
    EXPECT_FALSE(HeldPictures::current(2.99, "", 2.99, "angle side.mov 2.99")) << "an angle came";
}

namespace {

// A take of 4 s whose movie counts tenths in its pictures, and a blue angle file.
struct HoldRig {
    AsyncKit::TestClock clock;
    RodeDid::Take take;
    std::shared_ptr<TakePlayer> player;

    HoldRig()
    {
        // Static, so ffmpeg runs once per process and the rigs share both files; a test must not
        // change them.
        static const std::filesystem::path folder = [] {
            const auto made = TestSupport::makeTempFolder("holds");
            EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=4", "-c:v",
                                               "libx264", "-g", "40", "-pix_fmt", "yuv420p",
                                               QString::fromStdString((made / "screen.mov").string())}));
            EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=48x48:rate=10:duration=4",
                                               "-c:v", "libx264", "-pix_fmt", "yuv420p",
                                               QString::fromStdString((made / "side.mov").string())}));
            return made;
        }();
        take.folder = folder;
        take.duration = 4;
    }

    TakePlayer& build()
    {
        // Playback is scripted, but the engine members left out keep their defaults, so held
        // pictures are read from the real files. The factory captures this, so the rig must not be
        // moved after building.
        player = TakePlayer::make(take, std::nullopt,
                                  {&clock, [this] { return std::make_shared<ScriptedPlayer>(clock); }});
        return *player;
    }

    // The held picture of the cut once it is taken from the source labelled `of`.
    const TakePlayer::Hold* heldAt(FoundationKit::Uuid id, const std::string& of = "")
    {
        // Asks for the count first because at() throws for an id without a hold, and for the label
        // because a hold from another source may stand there first. After 20 s the result is null,
        // so callers assert on it.
        if (!TestSupport::waitUntil([&] { return player->holds().count(id) > 0 && player->holds().at(id).of == of; },
                                    20000))
            return nullptr;
        return &player->holds().at(id);
    }
};

QImage frameOf(const std::filesystem::path& file, double at)
{
    return VideoReader(file).frame(at)->frame.image();
}

} // namespace

TEST(HeldPictures, ThePlayerHoldsThePictureOfTheMovieOrOfTheAngleShownAtTheHeldTime)
{
    HoldRig rig;
    const auto dissolved = FoundationKit::Uuid::random();
    const auto hard = FoundationKit::Uuid::random();
    rig.take.cuts = std::vector<RodeDid::Cut>{cutAt(dissolved, 1.5, 2, transition()), cutAt(hard, 3, 3.2, std::nullopt)};
    auto& player = rig.build();
    const auto* held = rig.heldAt(dissolved);
    ASSERT_TRUE(held);
    EXPECT_NEAR(held->at, 1.49, 1e-9);
    EXPECT_EQ(held->of, "");
    ASSERT_TRUE(held->image);
    const auto movie = rig.take.folder / "screen.mov";
    EXPECT_EQ(*held->image, frameOf(movie, 1.49)) << "the picture on screen at 1.49 s";
    // At ten pictures a second, 1.49 falls in the picture from 1.4 to 1.5. The one at 1.0 shows
    // another count, which proves that the comparison above can tell pictures apart.
    EXPECT_NE(*held->image, frameOf(movie, 1.0));
    EXPECT_EQ(player.holds().size(), 1u) << "a hard cut holds nothing";
    player.close();

    RodeDid::Angle side;
    side.file = "side.mov";
    side.name = "side";
    side.duration = 4;
    side.spans = {{0, 4, 0}};
    // The piece from 1 to 1.6 covers 1.49, so the angle and not the movie is on screen at the held
    // time.
    side.pieces = {{FoundationKit::Uuid::random(), 1, 1.6}};
    HoldRig angled;
    angled.take.cuts = rig.take.cuts;
    angled.take.angles = std::vector<RodeDid::Angle>{side};
    angled.build();
    // Building takes the reel over before the angles: a picture of the movie may come first, then the angle's.
    held = angled.heldAt(dissolved, "angle side.mov 1.49");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->of, "angle side.mov 1.49");
    const QRgb middle = held->image->pixel(held->image->width() / 2, held->image->height() / 2);
    EXPECT_GT(qBlue(middle), 200);
    EXPECT_LT(qRed(middle), 60);
    angled.player->close();
}

TEST(HeldPictures, ChangesAppliedKeepOrRemakeThePicture)
{
    RodeDid::Angle side;
    side.file = "side.mov";
    side.name = "side";
    side.duration = 4;
    side.spans = {{0, 4, 0}};
    side.pieces = {{FoundationKit::Uuid::random(), 1, 1.6}};
    HoldRig rig;
    const auto id = FoundationKit::Uuid::random();
    rig.take.cuts = std::vector<RodeDid::Cut>{cutAt(id, 1.5, 2, transition())};
    rig.take.angles = std::vector<RodeDid::Angle>{side};
    auto& player = rig.build();
    ASSERT_TRUE(rig.heldAt(id, "angle side.mov 1.49"));

    struct Step {
        const char* name;
        double cutStart;
        RodeDid::Transition::Kind kind;
        bool angle;
        bool remade;
        std::string of;
    };
    using Kind = RodeDid::Transition::Kind;
    // Each step changes the take left by the one before. The last start, 1.508, is 0.005 s past
    // the previous step and 0.008 s past the first, so it is beyond the tolerance measured from
    // either.
    for (const Step& step : {Step{"the angle goes: made again from the movie", 1.5, Kind::dissolve, false, true, ""},
                             Step{"another kind: kept", 1.5, Kind::wipe, false, false, ""},
                             Step{"moved by 0.003 s: kept", 1.503, Kind::wipe, false, false, ""},
                             Step{"moved by 0.005 s: made again", 1.508, Kind::wipe, false, true, ""}}) {
        SCOPED_TRACE(step.name);
        // Pictures are compared by identity, because 1.498 and 1.49 fall in the same tenth of the
        // movie and a remade picture can look the same. Keeping this reference also stops a new
        // image from taking the old one's address.
        const auto before = player.holds().at(id).image;
        RodeDid::Take changed = rig.take;
        changed.cuts = std::vector<RodeDid::Cut>{cutAt(id, step.cutStart, 2, transition(step.kind))};
        if (!step.angle) changed.angles.reset();
        player.apply(changed);
        rig.take = changed;
        // A remake can be waited for; a kept picture is shown only by giving a wrong remake 300 ms
        // to turn up.
        if (step.remade)
            ASSERT_TRUE(TestSupport::waitUntil([&] { return player.holds().at(id).image != before; }, 20000));
        else
            TestSupport::waitUntil([] { return false; }, 300);
        EXPECT_EQ(player.holds().at(id).image != before, step.remade);
        EXPECT_EQ(player.holds().at(id).of, step.of);
        if (step.remade) EXPECT_NEAR(player.holds().at(id).at, step.cutStart - 0.01, 1e-9);
    }
    player.close();
}

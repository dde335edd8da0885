#include "Probe.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/ScriptedPlayer.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/VideoReader.h>
#include <TestSupport.h>

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TestClock.h>
#include <FoundationKit/Log.h>

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <stdexcept>

using namespace MediaKit;
using AsyncKit::TestClock;

namespace {

// Results that come back through the main executor take effect when it is drained, so a check made
// before this call still sees the old state.
void drainPosted() { AsyncKit::MainExecutor::shared().drain(); }

// Start and end bound the part taken out: cutOut(4.2, 6) in a 9.5 s take leaves 0 to 4.2 and 6 to
// 9.5.
RodeDid::Cut cutOut(double start, double end, std::optional<RodeDid::Transition> transition = std::nullopt)
{
    RodeDid::Cut cut;
    cut.start = start;
    cut.end = end;
    cut.transition = transition;
    return cut;
}

// The defaults show up in a bed's key as "dissolve:0.5:true".
RodeDid::Transition dissolve(double duration = 0.5)
{
    RodeDid::Transition transition;
    transition.kind = RodeDid::Transition::Kind::dissolve;
    transition.duration = duration;
    transition.crossfadesAudio = true;
    return transition;
}

// The stand-in bed builder: writes down the key of every take it lays out, on the pool, and fails while told to.
struct Beds {
    // Guards the list and the counter, as builds run on the pool while the test thread looks on.
    std::mutex mutex;
    std::vector<std::string> built;
    // How many of the coming builds shall throw; each failing build takes one off. Set it before
    // the change that starts the build.
    int failing = 0;

    // Returns a copy made under the lock, so the caller can compare it while another build adds to
    // the list.
    std::vector<std::string> keys()
    {
        std::lock_guard lock(mutex);
        return built;
    }
};

// Holds one take, its player and every scripted player made for it. Fill in `take` first, call
// build() once, then edit through change(). The factory and the signal handlers keep a pointer to
// the rig, so it must stay where it is while the player lives.
struct ApplyRig {
    TestClock clock;
    // In order of creation: the movie's player is first, and angle, camera and reel players follow
    // as they are needed. Players that were dropped stay listed, so tests can still inspect them.
    std::vector<std::shared_ptr<ScriptedPlayer>> made;
    // Shared with the builder's lambda, so a build still running on the pool when the rig goes
    // away has a list to write to.
    std::shared_ptr<Beds> beds = std::make_shared<Beds>();
    RodeDid::Take take;
    std::shared_ptr<TakePlayer> player;
    // Counts of pathChanged and cameraChanged since build() connected them; a test may set them
    // back to 0.
    int paths = 0, cameras = 0;

    ApplyRig()
    {
        take.duration = 10;
        take.folder = TestSupport::makeTempFolder("take");
    }

    TakePlayer& build()
    {
        TakePlayer::Engine engine{&clock, [this] {
                                      auto made = std::make_shared<ScriptedPlayer>(clock);
                                      this->made.push_back(made);
                                      return made;
                                  }};
        // The key is noted before a failure is thrown, so `built` counts attempts, not successes.
        engine.makeBed = [beds = beds](const RodeDid::Take& t) {
            std::lock_guard lock(beds->mutex);
            beds->built.push_back(TakePlayer::bedKey(t));
            if (beds->failing > 0) {
                --beds->failing;
                throw std::runtime_error("the movie is unreadable");
            }
            // The bed carries just the reel, which is enough for players that decode nothing.
            TakeBed bed;
            bed.reel = t.reel();
            return bed;
        };
        player = TakePlayer::make(take, std::nullopt, std::move(engine));
        QObject::connect(player.get(), &TakePlayer::pathChanged, [this] { ++paths; });
        QObject::connect(player.get(), &TakePlayer::cameraChanged, [this] { ++cameras; });
        drainPosted();
        // A scripted item does not become ready by itself. It is settled here with the take's
        // length, between two drains: the first runs what making the player posted, the second
        // what readiness set off.
        main().settleItem(EngineItem::Status::ready, take.duration);
        drainPosted();
        return *player;
    }

    ScriptedPlayer& main() { return *made.front(); }
    // Null while there is no reel player, so callers that dereference it need an installed bed
    // first.
    std::shared_ptr<ScriptedPlayer> reel() { return std::dynamic_pointer_cast<ScriptedPlayer>(player->reelPlayer()); }

    // Applies a change of the take.
    template <class Change>
    void change(Change change)
    {
        // Edits the rig's own take, so successive changes add up.
        change(take);
        player->apply(take);
        drainPosted();
    }

    void advance(double seconds) { clock.advance(seconds); }

    // Past the build's wait, and until the pool's work is back (or the wait runs out).
    bool settle(const std::function<bool()>& until)
    {
        // The tests below rely on a build still waiting 0.1 s after its change and being due by
        // 0.15 s; 0.2 s is past that. An `until` that is true at once makes settle() a plain step
        // past the wait.
        advance(0.2);
        return TestSupport::waitUntil(until, 10000);
    }
    // `builds` is the total since the rig was made, not the number still to come. The condition
    // drains on each try because the finished bed is installed by posted work.
    bool bedInstalled(std::size_t builds)
    {
        return settle([&] {
            drainPosted();
            return beds->keys().size() >= builds && player->reelPlayer() && reel()->item();
        });
    }

    // Landing one seek can post work that asks for another, so passes repeat until one lands
    // nothing. The drain stays outside the inner loop because posted work can add players to
    // `made`, which would invalidate the iteration.
    void landAll()
    {
        for (bool landed = true; landed;) {
            landed = false;
            for (auto& p : made)
                if (p->pendingSeeks()) {
                    p->landSeek();
                    landed = true;
                }
            drainPosted();
        }
    }

    // Plays through the installed bed: the reel player sought, shown and started.
    void roll()
    {
        // Needs an installed bed. The order counts: play asks for the reel, its seek lands, and
        // then its media arrives so that it can be shown and started.
        player->play();
        drainPosted();
        landAll();
        reel()->mediaArrives();
        drainPosted();
    }
};

// The number rises when an item is given new envelopes, so comparing it before and after a change
// tells whether that happened.
std::uint64_t gainsVersion(const std::shared_ptr<EngineItem>& item) { return item->gains().second; }

// Keeps the calls that begin with "seek ", in order. The first number after the word is the time
// sought.
std::vector<std::string> seeksOf(const ScriptedPlayer& player)
{
    std::vector<std::string> found;
    for (const auto& call : player.calls())
        if (call.rfind("seek ", 0) == 0) found.push_back(call);
    return found;
}

} // namespace

// MARK: - Keys

TEST(TakePlayerApplyKeys, TheKeyNamesWhatTheBedIsMadeOf)
{
    RodeDid::Take plain;
    plain.duration = 9.5;

    struct Case {
        const char* name;
        std::function<void(RodeDid::Take&)> change;
        std::string key;  // "" none; "same" as the first cut take's; "other" differs from it
    };
    RodeDid::Take cut = plain;
    cut.cuts = std::vector<RodeDid::Cut>{cutOut(4.2, 6, dissolve())};
    // Three parts parted by bars: the kept stretches, the mix clips and the two fades. A stretch
    // carries the transition that leads into it, so the first has nothing after its colon and the
    // second has kind, length and audio crossfade.
    const std::string example = "0.0-4.2: 6.0-9.5:dissolve:0.5:true |  | 0.0-0.0";
    EXPECT_EQ(TakePlayer::bedKey(cut), example);

    // The key gives start 2.0 and duration 3.0, then 0.0, then the fade-in of 0.25: the `from` of
    // 5 does not appear in it.
    RodeDid::Mix::Clip clip;
    clip.file = "tune.m4a";
    clip.start = 2;
    clip.duration = 3;
    clip.from = 5;
    clip.fadeIn = 0.25;
    // An empty key means the take needs no bed and plays from its movie. A fade of 0.01 s is too
    // short to ask for one; 0.02 s is enough.
    const std::vector<Case> uncut{
        {"nothing", [](RodeDid::Take&) {}, ""},
        {"an intro fade of 0.01 s", [](RodeDid::Take& t) { t.introFade = 0.01; }, ""},
        {"an outro fade of 0.01 s", [](RodeDid::Take& t) { t.outroFade = 0.01; }, ""},
        {"absent cuts made empty", [](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{}; }, ""},
        {"an intro fade of 0.02 s", [](RodeDid::Take& t) { t.introFade = 0.02; }, "0.0-9.5: |  | 0.02-0.0"},
        {"an outro fade of 1 s", [](RodeDid::Take& t) { t.outroFade = 1; }, "0.0-9.5: |  | 0.0-1.0"},
        {"a clip, its start past its end", [&](RodeDid::Take& t) { t.mix = RodeDid::Mix{}, t.mix->clips = {clip}; },
         "0.0-9.5: | tune.m4a 2.0 3.0 0.0 0.25 0.0 | 0.0-0.0"},
    };
    for (const auto& c : uncut) {
        SCOPED_TRACE(c.name);
        RodeDid::Take t = plain;
        c.change(t);
        EXPECT_EQ(TakePlayer::bedKey(t), c.key);
    }

    // Changes one field of the transition on a fresh copy, so a different key can come from that
    // field alone. Direction and curve leave the key as it was; kind, duration and audio crossfade
    // alter it.
    const auto transitioned = [&](auto change) {
        RodeDid::Take t = cut;
        change(*t.cuts->front().transition);
        return TakePlayer::bedKey(t);
    };
    using T = RodeDid::Transition;
    EXPECT_EQ(transitioned([](T& t) { t.direction = RodeDid::Transition::Direction::right; }), example);
    EXPECT_EQ(transitioned([](T& t) { t.curve = RodeDid::Transition::Curve::linear; }), example);
    EXPECT_EQ(transitioned([](T& t) { t.kind = RodeDid::Transition::Kind::wipe; }),
              "0.0-4.2: 6.0-9.5:wipe:0.5:true |  | 0.0-0.0");
    EXPECT_EQ(transitioned([](T& t) { t.duration = 0.75; }), "0.0-4.2: 6.0-9.5:dissolve:0.75:true |  | 0.0-0.0");
    EXPECT_EQ(transitioned([](T& t) { t.crossfadesAudio = false; }),
              "0.0-4.2: 6.0-9.5:dissolve:0.5:false |  | 0.0-0.0");

    // Volumes stay out of the key because they reach the items as envelopes, without a new bed.
    RodeDid::Take louder = cut;
    louder.mix = RodeDid::Mix{};
    louder.mix->system.volume = 0.3;
    EXPECT_EQ(TakePlayer::bedKey(louder), example);
}

TEST(TakePlayerApplyKeys, TheEmptyKeyDropsTheBedAndTheReelPlayer)
{
    ApplyRig rig;
    auto& player = rig.build();
    rig.change([](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{cutOut(3, 5)}; });
    ASSERT_TRUE(rig.bedInstalled(1));
    rig.roll();
    ASSERT_TRUE(player.showsReel());
    ASSERT_TRUE(player.playing());
    // Kept here because the player lets go of its reel player below, and the test still has to see
    // it stopped and emptied.
    const auto reel = rig.reel();

    rig.change([](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{}; });
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(player.showsReel());
    EXPECT_EQ(player.reelPlayer(), nullptr);
    EXPECT_EQ(reel->rate(), 0);
    EXPECT_EQ(reel->item(), nullptr);
    rig.settle([] { return true; });
    // The count stays at the one build for the first cut: going back to an empty key starts none.
    EXPECT_EQ(rig.beds->keys().size(), 1u);

    // Played again, the take plays from its movie.
    player.play();
    drainPosted();
    EXPECT_EQ(rig.main().rate(), 1);
}

// `edits` expects new envelopes on the movie's item, `builds` a new bed. An emptied list of cuts
// or a 0.01 s fade does the first without the second; a new name does neither.
TEST(TakePlayerApplyKeys, OnlyChangesOfWhatTheBedIsMadeOfBuildOne)
{
    struct Case {
        const char* name;
        std::function<void(RodeDid::Take&)> change;
        bool edits;
        bool builds;
    };
    const std::vector<Case> cases{
        {"cuts from absent to empty", [](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{}; }, true, false},
        {"an intro fade of 0.01 s", [](RodeDid::Take& t) { t.introFade = 0.01; }, true, false},
        {"an intro fade of 0.02 s", [](RodeDid::Take& t) { t.introFade = 0.02; }, true, true},
        {"a cut", [](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{cutOut(3, 5)}; }, true, true},
        {"the name", [](RodeDid::Take& t) { t.name = "renamed"; }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyRig rig;
        rig.take.sound = RodeDid::Sound{true, false};
        rig.build();
        const auto before = gainsVersion(rig.main().item());
        rig.change(c.change);
        EXPECT_EQ(gainsVersion(rig.main().item()) > before, c.edits);
        // Waits for a reel player just where one is expected; otherwise the condition holds at
        // once and the counts below must still be zero builds and one player.
        rig.settle([&] { return !c.builds || rig.player->reelPlayer(); });
        EXPECT_EQ(rig.beds->keys().size(), c.builds ? 1u : 0u);
        EXPECT_EQ(rig.player->reelPlayer() != nullptr, c.builds);
        EXPECT_EQ(rig.made.size(), c.builds ? 2u : 1u);
    }
}

// MARK: - Builds

TEST(TakePlayerApplyBuilds, OfTwoChangesATenthApartOnlyTheSecondIsBuilt)
{
    ApplyRig rig;
    rig.build();
    rig.change([](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{cutOut(3, 5)}; });
    rig.advance(0.1);
    rig.change([](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{cutOut(3, 6)}; });
    // Now 0.2 s after the first change, whose wait would be over, but only 0.1 s after the second,
    // which is still waiting. An empty list therefore shows that the first was given up.
    rig.advance(0.1);
    EXPECT_TRUE(rig.beds->keys().empty()) << "the first was cancelled while it waited";
    ASSERT_TRUE(rig.bedInstalled(1));
    EXPECT_EQ(rig.beds->keys(), std::vector<std::string>{TakePlayer::bedKey(rig.take)});

    // A cut made and taken back before the wait ends builds nothing and makes no reel player.
    ApplyRig again;
    again.build();
    again.change([](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{cutOut(3, 5)}; });
    again.advance(0.05);
    again.change([](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{}; });
    // Past the wait of both changes, so a build left over from the cut would have been started by
    // now.
    again.settle([] { return true; });
    EXPECT_TRUE(again.beds->keys().empty());
    EXPECT_EQ(again.made.size(), 1u);
}

TEST(TakePlayerApplyBuilds, AChangeKeepingTheWantedKeyLetsItsBuildRun)
{
    ApplyRig rig;
    rig.build();
    rig.change([](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{cutOut(3, 5)}; });
    rig.advance(0.1);
    // A volume leaves the key alone, so the wait begun 0.1 s ago goes on. Had it started again,
    // only 0.06 s would have passed at the check below.
    rig.change([](RodeDid::Take& t) { t.mix = RodeDid::Mix{}, t.mix->microphone.volume = 0.5; });
    rig.advance(0.06);  // 0.16 s after the first change: its wait is over
    ASSERT_TRUE(TestSupport::waitUntil([&] { drainPosted(); return rig.player->reelPlayer() != nullptr; }, 10000));
    // Steps past a further wait to show that the volume change did not queue a second build.
    rig.settle([] { return true; });
    EXPECT_EQ(rig.beds->keys().size(), 1u);
}

// A change that keeps the key leaves the reel rolling. A new key pauses it, yet the reel player
// stays in place until the next bed is there, unlike with an empty key, which drops it.
TEST(TakePlayerApplyBuilds, RollingPausesOnlyWhenTheKeyChanges)
{
    struct Case {
        const char* name;
        std::function<void(RodeDid::Take&)> change;
        bool pauses;
    };
    const std::vector<Case> cases{
        {"a volume", [](RodeDid::Take& t) { t.mix = RodeDid::Mix{}, t.mix->system.volume = 0.2; }, false},
        {"a transition's direction",
         [](RodeDid::Take& t) { t.cuts->front().transition->direction = RodeDid::Transition::Direction::up; }, false},
        {"the zoom", [](RodeDid::Take& t) { t.zoom = RodeDid::ZoomStyle{}, t.zoom->isOn = false; }, false},
        {"a transition's kind",
         [](RodeDid::Take& t) { t.cuts->front().transition->kind = RodeDid::Transition::Kind::fade; }, true},
        {"a moved cut", [](RodeDid::Take& t) { t.cuts->front().end = 6; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyRig rig;
        auto& player = rig.build();
        rig.change([](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{cutOut(3, 5, dissolve())}; });
        ASSERT_TRUE(rig.bedInstalled(1));
        rig.roll();
        ASSERT_TRUE(player.showsReel());
        rig.change(c.change);
        EXPECT_EQ(player.playing(), !c.pauses);
        EXPECT_EQ(rig.reel()->rate(), c.pauses ? 0 : 1);
        // The first bed counts too, so a changed key makes two builds and an unchanged one stays
        // at one.
        rig.settle([&] { return rig.beds->keys().size() == (c.pauses ? 2u : 1u); });
        EXPECT_EQ(rig.beds->keys().size(), c.pauses ? 2u : 1u);
    }
}

TEST(TakePlayerApplyBuilds, AfterAFailedBuildPlayBuildsAgainAndRollsOrStaysPaused)
{
    struct Case {
        const char* name;
        int failures;
        bool rolls;
    };
    // One failure spoils just the build started by the change; two also spoil the one that play
    // starts.
    for (const Case& c : {Case{"the second build works", 1, true}, Case{"it fails again", 2, false}}) {
        SCOPED_TRACE(c.name);
        // Has to exist before the failing build starts, or its message would be missed.
        FoundationKit::LogCapture log;
        ApplyRig rig;
        auto& player = rig.build();
        rig.beds->failing = c.failures;
        rig.change([](RodeDid::Take& t) { t.cuts = std::vector<RodeDid::Cut>{cutOut(3, 5)}; });
        rig.settle([&] { return log.contains("app.vantrel.Vantrel.player", "could not be put together"); });
        const std::string failed = rig.take.folder.string() + " could not be put together: the movie is unreadable";
        EXPECT_TRUE(log.contains("app.vantrel.Vantrel.player", failed));
        EXPECT_EQ(player.reelPlayer(), nullptr);

        player.scrub(1);
        rig.landAll();
        player.play();
        // The player already counts as playing while the bed is being built, and falls back to
        // paused if that build fails.
        EXPECT_TRUE(player.playing());
        // Built again at once, without the wait; the play task waits for it as for any build.
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                drainPosted();
                // Either ending will do: a reel player was made, or playing was given up after the
                // second failure.
                return rig.beds->keys().size() == 2 && (player.reelPlayer() || !player.playing());
            },
            10000));
        drainPosted();
        if (c.rolls) {
            ASSERT_NE(rig.reel(), nullptr);
            // The reel is sought to where the scrub left the take. Time 1 lies before the cut at
            // 3, so it is the same in the bed.
            EXPECT_EQ(seeksOf(*rig.reel()), std::vector<std::string>{"seek 1 0 0"});
            rig.landAll();
            EXPECT_TRUE(player.showsReel());
            EXPECT_EQ(rig.reel()->rate(), 1);
        } else {
            EXPECT_FALSE(player.playing());
            EXPECT_EQ(player.reelPlayer(), nullptr);
            EXPECT_EQ(rig.main().rate(), 0);
        }
        EXPECT_EQ(rig.beds->keys().size(), 2u);
        const auto lines = log.lines();
        // The message is logged once for each failed build, not again for each attempt to play.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const auto& line) { return line.message.find(failed) != std::string::npos; }),
                  c.failures);
    }
}

// MARK: - Trims and levels

TEST(TakePlayerApplyTrims, TrimmingTheEndSetsTheForwardEndAndBuildsNothing)
{
    struct Case {
        std::optional<double> trimEnd;
        std::optional<double> end;  // none: cleared
    };
    // In the 10 s take, 8.0004 sets the end to 8, while 9.9995 is so close to the end that it
    // clears the forward end, just as no trim does.
    for (const Case& c :
         {Case{7.2, 7.2}, Case{8.0004, 8}, Case{9.9995, std::nullopt}, Case{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.trimEnd.value_or(-1));
        ApplyRig rig;
        auto& player = rig.build();
        // Sets an end first, so that the cases without one show it being cleared and not merely
        // never set.
        rig.change([](RodeDid::Take& t) { t.trimEnd = 5; });
        const auto item = rig.main().item();
        ASSERT_TRUE(item->hasForwardEnd());
        // Forgets the signals of the first trim; from here on none may come.
        rig.paths = rig.cameras = 0;
        rig.change([&](RodeDid::Take& t) { t.trimEnd = c.trimEnd; });
        EXPECT_EQ(item->hasForwardEnd(), c.end.has_value());
        if (c.end) EXPECT_NEAR(item->forwardEnd(), *c.end, 1e-12);
        // kept() reports the trim as given, so it stays at 8.0004 while the item's end is 8.
        EXPECT_EQ(player.kept().upper, c.trimEnd.value_or(10));
        rig.settle([] { return true; });
        drainPosted();
        EXPECT_TRUE(rig.beds->keys().empty());
        EXPECT_EQ(rig.paths, 0);
        EXPECT_EQ(rig.cameras, 0);
    }
}

// Index 0 holds the system sound's envelope and index 1 the microphone's. Halving the microphone
// changes index 1 alone, and the items themselves stay, so playback need not be loaded anew.
TEST(TakePlayerApplyTrims, AVolumeChangeGivesBothItemsNewEnvelopesAndBuildsNothing)
{
    ApplyRig rig;
    rig.take.sound = RodeDid::Sound{};
    rig.take.sound->system = true;
    rig.take.sound->microphone = true;
    rig.take.cuts = std::vector<RodeDid::Cut>{cutOut(3, 5)};
    rig.build();
    ASSERT_TRUE(rig.bedInstalled(1));
    // Kept to compare with the items after the change: the reel must still hold this very one.
    const auto main = rig.main().item(), reel = rig.reel()->item();
    const auto mainBefore = gainsVersion(main), reelBefore = gainsVersion(reel);
    ASSERT_EQ(main->gains().first.size(), 2u);
    EXPECT_EQ(main->gains().first[1](5), 1.0f);

    rig.change([](RodeDid::Take& t) { t.mix = RodeDid::Mix{}, t.mix->microphone.volume = 0.5; });
    EXPECT_GT(gainsVersion(main), mainBefore);
    EXPECT_GT(gainsVersion(reel), reelBefore);
    EXPECT_EQ(rig.reel()->item(), reel);
    ASSERT_EQ(main->gains().first.size(), 2u);
    EXPECT_EQ(main->gains().first[0](5), 1.0f);
    EXPECT_EQ(main->gains().first[1](5), 0.5f);
    rig.settle([] { return true; });
    EXPECT_EQ(rig.beds->keys().size(), 1u);
}

// Smoothing is laid over a path base that already exists, so the new path is there without
// waiting, and neither camera, envelopes nor bed are touched.
TEST(TakePlayerApplyTrims, SmoothingAloneMakesANewPathOnly)
{
    ApplyRig rig;
    auto& player = rig.build();
    const auto before = gainsVersion(rig.main().item());
    rig.change([](RodeDid::Take& t) { t.style.smoothing = 0.9; });
    EXPECT_EQ(rig.paths, 1);
    EXPECT_EQ(rig.cameras, 0);
    EXPECT_EQ(gainsVersion(rig.main().item()), before) << "nothing edited";
    rig.settle([] { return true; });
    drainPosted();
    EXPECT_EQ(rig.paths, 1);
    EXPECT_TRUE(rig.beds->keys().empty());
    (void)player;
}

TEST(TakePlayerApplyTrims, AMovedCutRebuildsThePathsOnceForTheNewestBreaks)
{
    ApplyRig rig;
    RodeDid::CursorTrack track;
    // Ten seconds at 120 samples a second, x rising by 120 a second: the raw x at 4 s is 580.
    for (int i = 0; i <= 1200; ++i) {
        track.t.push_back(i / 120.0);
        track.x.push_back(100 + i);
        track.y.push_back(100);
    }
    // Must be on disk before build(), since the rig hands over only the folder, not the track.
    track.write(rig.take.folder / "cursor.json");
    rig.take.cuts = std::vector<RodeDid::Cut>{cutOut(3, 5)};
    auto& player = rig.build();
    // Asks the player for its path on every call, as the path is replaced during the test.
    const auto x = [&](double t) { return player.path().position(t).x; };
    const double atFour = x(4);

    // Two moves in one turn of the event loop: the first is superseded before it is installed.
    rig.take.cuts->front().end = 6;
    player.apply(rig.take);
    rig.take.cuts->front().end = 7;
    player.apply(rig.take);
    EXPECT_EQ(rig.paths, 0) << "the stage keeps its paths until the new ones are built";
    ASSERT_TRUE(TestSupport::waitUntil([&] { drainPosted(); return rig.paths > 0; }, 10000));
    // Real time for the superseded build to come back; if it were installed, the drain would raise
    // the count to 2.
    QThread::msleep(50);
    drainPosted();
    EXPECT_EQ(rig.paths, 1);
    EXPECT_EQ(rig.cameras, 1);
    EXPECT_EQ(x(4), atFour) << "inside the cut, as before";

    // A smoothing given while the paths are built is laid over the new base.
    rig.take.cuts->front().end = 8;
    player.apply(rig.take);
    rig.take.style.smoothing = 0.2;
    player.apply(rig.take);
    EXPECT_EQ(rig.paths, 2) << "at once, over the base in place";
    ASSERT_TRUE(TestSupport::waitUntil([&] { drainPosted(); return rig.paths == 3; }, 10000));
    // Builds the same path by hand from the track, the newest breaks and the new smoothing. Equal
    // values prove that the late base took up the smoothing given while it was being built.
    const RodeDid::CursorPath::Base base(player.track(), 10, rig.take.reel().cutBreaks(), true, true);
    const RodeDid::CursorPath expected(base, 0.2, true);
    // These times lie just before, on and after the edges of the cut from 3 to 8, where wrong
    // breaks would show.
    for (double t : {2.9, 3.0, 8.0, 8.1, 9.5}) EXPECT_EQ(x(t), expected.position(t).x) << t;

    // Back to the breaks in place while a build runs: it is dropped.
    rig.take.cuts->front().end = 9;
    player.apply(rig.take);
    rig.take.cuts->front().end = 8;
    player.apply(rig.take);
    QThread::msleep(100);
    drainPosted();
    EXPECT_EQ(rig.paths, 3);
}

// MARK: - Angles and camera

namespace {

// A span gives where it starts and ends in the take and the time in the angle's file at its start.
RodeDid::Angle angleOf(std::string file, RodeDid::Angle::Span span)
{
    RodeDid::Angle angle;
    angle.file = std::move(file);
    angle.name = angle.file;
    angle.duration = 20;
    angle.spans = {span};
    return angle;
}

// A single byte is enough: scripted players do not decode, and the file merely has to exist for a
// player to be made.
void touch(const std::filesystem::path& file) { std::ofstream(file).put('\0'); }

} // namespace

TEST(TakePlayerApplyAngles, ARemovedAngleIsPausedAndDroppedAndAnAddedOneSoughtExactlyOrLeft)
{
    ApplyRig rig;
    touch(rig.take.folder / "wide.mov");
    touch(rig.take.folder / "side.mov");
    rig.take.angles = std::vector<RodeDid::Angle>{angleOf("wide.mov", {0, 10, 0})};
    auto& player = rig.build();
    ASSERT_EQ(player.anglePlayers().size(), 1u);
    // The movie's player is first in the list, so the only angle's is second. It is copied because
    // the list grows below.
    auto wide = rig.made[1];
    player.scrub(4);
    rig.advance(0.1);
    rig.landAll();
    // Set rolling so that the rate of 0 checked below shows it was paused when its angle was
    // removed.
    wide->start(1, 4, rig.clock.now());

    struct Case {
        const char* name;
        RodeDid::Angle::Span span;
        std::vector<std::string> seeks;
    };
    // With the take at 4, the span from 2 to 9 starting at 1 gives 4 − 2 + 1 = 3. The span from 6
    // has not begun, so its player gets no seek.
    for (const Case& c : {Case{"shown now", {2, 9, 1}, {"seek 3 0 0"}}, Case{"not yet", {6, 9, 1}, {}}}) {
        SCOPED_TRACE(c.name);
        const std::size_t before = rig.made.size();
        rig.change([&](RodeDid::Take& t) { t.angles = std::vector<RodeDid::Angle>{angleOf("side.mov", c.span)}; });
        EXPECT_EQ(wide->rate(), 0);
        EXPECT_EQ(player.anglePlayers().count("wide.mov"), 0u);
        ASSERT_EQ(rig.made.size(), before + 1);
        auto side = rig.made.back();
        EXPECT_EQ(player.anglePlayers().at("side.mov"), side);
        EXPECT_EQ(seeksOf(*side), c.seeks);
        // Clears the angles so that the next case again adds its angle to none.
        rig.change([](RodeDid::Take& t) { t.angles.reset(); });
        EXPECT_TRUE(player.anglePlayers().empty());
    }

    // A file that is not there gets no player.
    rig.change([](RodeDid::Take& t) { t.angles = std::vector<RodeDid::Angle>{angleOf("gone.mov", {0, 10, 0})}; });
    EXPECT_TRUE(player.anglePlayers().empty());
}

TEST(TakePlayerApplyAngles, ANewCameraFileStartsAtNowLessItsOffsetNeverBelowZero)
{
    struct Case {
        double offset;
        std::string seek;
    };
    // At 4 with an offset of 1.5 the camera file stands at 2.5. With an offset of 6 it would be at
    // −2, which is held at 0.
    for (const Case& c : {Case{1.5, "seek 2.5 0 0"}, Case{6, "seek 0 0 0"}}) {
        SCOPED_TRACE(c.offset);
        ApplyRig rig;
        touch(rig.take.folder / "camera.mov");
        touch(rig.take.folder / "other.mov");
        rig.take.webcam = RodeDid::Webcam{"camera.mov", 0};
        auto& player = rig.build();
        // Keeps the old camera player alive to check that it was stopped when replaced.
        const auto first = player.webcam();
        ASSERT_NE(first, nullptr);
        player.scrub(4);
        rig.advance(0.1);
        rig.landAll();

        rig.change([&](RodeDid::Take& t) { t.webcam = RodeDid::Webcam{"other.mov", c.offset}; });
        ASSERT_NE(player.webcam(), nullptr);
        EXPECT_NE(player.webcam(), first);
        EXPECT_EQ(first->rate(), 0);
        EXPECT_TRUE(player.webcamSpans().empty());
        const auto& made = *rig.made.back();
        EXPECT_EQ(made.item()->path(), rig.take.folder / "other.mov");
        EXPECT_TRUE(made.isMuted());
        EXPECT_EQ(seeksOf(made), std::vector<std::string>{c.seek});

        // A camera file that does not exist leaves the take without a camera player, even though
        // one was there before.
        rig.change([](RodeDid::Take& t) { t.webcam->file = "missing.mov"; });
        EXPECT_EQ(player.webcam(), nullptr);
    }
}

// MARK: - On the real engine

namespace {

constexpr int fps = 30;

// Two seconds at 30 fps, 64 × 64, flat grey frames: frame n is grey 20 + 3n.
std::filesystem::path greyMovie()
{
    // A static local, so the movie is made on first use and reused afterwards.
    static const std::filesystem::path file = [] {
        const auto folder = TestSupport::makeTempFolder("apply");
        const auto raw = folder / "grey.bgra", path = folder / "screen.mov";
        {
            std::ofstream out(raw, std::ios::binary);
            for (int n = 0; n < 2 * fps; ++n) {
                // Every byte of a frame is equal, which makes it grey. The brightest, frame 59, is
                // 20 + 177 = 197 and still fits a byte.
                const std::string frame(64 * 64 * 4, char(20 + 3 * n));
                out.write(frame.data(), std::streamsize(frame.size()));
            }
        }
        EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "rawvideo", "-pix_fmt", "bgra", "-s", "64x64", "-r", "30", "-i",
                                           QString::fromStdString(raw.string()), "-c:v", "libx264", "-pix_fmt",
                                           "yuv420p", "-crf", "4", "-g", "30", QString::fromStdString(path.string())}));
        return path;
    }();
    return file;
}

// Reads the second byte of the middle pixel, at four bytes a pixel, and undoes the grey formula.
// Rounding absorbs coding errors of about one level: 66 gives 15.33 and so still frame 15.
int greyIndex(const Frame& frame)
{
    const uint8_t* p = frame.row(frame.height() / 2) + frame.width() / 2 * 4;
    return int(std::lround((p[1] - 20) / 3.0));
}

} // namespace

// The cut is applied and play is called before any bed exists; playing holds at once, and the reel
// takes over when its bed is built.
TEST(TakePlayerApplyEngine, ACutAppliedToAPausedTakePlaysThroughItsBed)
{
    TestClock clock;
    RodeDid::Take take;
    take.duration = 2;
    take.folder = greyMovie().parent_path();
    std::vector<std::shared_ptr<DecodingPlayer>> made;
    auto player = TakePlayer::make(take, std::nullopt, {&clock, [&] {
                                                            made.push_back(std::make_shared<DecodingPlayer>(clock));
                                                            return made.back();
                                                        }});
    drainPosted();
    player->scrub(0.5);
    take.cuts = std::vector<RodeDid::Cut>{cutOut(1, 1.5)};
    player->apply(take);
    player->play();
    drainPosted();
    EXPECT_TRUE(player->playing());
    EXPECT_EQ(made.size(), 1u) << "no reel player before its bed is there";
    // Carries the clock past the wait, after which the build itself needs real time.
    clock.advance(0.15);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player->showsReel(); }, 20000));
    const auto reel = player->reelPlayer();
    ASSERT_NE(reel, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reel->status() == EnginePlayer::Status::playing; }, 20000));
    EXPECT_EQ(made.front()->rate(), 0) << "the movie's player stays still";

    // Frame by frame on the hand-driven clock: the pictures of 1.0 to 1.5 s never show.
    std::vector<int> shown;
    for (int step = 0; step < 25; ++step) {
        // The clock stands still during the wait below, so the picture due stays the same until
        // the decoder delivers it.
        const double due = reel->currentTime();
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                const auto s = reel->frameAt(clock.now());
                // The shown picture's own span must cover the due time, with a little room for
                // rounding at both ends.
                return s && s->time <= due + 1e-6 && due < s->time + s->duration - 1e-6;
            },
            10000))
            << due;
        shown.push_back(greyIndex(reel->frameAt(clock.now())->frame));
        clock.advance(1.0 / fps);
        drainPosted();
    }
    // From 0.5 s, 15 steps show frames 15 to 29. The cut then skips 30 to 44, and the last 10
    // steps go on from 45, the frame at 1.5 s.
    EXPECT_EQ(shown.front(), 15);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), 29) != shown.end());
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), 45) != shown.end());
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](int n) { return n >= 30 && n < 45; }));
    // The take's time counts the part skipped: 0.5 + 25/30 played + 0.5 cut out is about 1.83 s.
    EXPECT_NEAR(player->now(), 0.5 + 25.0 / fps + 0.5, 1.0 / fps + 1e-6);
    player->close();
}

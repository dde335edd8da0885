#include "AnglesTestSupport.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/LineUpAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Angles/AnglesReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace AnglesTests;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Angles = AnglesReducer;
using Drag = AnglePieceDragReducer;

namespace angles_reducer_tests {

// The recording each state is made for. Expected changes carry this id, so a change sent under a
// piece's or clip's id would fail the comparison.
const Uuid anglesRecordingId{{0x41, 0x4E}};
const Uuid shownPiece = anglesId(7);

// One change the edit engine was asked for.
struct AnglesAsked {
    RecordingChange change;
    Uuid id;
    EditStep step;
    // Compares change, id and step together, so comparing two vectors of these also checks the
    // order and number of the requests.
    bool operator==(const AnglesAsked&) const = default;
};

// Two angles, the second hidden; neither shown anywhere.
AnglesPart anglesTwo()
{
    AngleLane hidden = angleLane("b.mov", "B");
    hidden.isHidden = true;
    // Lane order matters to the tests: a.mov comes first and answers to number key 2, b.mov to 3.
    // The one piece begins at 2 s, inside the 1...9 s that angleLane covers.
    return AnglesPartMapper().map(anglesRecording({angleLane("a.mov", "A", {{shownPiece, 2, 4}}), hidden}));
}

// Lets a test pass the bare view action; the conversion to the reducer's Action happens on return.
// The next helpers do the same for internal actions and delegates.
Angles::Action anglesView(Angles::View action)
{
    return action;
}
Angles::Action anglesInternal(Angles::Internal action)
{
    return action;
}
// An empty piece is still a message: it says a show went through without placing an angle piece.
Angles::Action anglesShown(std::optional<Uuid> piece)
{
    return Angles::Delegate{Angles::AngleShown{piece}};
}
// What the parent sends its drag child after the tracks were built anew. The state must already
// have a frame, since dereferencing an empty one is undefined.
Angles::Action anglesDragLaid(const Angles::State& state)
{
    return Drag::Action{Drag::Internal{Drag::Laid{state.part.fps, *state.frame, state.tracks.tracks}}};
}

// The models the reducer keeps, rebuilt from the state's inputs.
void anglesRelaid(Angles::State& state)
{
    // The open sheet feeds the names and the options but not the tracks, which is why opening or
    // closing it sends nothing to the drag child.
    state.names = AngleNameViewModelMapper().map({state.part, state.optionsShown});
    state.options = AngleOptionsViewModelMapper().map({state.part, state.optionsShown, state.anglingHere});
    // Without a frame the tracks keep their old value, matching a state that has not been laid out
    // yet.
    if (state.frame)
        state.tracks = AngleTrackViewModelMapper().map({state.part, *state.frame, state.strips, state.anglingHere});
}

// A state as it stands once both parent and child have been laid out, so a test can start there
// without sending Laid first.
Angles::State anglesLaid(AnglesPart part = anglesTwo())
{
    Angles::State state = Angles::State::make(anglesRecordingId);
    state.part = std::move(part);
    state.frame = anglesFrame();
    // Has to run after part and frame are set and before the child's tracks are copied, or the
    // child would start with empty tracks and differ from its parent.
    anglesRelaid(state);
    state.drag.fps = state.part.fps;
    state.drag.frame = state.frame;
    state.drag.tracks = state.tracks.tracks;
    return state;
}

struct AnglesReducerTest : testing::Test {
    std::vector<AnglesAsked> asked;
    // Replies handed out front first, one per change. Once it is empty, changes are answered with
    // a plain done().
    std::deque<ChangeOutcome> answers;
    std::vector<std::pair<std::string, Uuid>> linedUp;
    int refusals = 0;
    // While playing, the player is ahead of what it last reported.
    PlayheadMoment moment{4.0, 4.25};

    std::unique_ptr<TestStore<Angles>> makeStore(Angles::State state = anglesLaid())
    {
        return std::make_unique<TestStore<Angles>>(std::move(state), Angles{}, [this](DependencyValues& values) {
            values.set(ChangeRecordingUseCase{
                [this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    // Written down before the answer is picked, so refused changes show up in the
                    // list as well.
                    asked.push_back({std::move(change), id, step});
                    ChangeOutcome answer = ChangeOutcome::done();
                    if (!answers.empty()) {
                        // Copied out before the pop, because pop_front destroys the element that
                        // front() refers to.
                        answer = answers.front();
                        answers.pop_front();
                    }
                    co_return answer;
                }});
            values.set(GetPlayheadUseCase{[this]() -> AsyncKit::Task<PlayheadMoment> { co_return moment; }});
            // Seeks finish at once and leave no trace; nothing in these tests looks at them.
            values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
            values.set(LineUpAngleUseCase{[this](std::string file, Uuid id) -> AsyncKit::Task<void> {
                linedUp.emplace_back(std::move(file), id);
                co_return;
            }});
            values.set(SignalRefusalUseCase{[this]() -> AsyncKit::Task<void> {
                ++refusals;
                co_return;
            }});
        });
    }

    static AnglesAsked single(RecordingChange change) { return {std::move(change), anglesRecordingId, EditStep::single()}; }
    // An empty file stands for the recording itself rather than an angle; `at` is the moment the
    // show starts from.
    static RecordingChange showing(std::optional<std::string> file, double at)
    {
        return {RecordingChange::ShowAngle{std::move(file), at}};
    }
};

} // namespace angles_reducer_tests

using namespace angles_reducer_tests;

// 1 is the recording, 2 and up the angles in lane order (hidden ones too); other numbers, or no angles, nothing.
TEST_F(AnglesReducerTest, NumberKeysShowTheRecordingOrAnAngleFromThePlayheadOn)
{
    const struct {
        int number;
        // Two layers: an empty outer value means no change may be asked for, while a filled outer
        // value with an empty inner one means the recording is shown. Key 1 is the second kind,
        // key 4 the first.
        std::optional<std::optional<std::string>> shows;
    } cases[] = {
        {1, std::optional<std::string>()}, {2, "a.mov"}, {3, "b.mov"}, {4, std::nullopt}, {0, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        // The fixture lives through the whole loop, so the requests of the row before must go
        // first.
        asked.clear();
        {
            auto store = makeStore();
            store->send(anglesView(Angles::NumberPressed{c.number}));
            if (c.shows) {
                store->receive(anglesInternal(Angles::Shown{ChangeOutcome::done()}));
                // The default answer places nothing, so the show is reported without a piece, for
                // an angle as well as for the recording.
                store->receive(anglesShown(std::nullopt));
            }
        }
        // The player's position at the press, not the last one it reported.
        if (c.shows) EXPECT_EQ(asked, std::vector<AnglesAsked>{single(showing(*c.shows, 4.25))}) << c.number;
        else EXPECT_TRUE(asked.empty()) << c.number;
    }
    asked.clear();
    {
        // Key 1 asks for the recording in the table above; with an empty part the same key does
        // nothing.
        auto store = makeStore(anglesLaid(AnglesPart::empty()));
        store->send(anglesView(Angles::NumberPressed{1}));
    }
    EXPECT_TRUE(asked.empty());
}

// A lit eye means its source is on screen. Tapping a lit angle goes back to the recording, tapping
// an unlit source shows it, and the recording's own lit eye has nothing to go back to.
TEST_F(AnglesReducerTest, EyesShowTheirSourceOrGoBackToTheRecording)
{
    const struct {
        std::optional<std::string> file;
        bool isLit;
        std::optional<std::optional<std::string>> shows;
    } cases[] = {
        {std::nullopt, true, std::nullopt},
        {std::nullopt, false, std::optional<std::string>()},
        {"a.mov", true, std::optional<std::string>()},
        {"a.mov", false, "a.mov"},
    };
    for (const auto& c : cases) {
        asked.clear();
        {
            auto store = makeStore();
            store->send(anglesView(Angles::EyeTapped{c.file, c.isLit}));
            if (c.shows) {
                store->receive(anglesInternal(Angles::Shown{ChangeOutcome::done()}));
                store->receive(anglesShown(std::nullopt));
            }
        }
        if (c.shows) EXPECT_EQ(asked, std::vector<AnglesAsked>{single(showing(*c.shows, 4.25))});
        else EXPECT_TRUE(asked.empty());
    }
}

TEST_F(AnglesReducerTest, AShowReportsThePlacedPieceOrSoundsTheRefusal)
{
    const Uuid clip = anglesId(9);
    const struct {
        const char* name;
        ChangeOutcome outcome;
        // Empty outside means the show was refused and no report follows; empty inside means it
        // was reported without an angle piece. A placed clip falls in the second group, since its
        // id is not an angle piece's.
        std::optional<std::optional<Uuid>> reported;
        // Only nothingThere is sounded. The noCut and told refusals stay silent, so their rows
        // expect 0.
        int refusals;
    } cases[] = {
        {"an angle piece", ChangeOutcome::done(Placed{Placed::AnglePiece{shownPiece}}, 3.0), std::optional<Uuid>(shownPiece), 0},
        {"nothing placed", ChangeOutcome::done(std::nullopt, 3.0), std::optional<Uuid>(), 0},
        {"a clip", ChangeOutcome::done(Placed{Placed::Clip{clip}}), std::optional<Uuid>(), 0},
        {"already showing", ChangeOutcome::refused(ChangeRefusal::nothingThere), std::nullopt, 1},
        {"no cut", ChangeOutcome::refused(ChangeRefusal::noCut), std::nullopt, 0},
        {"told", ChangeOutcome::refused(ChangeRefusal::told), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        refusals = 0;
        answers = {c.outcome};
        {
            auto store = makeStore();
            store->send(anglesView(Angles::NumberPressed{2}));
            // The outcome reaches the reducer unchanged, and the report or the refusal is worked
            // out from it afterwards.
            store->receive(anglesInternal(Angles::Shown{c.outcome}));
            if (c.reported) store->receive(anglesShown(*c.reported));
        }
        EXPECT_EQ(refusals, c.refusals) << c.name;
    }
}

TEST_F(AnglesReducerTest, HidingTakingAwayAndStartingOverAreOneOffChanges)
{
    const Angles::State laid = anglesLaid();
    // Used up in the order of the four requests below: hide b.mov, hide gone.mov, take a.mov away,
    // start over.
    answers = {ChangeOutcome::done(), ChangeOutcome::refused(ChangeRefusal::nothingThere),
               ChangeOutcome::refused(ChangeRefusal::told), ChangeOutcome::done()};
    {
        auto store = makeStore(laid);
        // The tap only asks. No state change is expected here or on the answer, so the lane's
        // hidden flag is not flipped ahead of the engine.
        store->send(anglesView(Angles::ToggleHiddenTapped{"b.mov"}));
        store->receive(anglesInternal(Angles::Answered{ChangeOutcome::done()}));
        store->send(anglesView(Angles::ToggleHiddenTapped{"gone.mov"}));
        store->receive(anglesInternal(Angles::Answered{ChangeOutcome::refused(ChangeRefusal::nothingThere)}));
        // The sheet of a.mov is open; taking an angle away or starting over closes it.
        store->send(anglesView(Angles::SettingsTapped{"a.mov"}), [](Angles::State& s) {
            s.optionsShown = "a.mov";
            anglesRelaid(s);
        });
        // The sheet closes on the tap itself, before any answer. The refusal that follows does not
        // open it again.
        store->send(anglesView(Angles::TakeAwayTapped{"a.mov"}), [](Angles::State& s) {
            s.optionsShown.reset();
            anglesRelaid(s);
        });
        store->receive(anglesInternal(Angles::Answered{ChangeOutcome::refused(ChangeRefusal::told)}));
        store->send(anglesView(Angles::SettingsTapped{"b.mov"}), [](Angles::State& s) {
            s.optionsShown = "b.mov";
            anglesRelaid(s);
        });
        store->send(anglesView(Angles::StartOverTapped{}), [](Angles::State& s) {
            s.optionsShown.reset();
            anglesRelaid(s);
        });
        store->receive(anglesInternal(Angles::Answered{ChangeOutcome::done()}));
    }
    EXPECT_EQ(asked, (std::vector<AnglesAsked>{single({RecordingChange::ToggleAngleHidden{"b.mov"}}),
                                               single({RecordingChange::ToggleAngleHidden{"gone.mov"}}),
                                               single({RecordingChange::RemoveAngle{"a.mov"}}),
                                               single({RecordingChange::ClearAnglePieces{}})}));
    // Two of the four answers are refusals, but the told one makes no sound, which leaves the one
    // for gone.mov.
    EXPECT_EQ(refusals, 1);
}

// The settings button works as a toggle per angle: another angle's button moves the sheet over,
// the same angle's button closes it.
TEST_F(AnglesReducerTest, TheSheetOpensMovesAndClosesByItsButtons)
{
    auto store = makeStore();
    store->send(anglesView(Angles::SettingsTapped{"a.mov"}), [](Angles::State& s) {
        s.optionsShown = "a.mov";
        anglesRelaid(s);
    });
    // Opening the sheet is a pure state change, with no request and no message to the child.
    EXPECT_TRUE(store->pending().empty());
    store->send(anglesView(Angles::SettingsTapped{"b.mov"}), [](Angles::State& s) {
        s.optionsShown = "b.mov";
        anglesRelaid(s);
    });
    // Lining up again keeps the sheet open, also while other angle work runs.
    store->send(anglesView(Angles::LineUpTapped{"b.mov"}));
    store->send(anglesInternal(Angles::Working{AngleWorkViewModel{"b.mov", false, 0}}), [](Angles::State& s) {
        s.anglingHere = AngleWorkViewModel{"b.mov", false, 0};
        anglesRelaid(s);
    });
    // The tracks do not change with the work: the child is laid with the same ones.
    store->receive(anglesDragLaid(anglesLaid()));
    // Sent while the state says b.mov is being worked on, and the request must still go out; it is
    // the second entry in linedUp.
    store->send(anglesView(Angles::LineUpTapped{"b.mov"}));
    store->send(anglesView(Angles::SettingsTapped{"b.mov"}), [](Angles::State& s) {
        s.optionsShown.reset();
        anglesRelaid(s);
    });
    store->send(anglesView(Angles::SettingsTapped{"a.mov"}), [](Angles::State& s) {
        s.optionsShown = "a.mov";
        anglesRelaid(s);
    });
    store->send(anglesView(Angles::OptionsDismissed{}), [](Angles::State& s) {
        s.optionsShown.reset();
        anglesRelaid(s);
    });
    // The store is still alive when linedUp is read, unlike in the tests that scope it, so the
    // line-ups have to be finished first.
    store->finish();
    EXPECT_EQ(linedUp, (std::vector<std::pair<std::string, Uuid>>{{"b.mov", anglesRecordingId}, {"b.mov", anglesRecordingId}}));
    EXPECT_TRUE(asked.empty());
}

// Before the first lay-out the names and sheet follow, the tracks stay empty and the child hears nothing.
TEST_F(AnglesReducerTest, InputsBeforeTheFirstLayOutBuildNoTracks)
{
    const Picture picture = anglesPicture(16, 9);
    const std::map<std::string, std::vector<StillViewModel>> strips{{"a.mov", {{0, 1, picture}}}};
    const AngleWorkViewModel work{"c.mov", true, 40};
    auto store = makeStore(Angles::State::make(anglesRecordingId));
    store->send(anglesInternal(Angles::Pictured{strips}), [&](Angles::State& s) { s.strips = strips; });
    // Only the input itself is expected to differ: there is no part, no frame and no open sheet
    // for the work to show in.
    store->send(anglesInternal(Angles::Working{work}), [&](Angles::State& s) { s.anglingHere = work; });
    EXPECT_EQ(store->state().tracks, AngleTracksViewModel::empty());

    // The first lay-out builds them all and lays the child out with the tracks just made.
    const AnglesPart part = anglesTwo();
    const TrackFrame frame = anglesFrame(EditorSelection::angle(shownPiece));
    // Starting from the store's own state keeps the strips and the work that came in early, so
    // this also checks that the first lay-out uses them.
    Angles::State expected = store->state();
    expected.part = part;
    expected.frame = frame;
    anglesRelaid(expected);
    // The child's part of the state is still the old one here; it catches up only when it receives
    // its own Laid below.
    store->send(anglesInternal(Angles::Laid{part, frame}), [&](Angles::State& s) { s = expected; });
    EXPECT_EQ(store->state().tracks.addingNote, "Bringing c.mov in 40%");
    EXPECT_TRUE(store->state().tracks.tracks[0].pieces[0].isPicked);
    store->receive(anglesDragLaid(expected), [&](Angles::State& s) {
        s.drag.fps = 30;
        s.drag.frame = frame;
        s.drag.tracks = expected.tracks.tracks;
    });
}

TEST_F(AnglesReducerTest, TheChildsPickReachesTheParentAtOnce)
{
    auto store = makeStore();
    // The piece begins at 2 s, which is x = 14 + 60 * 2 = 134; 30 points further in is 2.5 s, well
    // inside its body.
    const double x = 134 + 30;
    // Both positions are the same, so the pointer has not travelled yet, and the pick must already
    // come out as a press.
    store->send(Drag::Action{Drag::View{Drag::PieceBodyDragged{shownPiece, x, x}}});
    store->receive(Drag::Action{Drag::Delegate{Drag::Picked{{EditorSelection::angle(shownPiece), PickWay::pressed}}}});
    // The parent passes the pick on as its own delegate with the same selection and way, right
    // after the child's.
    store->receive(Angles::Delegate{Angles::Picked{{EditorSelection::angle(shownPiece), PickWay::pressed}}});
}

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/Domain/UseCase/KeepLookPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Looks/LooksPartMapper.h>
#include <EditorFeature/UI/Looks/LooksReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Looks = LooksReducer;

namespace looks_reducer_tests {

// Stands in the state of each store made here and is expected back in each noted change, so a
// change sent for another recording would not compare equal.
const Uuid looksRecording{{0x10, 0x20}};

// The id the incrementing generator hands out on its call number n, counted from 0: the count sits
// in the last byte. It holds a single byte, so n must stay below 256.
Uuid gesture(int n)
{
    Uuid id;
    id.bytes[15] = std::uint8_t(n);
    return id;
}

// This and the next two wrap one section's change in the matching alternative of RecordingChange,
// so that the expectations below name the section's change alone.
RecordingChange cursorChange(CursorChange change)
{
    return {RecordingChange::Cursor{std::move(change)}};
}
RecordingChange backdropChange(BackdropChange change)
{
    return {RecordingChange::Backdrop{std::move(change)}};
}
RecordingChange cameraChange(CameraChange change)
{
    return {RecordingChange::Camera{std::move(change)}};
}

Looks::Action view(Looks::View action)
{
    return action;
}
// The way a use case's outcome comes back into the reducer; tests either receive it after a change
// or send it themselves to try an outcome.
Looks::Action answered(ChangeOutcome outcome)
{
    return Looks::Internal{Looks::Answered{std::move(outcome)}};
}
const Looks::Action done = answered(ChangeOutcome::done());

// A part showing the pointer visible, shrinking, hiding and without a trail; the backdrop off; the camera off
// and mirrored; pictures kept as asked.
LooksPart partWith(bool cursorPicture, bool groundPicture)
{
    // The mapped sample fills the many fields no test cares about. Those a switch reads are then
    // set by hand, because the expected change is the opposite of what is shown and must not hang
    // on the sample.
    LooksPart part = LooksPartMapper{}.map(EditedRecording::preview());
    part.cursor.isVisible = true;
    part.cursor.shrinksOnPress = true;
    part.cursor.hidesWhenIdle = true;
    part.cursor.trail = false;
    part.backdrop.isOn = false;
    part.camera.isOn = false;
    part.camera.isMirrored = true;
    part.cursorHasPicture = cursorPicture;
    part.groundHasPicture = groundPicture;
    return part;
}

// One call of the change use case with all its arguments. Equality covers the id and the step too,
// so comparing lists checks order, count and grouping at once.
struct Asked {
    RecordingChange change;
    Uuid id;
    EditStep step;
    bool operator==(const Asked&) const = default;
};

// Stand-ins of the four use cases, noting every call. A panel answers after its delay on the test clock.
struct LooksReducerTest : testing::Test {
    // With `after` at 0 the panel answers without touching the clock; an empty `file` is a
    // cancelled panel.
    struct Panel {
        double after = 0;
        std::optional<std::filesystem::path> file;
    };
    AsyncKit::TestClock* clock = nullptr;
    std::vector<Asked> asked;
    ChangeOutcome changeAnswer = ChangeOutcome::done();
    std::vector<PickedFileKind> panels;
    // Used up from the front, one for each panel in the order they open, whichever section opened
    // it.
    std::deque<Panel> panelAnswers;
    std::vector<std::pair<std::filesystem::path, LookPictureKind>> keeps;
    bool keepFails = false;
    int refusals = 0;

    std::unique_ptr<TestStore<Looks>> makeStore(LooksPart part = partWith(false, false))
    {
        auto store = std::make_unique<TestStore<Looks>>(
            Looks::State{.id = looksRecording, .part = std::move(part)}, Looks{}, [this](DependencyValues& values) {
                // Makes gesture ids predictable, so that a drag can be compared with gesture(0),
                // gesture(1) and so on.
                values.set(StoreKit::UuidGenerator::incrementing());
                values.set(ChangeRecordingUseCase{[this](RecordingChange change, Uuid id,
                                                         EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    // Noted before answering, so a change that is then refused still appears in
                    // the list.
                    asked.push_back({std::move(change), id, step});
                    co_return changeAnswer;
                }});
                values.set(ChooseFileUseCase{
                    [this](PickedFileKind kind) -> AsyncKit::Task<std::optional<std::filesystem::path>> {
                        panels.push_back(kind);
                        // With no answer queued the panel counts as cancelled at once. The answer
                        // is taken off the queue before the sleep, so a second panel opened while
                        // this one waits gets the next answer and not the same one.
                        Panel answer = panelAnswers.empty() ? Panel{} : panelAnswers.front();
                        if (!panelAnswers.empty()) panelAnswers.pop_front();
                        // Skipping a sleep of 0 lets tests without delays run through without
                        // advancing the clock.
                        if (answer.after > 0) co_await clock->sleep(answer.after);
                        co_return answer.file;
                    }});
                values.set(KeepLookPictureUseCase{
                    [this](std::filesystem::path file,
                           LookPictureKind kind) -> AsyncKit::Task<std::optional<std::string>> {
                        // Noted before the failure is decided, so a copy that could not be made
                        // still counts as one attempt.
                        keeps.emplace_back(file, kind);
                        if (keepFails) co_return std::nullopt;
                        // Only the file name survives: /home/me/Pictures/a.png becomes
                        // /kept/a.png. A change that carried the chosen path instead of the kept
                        // one would therefore be noticed.
                        co_return "/kept/" + file.filename().string();
                    }});
                values.set(SignalRefusalUseCase{[this]() -> AsyncKit::Task<void> {
                    ++refusals;
                    co_return;
                }});
            });
        clock = &store->clock();
        return store;
    }

    // The call expected from a control that is no drag: this recording, and a step of its own.
    static Asked single(RecordingChange change) { return {std::move(change), looksRecording, EditStep::single()}; }
};

} // namespace looks_reducer_tests

using namespace looks_reducer_tests;

// Every control of the sections that needs no road of its own: one change, a single step, state untouched.
TEST_F(LooksReducerTest, EachControlSendsItsOneChangeAsASingleStep)
{
    struct Row {
        const char* name;
        Looks::View action;
        RecordingChange change;
        LooksPart part = partWith(false, false);
    };
    using CC = CursorChange;
    using BC = BackdropChange;
    using KC = CameraChange;
    // The motion presets send no preset but a plain smoothing number, such as 0.35 for snappy.
    // Switches send the opposite of what partWith shows: visible is true and gives Visible{false},
    // the trail is false and gives Trail{true}. The size 9 passes unheld. The two picture rows
    // name a part with a kept picture; without one they would open the panel instead.
    const std::vector<Row> rows{
        {"pointer preset", Looks::CursorPresetChosen{CursorPreset::focus}, cursorChange({CC::Preset{CursorPreset::focus}})},
        {"motion off", Looks::CursorMotionPresetChosen{CursorMotionPreset::off}, cursorChange({CC::Smoothing{0.0}})},
        {"motion snappy", Looks::CursorMotionPresetChosen{CursorMotionPreset::snappy}, cursorChange({CC::Smoothing{0.35}})},
        {"motion smooth", Looks::CursorMotionPresetChosen{CursorMotionPreset::smooth}, cursorChange({CC::Smoothing{0.55}})},
        {"motion cinematic", Looks::CursorMotionPresetChosen{CursorMotionPreset::cinematic},
         cursorChange({CC::Smoothing{0.85}})},
        {"pointer shape", Looks::CursorShapeChosen{CursorShape::ring}, cursorChange({CC::Shape{CursorShape::ring}})},
        {"pointer picture shape, a picture kept", Looks::CursorShapeChosen{CursorShape::image},
         cursorChange({CC::Shape{CursorShape::image}}), partWith(true, false)},
        {"anchor", Looks::CursorAnchorChosen{true}, cursorChange({CC::PictureCentred{true}})},
        {"pointer size, out of the slider's range", Looks::CursorSizeChanged{9}, cursorChange({CC::Size{9}})},
        {"tint", Looks::CursorTintChosen{CursorTint::amber}, cursorChange({CC::Tint{CursorTint::amber}})},
        {"smoothing", Looks::CursorSmoothingChanged{0.3}, cursorChange({CC::Smoothing{0.3}})},
        {"click", Looks::CursorClickChosen{ClickEffect::none}, cursorChange({CC::Click{ClickEffect::none}})},
        {"visible switch", Looks::CursorSwitchTapped{Looks::CursorSwitch::visible}, cursorChange({CC::Visible{false}})},
        {"shrinks switch", Looks::CursorSwitchTapped{Looks::CursorSwitch::shrinks},
         cursorChange({CC::ShrinksOnPress{false}})},
        {"hides switch", Looks::CursorSwitchTapped{Looks::CursorSwitch::hides}, cursorChange({CC::HidesWhenIdle{false}})},
        {"trail switch", Looks::CursorSwitchTapped{Looks::CursorSwitch::trail}, cursorChange({CC::Trail{true}})},
        {"pointer reset", Looks::ResetCursorTapped{}, cursorChange({CC::Reset{}})},
        {"backdrop preset", Looks::BackdropPresetChosen{BackdropPreset::vertical},
         backdropChange({BC::Preset{BackdropPreset::vertical}})},
        {"ground", Looks::GroundChosen{BackdropGround::amber}, backdropChange({BC::Ground{BackdropGround::amber}})},
        {"picture ground, a picture kept", Looks::GroundChosen{BackdropGround::image},
         backdropChange({BC::Ground{BackdropGround::image}}), partWith(false, true)},
        {"margin", Looks::MarginChanged{0.1}, backdropChange({BC::Margin{0.1}})},
        {"rounding", Looks::RoundingChanged{0.05}, backdropChange({BC::Rounding{0.05}})},
        {"shadow", Looks::ShadowChanged{0.2}, backdropChange({BC::Shadow{0.2}})},
        {"canvas shape", Looks::BackdropShapeChosen{BackdropShape::square},
         backdropChange({BC::Shape{BackdropShape::square}})},
        {"backdrop switch", Looks::BackdropSwitchTapped{}, backdropChange({BC::On{true}})},
        {"backdrop reset", Looks::ResetBackdropTapped{}, backdropChange({BC::Reset{}})},
        {"camera shape", Looks::CameraShapeChosen{CameraShape::portrait}, cameraChange({KC::Shape{CameraShape::portrait}})},
        {"camera size", Looks::CameraSizeChanged{0.3}, cameraChange({KC::Size{0.3}})},
        {"corner", Looks::CornerTapped{1, 0}, cameraChange({KC::Place{1, 0}})},
        {"camera switch", Looks::CameraSwitchTapped{}, cameraChange({KC::Shown{true}})},
        {"mirror", Looks::MirrorTapped{}, cameraChange({KC::Mirrored{false}})},
        {"camera reset", Looks::ResetCameraTapped{}, cameraChange({KC::Reset{}})},
        {"camera removed", Looks::RemoveCameraTapped{}, cameraChange({KC::RemoveWebcam{}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fixture lives through all rows, so the previous row's call has to go. The panels
        // list is left to grow, as no row may open one.
        asked.clear();
        {
            auto store = makeStore(row.part);
            store->send(view(row.action));
            store->receive(done);
        }
        EXPECT_EQ(asked, std::vector<Asked>{single(row.change)});
        EXPECT_TRUE(panels.empty());
    }

    // The shown value decides, not the recording: the other way round, the switches send the other value.
    auto flipped = partWith(false, false);
    // Each of these is the reverse of what partWith sets, which turns round the value each switch
    // must send. The translation is called directly, as it needs only the action and the part.
    flipped.cursor.isVisible = false;
    flipped.backdrop.isOn = true;
    flipped.camera.isOn = true;
    flipped.camera.isMirrored = false;
    EXPECT_EQ(Looks::simpleChange(Looks::CursorSwitchTapped{Looks::CursorSwitch::visible}, flipped),
              cursorChange({CC::Visible{true}}));
    EXPECT_EQ(Looks::simpleChange(Looks::BackdropSwitchTapped{}, flipped), backdropChange({BC::On{false}}));
    EXPECT_EQ(Looks::simpleChange(Looks::CameraSwitchTapped{}, flipped), cameraChange({KC::Shown{false}}));
    EXPECT_EQ(Looks::simpleChange(Looks::MirrorTapped{}, flipped), cameraChange({KC::Mirrored{true}}));

    // The six with a road of their own have no plain translation.
    for (const Looks::View& own :
         {Looks::View{Looks::CursorShapeChosen{CursorShape::arrow}}, Looks::View{Looks::GroundChosen{BackdropGround::dots}},
          Looks::View{Looks::FaceDragged{{1, 2}, {3, 4}}}, Looks::View{Looks::FaceLetGo{}},
          Looks::View{Looks::CursorPictureTapped{}}, Looks::View{Looks::BackdropPictureTapped{}}})
        EXPECT_EQ(Looks::simpleChange(own, partWith(true, true)), std::nullopt) << own.index();
}

// Choosing the picture shape or ground with nothing kept opens the panel; the kept copy then changes shape
// (or ground) and picture in one edit. The picture buttons always open it, to replace the picture.
TEST_F(LooksReducerTest, APictureIsChosenKeptAndThenPointedAt)
{
    struct Row {
        const char* name;
        Looks::View action;
        LooksPart part;
        PickedFileKind panel;
        LookPictureKind kind;
        RecordingChange change;
    };
    // In the rows with nothing kept, the other section does have its picture. A reducer that
    // looked at the wrong one of the two flags would send a plain shape or ground change and open
    // no panel.
    const std::vector<Row> rows{
        {"pointer shape, nothing kept", Looks::CursorShapeChosen{CursorShape::image}, partWith(false, true),
         PickedFileKind::cursorPicture, LookPictureKind::cursor, cursorChange({CursorChange::Picture{"/kept/a.png"}})},
        {"pointer button, a picture kept", Looks::CursorPictureTapped{}, partWith(true, true),
         PickedFileKind::cursorPicture, LookPictureKind::cursor, cursorChange({CursorChange::Picture{"/kept/a.png"}})},
        {"ground, nothing kept", Looks::GroundChosen{BackdropGround::image}, partWith(true, false),
         PickedFileKind::backdropPicture, LookPictureKind::backdrop,
         backdropChange({BackdropChange::Picture{"/kept/a.png"}})},
        {"ground button, a picture kept", Looks::BackdropPictureTapped{}, partWith(true, true),
         PickedFileKind::backdropPicture, LookPictureKind::backdrop,
         backdropChange({BackdropChange::Picture{"/kept/a.png"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All three lists are compared as a whole for each row, so nothing of the row before may
        // remain.
        asked.clear();
        panels.clear();
        keeps.clear();
        panelAnswers = {{0, "/home/me/Pictures/a.png"}};
        {
            auto store = makeStore(row.part);
            store->send(view(row.action));
            // The one action that comes back is the answer to the change; choosing the file and
            // keeping the copy pass without actions of their own.
            store->receive(done);
        }
        EXPECT_EQ(panels, std::vector<PickedFileKind>{row.panel});
        // Stops the test here when nothing was kept, since the next lines read the first entry.
        ASSERT_EQ(keeps.size(), 1u);
        EXPECT_EQ(keeps[0].first, "/home/me/Pictures/a.png");
        EXPECT_EQ(keeps[0].second, row.kind);
        EXPECT_EQ(asked, std::vector<Asked>{single(row.change)});
    }
}

TEST_F(LooksReducerTest, ACancelledPanelOrAPictureThatCannotBeKeptSendsNothingAndMakesNoSound)
{
    {
        // The first way to stop: the panel closes without a file, so the copy must not even be
        // tried.
        panelAnswers = {{0, std::nullopt}};
        auto store = makeStore();
        store->send(view(Looks::CursorShapeChosen{CursorShape::image}));
        store->finish();
    }
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_TRUE(keeps.empty());

    // Set only now, so the two ways to stop are told apart: no copy was tried before this point
    // and exactly one is tried after it. The checks on changes and refusals at the end cover both
    // stores.
    keepFails = true;
    {
        panelAnswers = {{0, "/home/me/ground.jpg"}};
        auto store = makeStore();
        store->send(view(Looks::BackdropPictureTapped{}));
        store->finish();
    }
    EXPECT_EQ(keeps.size(), 1u);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(refusals, 0);
}

// A new request of one kind replaces the one running of that kind only.
TEST_F(LooksReducerTest, ASecondPointerRequestCancelsTheFirstWhileTheBackdropsRunsOn)
{
    // Answers go to the panels in opening order: the first pointer panel after 3 seconds, the
    // backdrop's after 2, the second pointer panel after 1. The request meant to be cancelled is
    // thus the slowest, and would answer last if it were still running.
    panelAnswers = {{3, "/first.png"}, {2, "/ground.png"}, {1, "/second.png"}};
    auto store = makeStore();
    store->send(view(Looks::CursorPictureTapped{}));
    store->send(view(Looks::BackdropPictureTapped{}));
    store->send(view(Looks::CursorShapeChosen{CursorShape::image}));
    // At 1 second the second pointer panel answers; the next step, to 2 seconds, brings the
    // backdrop's answer.
    store->clock().advance(1);
    store->receive(done);
    store->clock().advance(1);
    store->receive(done);
    // Goes on to 7 seconds, well past the third, when the first panel would have answered. Nothing
    // is received after this, so that request has to be gone.
    store->clock().advance(5);
    store->finish();

    EXPECT_EQ(panels, (std::vector<PickedFileKind>{PickedFileKind::cursorPicture, PickedFileKind::backdropPicture,
                                                   PickedFileKind::cursorPicture}));
    EXPECT_EQ(asked, (std::vector<Asked>{single(cursorChange({CursorChange::Picture{"/kept/second.png"}})),
                                         single(backdropChange({BackdropChange::Picture{"/kept/ground.png"}}))}));
    // Two copies for three panels: /first.png was never kept, so the cancelling took effect before
    // the copy and not merely before the change.
    EXPECT_EQ(keeps.size(), 2u);
}

TEST_F(LooksReducerTest, WhenTheSceneFinishesAnOpenPanelsAnswerIsDropped)
{
    panelAnswers = {{2, "/late.png"}, {2, "/late.jpg"}};
    auto store = makeStore();
    store->send(view(Looks::CursorPictureTapped{}));
    store->send(view(Looks::GroundChosen{BackdropGround::image}));
    // Sent while both panels still wait for their 2 seconds, so the running requests of both
    // sections must stop, and not just one of them.
    store->send(Looks::Internal{Looks::SceneFinished{}});
    store->clock().advance(5);
    store->finish();
    EXPECT_EQ(panels.size(), 2u);
    EXPECT_TRUE(keeps.empty());
    EXPECT_TRUE(asked.empty());
}

// Every movement sends, the let-go repeats the last under the same gesture; the next drag is a new gesture.
TEST_F(LooksReducerTest, ADragOfTheCameraPictureIsOneGesture)
{
    const FoundationKit::Size stage{800, 450};
    // Carries the point together with the stage it was measured on, exactly as the view gave them:
    // the reducer must not convert the point.
    const auto moved = [&](double x, double y) { return cameraChange({CameraChange::Moved{{x, y}, stage}}); };
    auto store = makeStore();

    // A let-go without a drag changes no state and sends nothing. It takes no id either, as the
    // first drag below still gets gesture(0).
    store->send(view(Looks::FaceLetGo{}));

    // The first movement opens the gesture and remembers the change it sent; the let-go later
    // needs that change, as it brings no position of its own.
    store->send(view(Looks::FaceDragged{{700, 400}, stage}), [&](auto& state) {
        state.gesture = gesture(0);
        state.lastSent = moved(700, 400);
    });
    store->receive(done);
    // Further movements keep the gesture and replace only the remembered change.
    store->send(view(Looks::FaceDragged{{790, 440}, stage}), [&](auto& state) { state.lastSent = moved(790, 440); });
    store->receive(done);
    // Both fields are cleared, yet an answer still follows: the remembered change goes out once
    // more under the old gesture before it is forgotten.
    store->send(view(Looks::FaceLetGo{}), [](auto& state) {
        state.gesture.reset();
        state.lastSent.reset();
    });
    store->receive(done);

    store->send(view(Looks::FaceDragged{{10, 10}, stage}), [&](auto& state) {
        state.gesture = gesture(1);
        state.lastSent = moved(10, 10);
    });
    store->receive(done);
    // The same point again leaves the state as it is, but is still sent. A movement is not dropped
    // for being equal to the last one.
    store->send(view(Looks::FaceDragged{{10, 10}, stage}));
    store->receive(done);

    const EditStep first{gesture(0)};
    const EditStep second{gesture(1)};
    // Three calls belong to the first gesture, the third being the repeat on letting go, and two
    // to the second, which is never let go here.
    EXPECT_EQ(asked, (std::vector<Asked>{{moved(700, 400), looksRecording, first},
                                         {moved(790, 440), looksRecording, first},
                                         {moved(790, 440), looksRecording, first},
                                         {moved(10, 10), looksRecording, second},
                                         {moved(10, 10), looksRecording, second}}));
}

TEST_F(LooksReducerTest, OnlyARecordingThatIsGoneSoundsTheRefusal)
{
    auto store = makeStore();
    // These outcomes are handed to the reducer directly, without a change being asked first; none
    // of them may reach the refusal use case.
    for (const auto& outcome : {ChangeOutcome::done(), ChangeOutcome::refused(ChangeRefusal::noCut),
                                ChangeOutcome::refused(ChangeRefusal::told)})
        store->send(answered(outcome));
    store->finish();
    EXPECT_EQ(refusals, 0);

    changeAnswer = ChangeOutcome::refused(ChangeRefusal::nothingThere);
    auto gone = makeStore();
    gone->send(view(Looks::MirrorTapped{}));
    gone->receive(answered(changeAnswer));
    gone->finish();
    EXPECT_EQ(refusals, 1);
}

TEST_F(LooksReducerTest, AnUpdatedPartIsHeldAsItIs)
{
    auto store = makeStore();
    auto part = partWith(true, true);
    // Only the text changes, not the number beside it: the state must take over the part as given
    // and not work the text out anew.
    part.camera.sizeText = "99%";
    store->send(Looks::Internal{Looks::Updated{part}}, [&](auto& state) { state.part = part; });
}

/*
 * Drives AudioSectionView with simulated mouse input over two live stores, one for the recording's
 * own sounds and one for the added clips, and checks its rows, order, texts, colours and sent
 * actions. The harness fills both stores with fixed data and fake use cases, then puts a logging
 * scope between each store and the view. A click therefore travels from a widget through the log
 * to the reducer. Tests act, settle the event loop, and only then read the logs or the widgets.
 * One test also saves a picture of a filled and an empty section side by side.
 */
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Panel/PanelLabelView.h>
#include <EditorFeature/UI/Panel/PanelNoteView.h>
#include <EditorFeature/UI/Sounds/AudioSectionView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/RoundSymbol.h>

#include <TestSupport.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using Sounds = SoundsReducer;
using Clips = ClipsReducer;

namespace audio_section_tests {

// The length of 10 matches the parts in twoSounds, which run from 0 to 10, so each of those sounds
// covers the whole recording. Keep the two in step when changing either.
EditedRecording audioRecording(std::vector<OwnSound> sounds)
{
    EditedRecording recording;
    recording.duration = 10;
    recording.sounds = std::move(sounds);
    return recording;
}

// The computer's sound at 80 %, the microphone muted.
std::vector<OwnSound> twoSounds()
{
    // The muted microphone keeps its own level of 0.6 beside the mute flag. The tests rely on
    // that: its label reads "Silenced" while its slider still stands at 0.6.
    return {OwnSound{OwnSoundKind::system, 0.8, false, false, {SoundPart{Uuid{}, 0, 10, 0.8}}},
            OwnSound{OwnSoundKind::microphone, 0.6, true, false, {SoundPart{Uuid{}, 0, 10, 0.6}}}};
}

struct AudioHarness {
    explicit AudioHarness(std::vector<OwnSound> sounds, ClipSectionViewModel clipsSection = ClipSectionViewModel::empty())
    {
        // Both stores are made with the same id, so the two sections speak of one recording.
        sounds_ = std::make_unique<StoreKit::Store<Sounds>>(Sounds::State::make(Uuid{{0x79}}), Sounds{},
                                                           [](StoreKit::DependencyValues& values) {
            // Answers every change with success and touches no recording, so what the view shows
            // afterwards comes from the reducer's state alone.
            values.set(ChangeRecordingUseCase{
                [](RecordingChange, Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> { co_return ChangeOutcome::done(); }});
            values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
            values.set(SignalRefusalUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
        });
        // The recording goes through the real mapper and arrives as an action, so the rows are
        // built from domain values and not written by hand. It is sent before the view exists, and
        // straight to the store, so it never passes the logging scope.
        sounds_->send(Sounds::Internal{Sounds::Laid{SoundsPartMapper{}.map(audioRecording(std::move(sounds))), TrackFrame{}}});
        Clips::State clipsState = Clips::State::make(Uuid{{0x79}});
        // Unlike the sounds, the clip section is placed in the starting state ready made. No
        // mapper runs on it, so a test decides the exact texts and flags of its rows.
        clipsState.section = std::move(clipsSection);
        // The rows' actions now reach the recording: stand-ins that change nothing and choose no file.
        clips_ = std::make_unique<StoreKit::Store<Clips>>(clipsState, Clips{}, [](StoreKit::DependencyValues& values) {
            values.set(ChangeRecordingUseCase{
                [](RecordingChange, Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> { co_return ChangeOutcome::done(); }});
            values.set(ChooseFileUseCase{
                [](PickedFileKind) -> AsyncKit::Task<std::optional<std::filesystem::path>> { co_return std::nullopt; }});
            values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
            values.set(SignalRefusalUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
        });
        // State and actions pass through this scope unchanged; it exists for the second closure,
        // which runs on what the view sends. View actions are copied to the log, and the action
        // must still be returned or the reducer would never get it. The closure holds this, so the
        // harness has to stay where it was built.
        auto soundsNoted = sounds_->view().scope<Sounds::State, Sounds::Action>(
            [](const Sounds::State& s) -> const Sounds::State& { return s; },
            [this](Sounds::Action action) {
                if (const auto* view = std::get_if<Sounds::View>(&action)) sent.push_back(*view);
                return action;
            });
        auto clipsNoted = clips_->view().scope<Clips::State, Clips::Action>(
            [](const Clips::State& s) -> const Clips::State& { return s; },
            [this](Clips::Action action) {
                if (const auto* view = std::get_if<Clips::View>(&action)) clipsSent.push_back(*view);
                return action;
            });
        // One fixed size for all harnesses makes two renders comparable point by point. With
        // margins of 16 on both sides, 287 leaves 255 for the section's width.
        window.resize(287, 600);
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(16, 16, 16, 16);
        view = new AudioSectionView(soundsNoted, clipsNoted);
        stack->addWidget(view);
        stack->addStretch(1);
        // A child of a window that is not shown reports isVisible() as false, and positions are
        // only settled once the layout has run. Both have to happen before a test looks at the
        // view.
        window.show();
        settle();
    }

    static void settle()
    {
        // Handling one event can post another, so a single pass may not be enough. The short wait
        // after the loop gives queued work and timers a last chance to run.
        for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
        QTest::qWait(10);
    }
    QImage render() const
    {
        // At scale 1: a graphics effect (the dimmed slider) is placed wrongly when rendered at another scale.
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        // DrawChildren leaves out the window's own background, so the canvas colour is painted
        // first; otherwise the image would start with undefined pixels.
        image.fill(DesignKit::AppColor::canvas());
        const_cast<QWidget&>(window).render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }
    // Measures in window coordinates, so widgets at different depths of nesting can be compared.
    // The widget must lie inside this window.
    int top(const QWidget* widget) const { return widget->mapTo(&window, QPoint(0, 0)).y(); }

    std::unique_ptr<StoreKit::Store<Sounds>> sounds_;
    std::unique_ptr<StoreKit::Store<Clips>> clips_;
    // Kept in the order of sending, which lets tests address entries by index.
    std::vector<Sounds::View> sent;
    std::vector<Clips::View> clipsSent;
    // Declared after the stores and logs, so it is destroyed before them, and the view inside it
    // goes while everything it sends to is still alive.
    QWidget window;
    // Owned by the window through its layout; this pointer is only for access.
    AudioSectionView* view = nullptr;
};

// The count is a text set by hand and has to agree with the single row. The id 0xE1 is the one
// AddedRows expects back in the actions.
ClipSectionViewModel oneClip(bool picked)
{
    ClipSectionViewModel section = ClipSectionViewModel::empty();
    section.count = "1";
    section.rows = {ClipRowViewModel{Uuid{{0xE1}}, "theme.mp3", "Starts at 00:02", "50%", false, 0.5, false,
                                     "speaker.wave.2", "Silence it, here and in the video", picked, "Remove",
                                     "Take this sound out of the recording (Delete)"}};
    return section;
}

} // namespace audio_section_tests

using namespace audio_section_tests;

// Without recorded sound: the note, no rows and no rules, then the added sounds.
TEST(AudioSectionView, NoRecordedSound)
{
    AudioHarness audio({});
    ASSERT_TRUE(audio.view->noSoundNote()->isVisible());
    EXPECT_TRUE(audio.view->rows().empty());
    EXPECT_TRUE(audio.view->rules().empty());
    EXPECT_GT(audio.top(audio.view->added()), audio.top(audio.view->noSoundNote()));
    EXPECT_EQ(audio.view->added()->label()->titleLabel()->text(), "Added sounds");
    EXPECT_EQ(audio.view->added()->addButton()->text(), "Add a sound file");
    EXPECT_EQ(audio.view->added()->addButton()->toolTip(),
              "Add music or a voice to the recording, starting where the playhead is");
    EXPECT_TRUE(audio.view->added()->rows().empty());

    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    // mkpath also succeeds when the folder is already there, so repeated runs pass.
    ASSERT_TRUE(QDir().mkpath(folder));
    AudioHarness both(twoSounds(), oneClip(true));
    const QImage none = audio.render();
    const QImage two = both.render();
    // Two windows 287 wide give a sheet 574 wide, with the filled section on the left and the
    // empty one on the right.
    QImage sheet(none.width() + two.width(), std::max(none.height(), two.height()), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(DesignKit::AppColor::canvas());
    QPainter painter(&sheet);
    painter.drawImage(QPoint(0, 0), two);
    painter.drawImage(QPoint(two.width(), 0), none);
    painter.end();
    EXPECT_TRUE(sheet.save(folder + "/audio-section.png"));
}

// Two rows, the computer's first, each followed by its rule; the muted one reads "Silenced" in the warning
// colour with a dimmed slider and the hear-again button.
TEST(AudioSectionView, TwoRowsAndAMutedOne)
{
    AudioHarness audio(twoSounds());
    EXPECT_FALSE(audio.view->noSoundNote()->isVisible());
    ASSERT_EQ(audio.view->rows().size(), 2u);
    ASSERT_EQ(audio.view->rules().size(), 2u);
    const auto* computer = audio.view->rows()[0];
    const auto* mic = audio.view->rows()[1];
    EXPECT_EQ(computer->values().title, "Computer");
    EXPECT_EQ(mic->values().title, "Microphone");
    EXPECT_LT(audio.top(computer), audio.top(audio.view->rules()[0]));
    EXPECT_LT(audio.top(audio.view->rules()[0]), audio.top(mic));
    EXPECT_LT(audio.top(mic), audio.top(audio.view->rules()[1]));
    EXPECT_LT(audio.top(audio.view->rules()[1]), audio.top(audio.view->added()));

    EXPECT_EQ(computer->levelLabel()->text(), "80%");
    EXPECT_EQ(computer->levelLabel()->palette().color(QPalette::WindowText), DesignKit::AppColor::secondary());
    EXPECT_EQ(computer->sliderOpacity(), 1);
    EXPECT_EQ(computer->muteButton()->name(), "speaker.wave.2");
    EXPECT_EQ(mic->levelLabel()->text(), "Silenced");
    EXPECT_EQ(mic->levelLabel()->palette().color(QPalette::WindowText), DesignKit::AppColor::warning());
    EXPECT_EQ(mic->sliderOpacity(), 0.4);
    EXPECT_EQ(mic->muteButton()->name(), "speaker.slash");
    EXPECT_EQ(mic->muteButton()->toolTip(), "Hear it again");

    // The dimmed slider still sends; the mute button sends its tap.
    QTest::mouseClick(mic->slider(), Qt::LeftButton, {}, QPoint(mic->slider()->width() / 4, mic->slider()->height() / 2));
    QTest::mouseClick(mic->muteButton(), Qt::LeftButton, {}, mic->muteButton()->rect().center());
    AudioHarness::settle();
    // One entry for the slider click and one for the mute button, in that order. A third would
    // mean that a single click had sent twice.
    ASSERT_EQ(audio.sent.size(), 2u);
    const auto* changed = std::get_if<Sounds::PanelVolumeChanged>(&audio.sent[0]);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->kind, OwnSoundKind::microphone);
    EXPECT_EQ(audio.sent[1], Sounds::View{Sounds::PanelMuteTapped{OwnSoundKind::microphone}});
    // Controlled: the slider shows the level it was given until the change comes back.
    EXPECT_EQ(mic->slider()->value(), 0.6);
}

// One panelVolumeChanged per value the slider takes, each within 0...1, past both ends too.
TEST(AudioSectionView, DraggingASliderSendsEveryValue)
{
    AudioHarness audio(twoSounds());
    auto* slider = audio.view->rows()[0]->slider();
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, y));
    // After the press in the middle, the moves go 10 further right, 40 past the right end, 30
    // before the left end, and back inside to 20.
    for (int x : {slider->width() / 2 + 10, slider->width() + 40, -30, 20}) {
        // Built by hand so the position can lie outside the slider while the left button counts as
        // held. A move names no button of its own, hence NoButton, with the held one in the next
        // argument.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), slider->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(20, y));
    AudioHarness::settle();
    // One value from the press and four from the moves. The release happens where the last move
    // ended and adds none.
    ASSERT_EQ(audio.sent.size(), 5u);
    for (const auto& action : audio.sent) {
        const auto* changed = std::get_if<Sounds::PanelVolumeChanged>(&action);
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->kind, OwnSoundKind::system);
        EXPECT_GE(changed->value, 0);
        EXPECT_LE(changed->value, 1);
    }
    // Entry 0 is the press, so entry 2 is the move past the right end, held at 1, and entry 3 the
    // move before the left end, held at 0.
    EXPECT_EQ(std::get<Sounds::PanelVolumeChanged>(audio.sent[2]).value, 1);
    EXPECT_EQ(std::get<Sounds::PanelVolumeChanged>(audio.sent[3]).value, 0);
}

// A picked added row has the tinted ground; its controls and its ground send to the clips store.
TEST(AudioSectionView, AddedRows)
{
    // The two harnesses differ only in the picked flag, so a difference in brightness at the same
    // point comes from the row's ground.
    AudioHarness picked(twoSounds(), oneClip(true));
    AudioHarness plain(twoSounds(), oneClip(false));
    ASSERT_EQ(picked.view->added()->rows().size(), 1u);
    const auto* row = picked.view->added()->rows()[0];
    EXPECT_EQ(row->level()->values().symbol, "music.note");
    EXPECT_EQ(row->removeButton()->toolTip(), "Take this sound out of the recording (Delete)");
    EXPECT_EQ(picked.view->added()->label()->valueLabel()->text(), "1");
    // Four points in from the bottom right corner, to read the bare ground and not a control.
    const QPoint spot = row->mapTo(&picked.window, QPoint(row->width() - 4, row->height() - 4));
    const QImage a = picked.render(), b = plain.render();
    EXPECT_GT(a.pixelColor(spot).lightness(), b.pixelColor(spot).lightness());

    auto* plainRow = plain.view->added()->rows()[0];
    // The slider's click is its own, not the row's.
    auto* slider = plainRow->level()->slider();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    AudioHarness::settle();
    // Exactly one action shows that the row did not also take the click as a RowTapped. The log is
    // emptied afterwards so the next comparison starts from nothing.
    ASSERT_EQ(plain.clipsSent.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<Clips::PanelVolumeChanged>(plain.clipsSent[0]));
    plain.clipsSent.clear();
    QTest::mouseClick(plainRow, Qt::LeftButton, {}, QPoint(plainRow->width() - 6, plainRow->height() - 6));
    QTest::mouseClick(plainRow->removeButton(), Qt::LeftButton, {}, plainRow->removeButton()->rect().center());
    QTest::mouseClick(plain.view->added()->addButton(), Qt::LeftButton, {}, plain.view->added()->addButton()->rect().center());
    AudioHarness::settle();
    const Uuid id{{0xE1}};
    // Comparing the whole list checks order and ids, and also that pressing the remove button does
    // not tap the row beneath it.
    EXPECT_EQ(plain.clipsSent, (std::vector<Clips::View>{Clips::RowTapped{id}, Clips::RemoveTapped{id}, Clips::AddTapped{}}));
}

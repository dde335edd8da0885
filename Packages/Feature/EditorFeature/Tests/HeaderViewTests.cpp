/*
 * Drives a live HeaderView through clicks and keys and checks both directions: what the view sends
 * to the store, and what the widgets show once the state has changed. HeaderHarness ties a real
 * store, a window and the view together and keeps two logs, the view's actions and the names
 * handed to the rename use case. Tests let events settle after input, clear the logs where earlier
 * steps would blur the result, then compare whole lists, so an extra action fails as surely as a
 * missing one. The popover is tested both through the header and alone, and the last test writes
 * images.
 */
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/RenameRecordingUseCase.h>
#include <EditorFeature/UI/Header/HeaderView.h>
#include <EditorFeature/UI/Header/PresetsPopoverView.h>
#include <EditorFeature/UI/SceneOutput/EditorSceneDelegate.h>

#include <CoordinatorsKit/Popover.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/DotText.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RoundSymbol.h>

#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using Header = HeaderReducer;

namespace header_view_tests {

// The two flags say whether undo and redo can be used, in that order: here undo cannot and redo
// can.
const HeaderPart plainPart{"Notes", "Notes · Window · 1440 × 900 · 01:05 · with sound", false, true};

// A header over a real store whose sends are noted on their way in, in a window of its own.
struct HeaderHarness {
    // Builds the store before the view, since the view is made from a scope of it, and returns
    // with the window shown, active and settled, so a test can send input at once.
    explicit HeaderHarness(HeaderPart part = plainPart)
    {
        Header::State state{.id = FoundationKit::Uuid{{0x19, 0x20, 0x1}}};
        state.part = part;
        // The view model is derived from the part, and no action has run yet to derive it. It is
        // mapped by hand here so that the first drawing already shows the given part.
        state.view = HeaderViewModelMapper{}.map(HeaderViewModelInput{part, false, "", std::nullopt, false});
        store = std::make_unique<StoreKit::Store<Header>>(state, Header{}, [this](StoreKit::DependencyValues& values) {
            // The use cases finish without suspending, so a rename is logged as soon as its task
            // runs and nothing is left waiting when a test ends.
            values.set(RenameRecordingUseCase{[this](FoundationKit::Uuid, std::string name) -> AsyncKit::Task<void> {
                renamed.push_back(name);
                co_return;
            }});
            values.set(ChangeRecordingUseCase{
                [](RecordingChange, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
                    co_return ChangeOutcome::done();
                }});
            values.set(EditorSceneDelegate{[](const EditorSceneOutput&) {}});
        });
        // The state passes through unchanged and the action is returned as it came, so the store
        // behaves as if the view were bound to it directly. Actions given to send() skip this
        // scope and never show up in sent.
        auto noted = store->view().scope<Header::State, Header::Action>(
            [](const Header::State& state) -> const Header::State& { return state; },
            [this](Header::Action action) {
                if (const auto* view = std::get_if<Header::View>(&action)) sent.push_back(*view);
                return action;
            });
        window.resize(900, 70);
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(0, 0, 0, 0);
        view = new HeaderView(noted, nullptr);
        stack->addWidget(view);
        stack->addStretch();
        window.show();
        // Qt gives a widget the keyboard focus only while its window is active, and the renaming
        // tests check hasFocus().
        QApplication::setActiveWindow(&window);
        settle();
    }
    ~HeaderHarness() { view->deleteLater(); }

    void send(Header::Action action) { store->send(std::move(action)); }
    // One event may post others, such as a layout request or a focus change, hence several turns.
    // The short wait also lets timers fire and carries out pending deleteLater calls, which
    // processEvents leaves alone.
    static void settle()
    {
        for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
        QTest::qWait(10);
    }
    // Brings the header into renaming by its button and then empties both logs, so what a test
    // finds there was caused after this point. A failed ASSERT returns from this helper alone, not
    // from the calling test, and it requires the void return type.
    void startRenaming()
    {
        QTest::mouseClick(view->renameButton(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(store->state().isRenaming);
        ASSERT_TRUE(view->nameField()->hasFocus());
        sent.clear();
        renamed.clear();
    }
    // Saves the view as a PNG named after the argument. Nothing is compared with a stored picture:
    // it fails when the folder cannot be made or the image cannot be written.
    void snapshot(const std::string& name)
    {
        settle();
        const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(view->grab().toImage().save(folder + "/" + QString::fromStdString(name) + ".png"));
    }

    // Members are destroyed in reverse order: the window goes first and takes the view, its child,
    // with it, while the store and both logs that the view's actions reach still exist. Keep the
    // window declared after them.
    std::unique_ptr<StoreKit::Store<Header>> store;
    std::vector<Header::View> sent;
    std::vector<std::string> renamed;
    QWidget window;
    HeaderView* view = nullptr;
};

} // namespace header_view_tests

using namespace header_view_tests;

TEST(HeaderView, RenamingByButtonOrDoubleClickTakesTheFocusWithoutAClick)
{
    {
        // The inner block closes this harness and its window before the second one opens, so two
        // windows never compete for the focus.
        HeaderHarness harness;
        harness.startRenaming();
        EXPECT_EQ(harness.view->nameField()->text(), "Notes");
        EXPECT_FALSE(harness.view->nameLine()->isVisible());
    }
    HeaderHarness harness;
    QTest::mouseDClick(harness.view->nameLine(), Qt::LeftButton);
    HeaderHarness::settle();
    EXPECT_TRUE(harness.store->state().isRenaming);
    EXPECT_TRUE(harness.view->nameField()->hasFocus());
}

// Each ending is one action; the field going away afterwards says nothing more.
TEST(HeaderView, ReturnEscapeTheCheckMarkAndAClickElsewhereEachEndRenamingWithOneAction)
{
    // One way to end renaming: the input that does it and the single view action it must produce.
    struct Row {
        const char* name;
        std::function<void(HeaderHarness&)> end;
        Header::View action;
    };
    const std::vector<Row> rows{
        {"Return", [](HeaderHarness& h) { QTest::keyClick(h.view->nameField(), Qt::Key_Return); },
         Header::RenameSubmitted{}},
        {"Escape", [](HeaderHarness& h) { QTest::keyClick(h.view->nameField(), Qt::Key_Escape); },
         Header::RenameExited{}},
        {"check mark", [](HeaderHarness& h) { QTest::mouseClick(h.view->renameButton(), Qt::LeftButton); },
         Header::RenameTapped{}},
        {"a click elsewhere", [](HeaderHarness& h) { QTest::mouseClick(h.view->subtitleLine(), Qt::LeftButton); },
         Header::FieldLeft{}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HeaderHarness harness;
        harness.startRenaming();
        // The text becomes "Notes!", which also shows that renaming starts with the caret at the
        // end and nothing selected; a selected name would have been replaced by "!".
        QTest::keyClicks(harness.view->nameField(), "!");
        HeaderHarness::settle();
        EXPECT_EQ(harness.renamed, std::vector<std::string>{"Notes!"}); // live, as typed
        // Typing has filled both logs; without this the checks below would count the keystroke as
        // part of the ending.
        harness.sent.clear();
        harness.renamed.clear();
        row.end(harness);
        HeaderHarness::settle();
        // Hiding the field takes its focus away, so after Return a careless view would add
        // FieldLeft and the list would hold two actions.
        EXPECT_EQ(harness.sent, std::vector<Header::View>{row.action});
        EXPECT_FALSE(harness.store->state().isRenaming);
        // Ending hands the typed name over once more, Escape included: it leaves renaming but does
        // not bring "Notes" back.
        EXPECT_EQ(harness.renamed, std::vector<std::string>{"Notes!"});
        EXPECT_TRUE(harness.view->nameLine()->isVisible());
    }
}

TEST(HeaderView, DeactivatingTheWindowLeavesRenamingAlone)
{
    HeaderHarness harness;
    harness.startRenaming();
    QWidget other;
    other.resize(200, 100);
    other.show();
    // The field loses the focus here too, but because of the window and not a choice to leave it,
    // so no FieldLeft may follow.
    QApplication::setActiveWindow(&other);
    HeaderHarness::settle();
    EXPECT_TRUE(harness.sent.empty());
    EXPECT_TRUE(harness.store->state().isRenaming);
}

TEST(HeaderView, ADisabledUndoIgnoresClicksAndIsDrawnFaint)
{
    // Undo is off and redo is on, so one header shows both looks at the same time.
    HeaderHarness harness(HeaderPart{"Notes", "", false, true});
    const auto opacity = [](QWidget* button) {
        // Counts on an opacity effect being set on the button in either state; at full strength it
        // reads 1.0 and is not removed.
        return qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())->opacity();
    };
    QTest::mouseClick(harness.view->undoButton(), Qt::LeftButton);
    HeaderHarness::settle();
    EXPECT_TRUE(harness.sent.empty());
    EXPECT_DOUBLE_EQ(opacity(harness.view->undoButton()), 0.35);
    EXPECT_DOUBLE_EQ(opacity(harness.view->redoButton()), 1.0);

    // This goes straight to the store, so sent stays empty. The opacity is read on the next line
    // without settling, so the view has to follow the state within the send itself.
    harness.send(Header::Internal{Header::Updated{HeaderPart{"Notes", "", true, true}}});
    EXPECT_DOUBLE_EQ(opacity(harness.view->undoButton()), 1.0);
    QTest::mouseClick(harness.view->undoButton(), Qt::LeftButton);
    HeaderHarness::settle();
    EXPECT_EQ(harness.sent, std::vector<Header::View>{Header::UndoTapped{}});
}

// The row chooses once and the popover stays; the reducer's closing says nothing, the user's closing once.
TEST(HeaderView, APresetRowChoosesOnceAndThePopoverWaitsForTheReducer)
{
    HeaderHarness harness;
    QTest::mouseClick(harness.view->presetsButton(), Qt::LeftButton);
    HeaderHarness::settle();
    ASSERT_NE(harness.view->presetsPopover(), nullptr);
    ASSERT_TRUE(harness.view->presetsPopover()->isVisible());
    const auto rows = harness.view->presetsView()->rows();
    ASSERT_EQ(rows.size(), 4u);
    std::vector<QString> titles;
    for (auto* row : rows) titles.push_back(row->accessibleName());
    EXPECT_EQ(titles, (std::vector<QString>{"Clean Demo", "Showcase Dark", "Minimal Light", "Social 9:16"}));

    // Far right, past the texts: the whole row takes the click.
    harness.sent.clear();
    // rows[3] is "Social 9:16", so the action must carry socialVertical. The list holds no
    // PresetsDismissed, although the popover has closed by then.
    QTest::mouseClick(rows[3], Qt::LeftButton, {}, QPoint(rows[3]->width() - 4, rows[3]->height() / 2));
    HeaderHarness::settle();
    EXPECT_EQ(harness.sent, std::vector<Header::View>{Header::PresetChosen{LookPreset::socialVertical}});
    EXPECT_EQ(harness.view->presetsPopover(), nullptr);

    // Alone, the popover's view calls once and closes nothing.
    std::vector<LookPreset> chosen;
    // chosen is declared before the popover because the callback holds a reference to it and must
    // not outlive it.
    PresetsPopoverView popover("Presets", harness.store->state().view.presets,
                               [&](LookPreset preset) { chosen.push_back(preset); });
    popover.show();
    HeaderHarness::settle();
    QTest::mouseClick(popover.rows()[1], Qt::LeftButton);
    EXPECT_EQ(chosen, std::vector<LookPreset>{LookPreset::showcaseDark});
    EXPECT_TRUE(popover.isVisible());

    // The earlier popover is gone, so this click opens a new one. Its own action is cleared before
    // the closing is tested.
    QTest::mouseClick(harness.view->presetsButton(), Qt::LeftButton);
    HeaderHarness::settle();
    harness.sent.clear();
    // Hiding the popover directly stands for the user's closing: the state still says it is shown,
    // so the view has to report it.
    harness.view->presetsPopover()->hide();
    HeaderHarness::settle();
    EXPECT_EQ(harness.sent, std::vector<Header::View>{Header::PresetsDismissed{}});
    EXPECT_FALSE(harness.store->state().showsPresets);
}

TEST(HeaderView, AnEmptyPresetListShowsTheTitleAndTheRuleOnly)
{
    // The popover needs no store: title, presets and callback all come through the constructor.
    // Its width must hold even with no row to fill it.
    PresetsPopoverView popover("Presets", {}, [](LookPreset) {});
    popover.show();
    HeaderHarness::settle();
    EXPECT_TRUE(popover.rows().empty());
    ASSERT_NE(popover.findChild<DesignKit::DotText*>(), nullptr);
    EXPECT_EQ(popover.findChild<DesignKit::DotText*>()->text(), "Presets");
    EXPECT_NE(popover.findChild<DesignKit::DottedRule*>(), nullptr);
    EXPECT_EQ(popover.width(), PresetsPopoverView::fixedWidth);
}

// Pictures for a person: the header plain, renaming, at 42%, with a long name; the popover with a row hovered.
TEST(HeaderView, PicturesToLookAt)
{
    {
        HeaderHarness harness;
        harness.snapshot("header-plain");
        harness.startRenaming();
        QTest::keyClicks(harness.view->nameField(), " take two");
        HeaderHarness::settle();
        harness.snapshot("header-renaming");
    }
    {
        HeaderHarness harness;
        // Here too the button text is read right after the send, with no settling between.
        harness.send(Header::Internal{Header::ExportStood{42}});
        EXPECT_EQ(harness.view->exportButton()->text(), "Exporting 42%");
        harness.snapshot("header-exporting-42");
    }
    {
        const std::string longName =
            "A very long recording name that goes on and on about the quarterly planning meeting of the whole team";
        HeaderHarness harness(HeaderPart{longName, "Quarterly planning meeting of the whole team, second half · "
                                                   "Window · 3840 × 2160 · 01:02:03 · with sound",
                                         true, true});
        // The accessible name keeps the whole text even where the label has no room to draw it,
        // and the label may not grow wider than the header.
        EXPECT_EQ(harness.view->nameLine()->accessibleName().toStdString(), longName);
        EXPECT_LE(harness.view->nameLine()->width(), harness.view->width());
        harness.snapshot("header-long-name");
    }
    PresetsPopoverView popover("Presets", HeaderViewModel::empty().presets, [](LookPreset) {});
    popover.show();
    HeaderHarness::settle();
    QWidget* row = popover.rows()[1];
    // The enter event is made by hand and sent to the row, so the hover does not depend on where
    // the real pointer is. It carries the same point in row, window and screen coordinates.
    QEnterEvent enter(QPointF(10, 10), row->mapTo(&popover, QPointF(10, 10)), row->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(row, &enter);
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    // The image is measured in device pixels, so widget points are multiplied by its ratio: at 2,
    // the point (200, 20) is pixel (400, 40). Both samples lie 6 points from the right edge, clear
    // of the row's texts.
    const QImage picture = popover.grab().toImage();
    EXPECT_TRUE(picture.save(folder + "/presets-popover-hovered.png"));
    // The hovered row is filled with the raised colour, the others with the canvas.
    const QPoint inside = row->mapTo(&popover, QPoint(row->width() - 6, row->height() / 2)) * picture.devicePixelRatio();
    EXPECT_EQ(picture.pixelColor(inside).rgb(), DesignKit::AppColor::raised().rgb());
    QWidget* other = popover.rows()[2];
    const QPoint outside = other->mapTo(&popover, QPoint(other->width() - 6, other->height() / 2)) * picture.devicePixelRatio();
    EXPECT_EQ(picture.pixelColor(outside).rgb(), DesignKit::AppColor::canvas().rgb());
}

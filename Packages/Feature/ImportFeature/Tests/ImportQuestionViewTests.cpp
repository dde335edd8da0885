/*
 * Drives the question sheet's real view over a real store and checks what it shows, what it
 * changes and how big it is. A test puts a state into a Sheet, sends clicks, keys or an action,
 * and reads the outcome from the widgets, the store's state or the answers gathered by the rig.
 * Outcomes are read only after settle(), which lets pending jobs and Qt events run.
 */
#include "ImportQuestionFakes.h"

#include <ImportFeature/UI/ImportQuestionRows.h>
#include <ImportFeature/UI/ImportQuestionView.h>

#include <DesignKit/DotProgressView.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <StoreKit/Store.h>

#include <TestSupport.h>

#include <QDir>
#include <QTest>

using namespace import_question_fakes;
using Q = ImportQuestionReducer;

namespace import_question_view_tests {

// A sheet over a store of the given state, shown offscreen; the answers go to the rig.
struct Sheet {
    // Members go in reverse order of declaration, so the view goes before the store, and the rig,
    // whose prepared dependencies the store was given, goes last.
    QuestionRig rig;
    std::unique_ptr<StoreKit::Store<Q>> store;
    std::unique_ptr<ImportQuestionView> view;

    explicit Sheet(Q::State state)
    {
        state.isObserving = true; // no stream: the test sets the question itself
        store = std::make_unique<StoreKit::Store<Q>>(std::move(state), Q{}, rig.prepared());
        view = std::make_unique<ImportQuestionView>(store->view());
        // isVisible() is true only for a widget whose whole chain of parents is shown, so without
        // this the visibility checks would see nothing but false.
        view->show();
        settle();
    }
    ~Sheet()
    {
        // The view goes first, while its store still lives, and settle() then runs whatever its
        // going left behind.
        view.reset();
        settle();
    }
    static void settle()
    {
        AsyncKit::MainExecutor::shared().drain();
        QCoreApplication::processEvents();
    }
    void send(Q::Action action)
    {
        store->send(std::move(action));
        settle();
    }
    const Q::State& state() const { return store->state(); }
    // One flag for each video row, in row order: {false, false, true} means that the third video
    // gives the sound.
    std::vector<bool> marked() const
    {
        std::vector<bool> marks;
        for (auto* row : view->videoRows()) marks.push_back(row->isChosen());
        return marks;
    }
    void save(const char* name) const
    {
        // The pictures are for the eye: no test compares them, and a later run writes over them.
        const QString folder = IMPORTFEATURE_SNAPSHOTS;
        QDir().mkpath(folder);
        view->grab().save(folder + "/" + name + ".png");
    }
};

// Places the question in the state directly, without a QuestionUpdated action, so the chosen sound
// has to be set beside it.
Q::State asking(const ImportQuestion& question)
{
    Q::State state;
    state.question = model(question);
    state.soundOf = question.suggestedSound;
    return state;
}

} // namespace import_question_view_tests

using namespace import_question_view_tests;

// Without a question content() is null, not merely hidden; the action then brings the content and
// hides the dots at an unchanged width.
TEST(ImportQuestionView, WithoutAQuestionOnlyTheDotsShowAt440)
{
    Sheet sheet{Q::State{}};
    EXPECT_EQ(sheet.view->width(), 440);
    EXPECT_TRUE(sheet.view->progress()->isVisible());
    EXPECT_EQ(sheet.view->content(), nullptr);
    sheet.send(Q::Internal{Q::QuestionUpdated{model(question(1, 2, 0))}});
    EXPECT_FALSE(sheet.view->progress()->isVisible());
    ASSERT_NE(sheet.view->content(), nullptr);
    EXPECT_EQ(sheet.view->width(), 440);
}

TEST(ImportQuestionView, TheSoundRowsShowOnlyForTogetherWithTheChosenOneMarked)
{
    // Three videos with index 2 suggested, so the mark is expected on the last of the three rows.
    Sheet sheet{asking(question(1, 3, 2, {}, 2))};
    sheet.save("three-videos");
    EXPECT_TRUE(sheet.view->togetherRow()->isChosen());
    EXPECT_FALSE(sheet.view->apartRow()->isChosen());
    EXPECT_EQ(sheet.marked(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(sheet.view->soundTitle()->isVisible());
    const int togetherHeight = sheet.view->height();

    QTest::mouseClick(sheet.view->apartRow(), Qt::LeftButton);
    Sheet::settle();
    EXPECT_EQ(sheet.state().choice, ImportChoice::apart);
    EXPECT_TRUE(sheet.view->apartRow()->isChosen());
    EXPECT_FALSE(sheet.view->soundTitle()->isVisible());
    // The video rows stay in videoRows() while apart is chosen; they are only hidden.
    for (auto* row : sheet.view->videoRows()) EXPECT_FALSE(row->isVisible());
    EXPECT_LT(sheet.view->height(), togetherHeight) << "the sheet is as tall as what it shows";

    // Clicked at its far right end, the together row still counts.
    auto* together = sheet.view->togetherRow();
    QTest::mouseClick(together, Qt::LeftButton, {}, QPoint(together->width() - 2, together->height() / 2));
    Sheet::settle();
    EXPECT_EQ(sheet.state().choice, ImportChoice::together);
    // The chosen sound outlasts the change to apart and back: the third row is marked again
    // without a click on it.
    EXPECT_EQ(sheet.marked(), (std::vector<bool>{false, false, true}));
}

TEST(ImportQuestionView, NoRowIsMarkedForNoSoundOrASoundOfNoRow)
{
    // Two videos have the rows 0 and 1, so 9 names a sound that no row stands for.
    for (const std::optional<std::int64_t> sound : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{9}}) {
        auto state = asking(question(1, 2, 0));
        state.soundOf = sound;
        Sheet sheet{state};
        EXPECT_EQ(sheet.marked(), (std::vector<bool>{false, false}));
    }
}

TEST(ImportQuestionView, AVideoWithoutSoundIsFaintAndTakesNoClick)
{
    // The list {1} makes the second video the silent one, while the suggestion stays with the
    // first, index 0.
    Sheet sheet{asking(question(1, 2, 0, {1}))};
    auto* silent = sheet.view->videoRows()[1];
    EXPECT_FALSE(silent->isEnabled());
    EXPECT_TRUE(silent->row().detail.ends_with(" · no sound"));
    // The mark has no meta-object of its own: findChild would take any child widget for it.
    ASSERT_TRUE(silent->mark());
    EXPECT_FALSE(silent->mark()->isLit());
    QTest::mouseClick(silent, Qt::LeftButton);
    Sheet::settle();
    // Had the silent row taken the click, this would be 1.
    EXPECT_EQ(sheet.state().soundOf, 0);
}

TEST(ImportQuestionView, EscapeCancelsAndReturnBringsInUnlessAnAnswerIsUnderWay)
{
    {
        // The suggested sound is index 1, so Return alone has to answer together(1), with no row
        // clicked before.
        Sheet sheet{asking(question(1, 2, 1))};
        QTest::keyClick(sheet.view.get(), Qt::Key_Return);
        Sheet::settle();
        EXPECT_EQ(sheet.rig.answers,
                  (std::vector<std::pair<FoundationKit::Uuid, ImportAnswer>>{{questionId(1), ImportAnswer::together(1)}}));
    }
    {
        Sheet sheet{asking(question(1, 2, 1))};
        QTest::keyClick(sheet.view.get(), Qt::Key_Escape);
        Sheet::settle();
        EXPECT_EQ(sheet.rig.answers,
                  (std::vector<std::pair<FoundationKit::Uuid, ImportAnswer>>{{questionId(1), ImportAnswer::giveUp()}}));
    }
    {
        auto state = asking(question(1, 2, 1));
        // Set before the sheet is made, so both buttons are disabled from the start and the keys
        // and the click below meet an answer already under way.
        state.isAnswering = true;
        Sheet sheet{state};
        EXPECT_FALSE(sheet.view->cancelButton()->isEnabled());
        EXPECT_FALSE(sheet.view->bringInButton()->isEnabled());
        QTest::keyClick(sheet.view.get(), Qt::Key_Escape);
        QTest::keyClick(sheet.view.get(), Qt::Key_Return);
        QTest::mouseClick(sheet.view->bringInButton(), Qt::LeftButton);
        Sheet::settle();
        EXPECT_TRUE(sheet.rig.answers.empty());
        // The rows still answer.
        QTest::mouseClick(sheet.view->videoRows()[0], Qt::LeftButton);
        Sheet::settle();
        // The sound started at index 1, so 0 shows that the click on the first row was taken.
        EXPECT_EQ(sheet.state().soundOf, 0);
    }
}

TEST(ImportQuestionView, ALongNameStaysOnOneLineCutInItsMiddleAndLongTextsWrap)
{
    auto asked = question(1, 2, 0, {}, 3);
    asked.videos[0].name = "A very long name of a screen recording made on a Tuesday afternoon in the big room.mov";
    Sheet sheet{asking(asked)};
    // The measure for the other sheet: the same two videos with short names and no pictures.
    Sheet plain{asking(question(1, 2, 0))};
    sheet.save("long-name");
    auto* row = sheet.view->videoRows()[0];
    const auto shown = row->shownName();
    EXPECT_TRUE(shown.startsWith("A very")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("room.mov")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // The same height as a row with a short name, so the long name did not wrap onto a second
    // line.
    EXPECT_EQ(row->height(), plain.view->videoRows()[0]->height());
    ASSERT_NE(sheet.view->picturesLine(), nullptr);
    EXPECT_EQ(sheet.view->picturesLine()->text(), "The 3 pictures let go with them are brought in on their own.");
    // Without pictures there is no line at all, not an empty one, which is also why this sheet is
    // the lower of the two.
    EXPECT_EQ(plain.view->picturesLine(), nullptr);
    EXPECT_EQ(sheet.view->width(), 440);
    EXPECT_GT(sheet.view->height(), plain.view->height());
}

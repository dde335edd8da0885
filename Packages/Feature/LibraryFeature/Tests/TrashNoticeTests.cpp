/*
 * Checks the notice shown after a recording goes to the Trash, from its sentence up to a bar
 * driven by a real store. The first test runs the mapper alone. The second gives the view
 * ready-made models and records the actions it sends, measuring its height for a fixed width and
 * saving pictures. The third builds the view on a store with replaced use cases, so a yielded
 * recording travels through the reducer to the bar and a click on the button travels back to the
 * put-back use case.
 */
#include "ListFixtures.h"
#include "PanelFakes.h"

#include <LibraryFeature/Domain/UseCase/PutBackRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamTrashedRecordingsUseCase.h>

#include <LibraryFeature/UI/TrashNotice/TrashNoticeView.h>
#include <LibraryFeature/UI/TrashNotice/TrashNoticeViewModelMapper.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/LineButton.h>

#include <AsyncKit/TestClock.h>
#include <StoreKit/Store.h>

#include <TestSupport.h>

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

TEST(TrashNotice, TheSentenceNamesTheRecordingAsItWasCalled)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // The name goes in untouched: an empty one leaves an empty pair of quotation marks, and inner
    // quotes, leading spaces and markup characters are neither escaped nor trimmed.
    const std::vector<Case> cases{
        {"Demo", "\u201CDemo\u201D was moved to the Trash."},
        {"", "\u201C\u201D was moved to the Trash."},
        {"say \u201Chi\u201D \"there\"", "\u201Csay \u201Chi\u201D \"there\"\u201D was moved to the Trash."},
        {"  spaced <b>", "\u201C  spaced <b>\u201D was moved to the Trash."},
    };
    for (const auto& c : cases) {
        const auto model = TrashNoticeViewModelMapper{}.map({id(7), c.name});
        EXPECT_EQ(model, (TrashNoticeViewModel{id(7), c.text, "Undo"}));
    }
    const std::string longName(400, 'x');
    // The mapper doesn't shorten; cutting is left to the view. The 26 is 24 characters of fixed
    // text, with its leading space and full stop, plus two quotation marks counted as one each.
    EXPECT_EQ(TrashNoticeViewModelMapper{}.map({id(7), longName}).text.size(), qsizetype(400 + 26));
}

TEST(TrashNotice, TheBarTakesNoHeightWithoutANoticeAndCutsTheSentenceAfterThreeLines)
{
    std::vector<TrashNoticeViewAction> sent;
    TrashNoticeView view([&](const TrashNoticeViewAction& action) { sent.push_back(action); });
    view.resize(300, 0);
    view.show();
    EXPECT_EQ(sent, std::vector<TrashNoticeViewAction>{{TrashNoticeViewAction::OnAppear{}}}) << "with no notice on show";
    EXPECT_EQ(view.heightForWidth(300), 0);

    const auto shortNotice = TrashNoticeViewModelMapper{}.map({id(1), "Demo"});
    view.setNotice(shortNotice);
    const int oneLine = view.heightForWidth(300);
    // The view is still 0 high from the first resize, so it gets the height it asked for before
    // its lines are counted and its button is clicked.
    view.resize(300, oneLine);
    EXPECT_EQ(view.textLines(), 1);
    QTest::mouseClick(view.undoButton(), Qt::LeftButton);
    EXPECT_EQ(sent.back(), (TrashNoticeViewAction{TrashNoticeViewAction::UndoTapped{}}));

    auto save = [&](const QString& name) {
        QDir().mkpath(LIBRARY_LIST_PICTURES);
        // Twice the pixels with a device pixel ratio of 2 keeps the layout at its logical size and
        // draws it at double resolution.
        QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(DesignKit::AppColor::canvas());
        view.render(&image);
        EXPECT_TRUE(image.save(QString(LIBRARY_LIST_PICTURES) + "/" + name));
    };
    save("trash-notice-short.png");

    // A name four lines long at this width: three lines, the button in place at the end.
    const auto longNotice = TrashNoticeViewModelMapper{}.map(
        {id(2), "The whole quarterly planning meeting with every team lead, recorded from the big display in "
                "the meeting room, with the questions afterwards and the long discussion about the roadmap"});
    view.setNotice(longNotice);
    const int threeLines = view.heightForWidth(300);
    view.resize(300, threeLines);
    EXPECT_EQ(view.textLines(), 3);
    EXPECT_GT(threeLines, oneLine);
    // QRect::right() is left + width - 1, so a 14 pixel margin in a 300 pixel bar puts the
    // button's last column at 285.
    EXPECT_EQ(view.undoButton()->geometry().right(), 300 - 14 - 1);
    // Halving whole pixels rounds, so the centres may differ by one.
    EXPECT_LT(std::abs(view.undoButton()->geometry().center().y() - threeLines / 2), 2);
    save("trash-notice-long.png");

    view.setNotice(std::nullopt);
    EXPECT_EQ(view.heightForWidth(300), 0);
}

TEST(TrashNotice, TheBarDrawsTheNoticeOfItsStoreAndUndoesThroughIt)
{
    // Declared before the store, whose use cases hold references to both, so they are destroyed
    // after it.
    Feeds<TrashedRecording> trashed;
    std::vector<Uuid> putBack;
    StoreKit::Store<TrashNoticeReducer> store(
        TrashNoticeReducer::State{}, TrashNoticeReducer{}, [&](StoreKit::DependencyValues& values) {
            values.set(StoreKit::EffectClock{std::make_shared<AsyncKit::TestClock>()});
            values.set(StreamTrashedRecordingsUseCase{[&] { return trashed.make(); }});
            values.set(PutBackRecordingUseCase{[&](Uuid recording) -> AsyncKit::Task<void> {
                putBack.push_back(recording);
                co_return;
            }});
        });
    TrashNoticeView view(store.view());
    view.resize(300, 0);
    view.show();
    // The subscription comes from showing the view; yielding waits until the stream has been asked
    // for exactly once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return trashed.calls() == 1; }));

    trashed.yield({id(1), "Demo"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.notice().has_value(); }));
    EXPECT_EQ(view.notice()->text, "\u201CDemo\u201D was moved to the Trash.");
    EXPECT_GT(view.heightForWidth(300), 0);

    view.resize(300, view.heightForWidth(300));
    QTest::mouseClick(view.undoButton(), Qt::LeftButton);
    // The notice must be gone as soon as the click returns, while putting back runs as a task and
    // is waited for.
    EXPECT_FALSE(view.notice());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return putBack == std::vector<Uuid>{id(1)}; }));
}

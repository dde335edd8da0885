/*
 * Checks how the looks last used for cursor, zoom, backdrop and webcam are saved to a settings
 * suite. A look given to the source waits until 0.35 has passed on the clock without a further
 * change, and a change of one kind starts the wait again for all that are pending. A look equal to
 * the last one given is ignored, and releasing the source writes what is pending at once. Tests
 * move the clock by hand and then read the suite, stopping just short of the limit and then just
 * reaching it.
 */
#include <EditorFeature/Data/LocalDataSource/RememberedLooksLocalDataSource.h>

#include <AsyncKit/AsyncKit.h>
#include <FoundationKit/DefaultsSuite.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <memory>

using namespace EditorFeature;

namespace {

// A looks suite of the test's own, a test clock and a source whose settling runs on the GUI thread, so that
// advancing the clock runs the write.
class RememberedLooks : public ::testing::Test {
protected:
    // The suite and the clock are declared before the source because members are made in this
    // order and the source is built from both.
    FoundationKit::DefaultsSuite suite{"looks", TestSupport::makeTempFolder("looks")};
    std::shared_ptr<AsyncKit::TestClock> clock = std::make_shared<AsyncKit::TestClock>();
    std::unique_ptr<RememberedLooksLocalDataSource> source =
        std::make_unique<RememberedLooksLocalDataSource>(suite, clock, AsyncKit::mainExecutor());

    void TearDown() override
    {
        // Released while the suite is still there, since the release may write to it. Draining
        // afterwards lets work left on the main executor run before the next test.
        source.reset();
        AsyncKit::MainExecutor::shared().drain();
    }

    bool stored(const char* key) const { return suite.data(key).has_value(); }
    // Forgets what was written, so that a later write shows.
    void clearWritten()
    {
        // Removes the entries behind the source's back. The source still remembers the last look
        // it was given, which is what the tests of repeated looks rely on.
        for (const char* key : {"cursorStyle", "zoomStyle", "backdrop", "webcamLook"}) suite.remove(key);
    }
};

RodeDid::CursorStyle style(double size)
{
    RodeDid::CursorStyle style;
    style.size = size;
    return style;
}

RodeDid::Backdrop backdrop(double margin)
{
    RodeDid::Backdrop backdrop;
    backdrop.isOn = true;
    backdrop.margin = margin;
    return backdrop;
}

} // namespace

TEST_F(RememberedLooks, TheSameLookTwiceWritesOnceAndDoesNotPostponeTheWaitingWrite)
{
    source->rememberCursor(style(2));
    clock->advance(0.2);
    source->rememberCursor(style(2));
    // 0.2 and 0.14 make 0.34, just short of 0.35. Had the repeated look restarted the wait, the
    // write would be due at 0.55 and the check after the next 0.01 would fail.
    clock->advance(0.14);
    EXPECT_FALSE(stored("cursorStyle"));
    clock->advance(0.01);
    ASSERT_TRUE(stored("cursorStyle"));
    EXPECT_EQ(RodeDid::CursorStyle::remembered(suite), style(2));

    clearWritten();
    source->rememberCursor(style(2));
    clock->advance(1);
    EXPECT_FALSE(stored("cursorStyle")) << "a look equal to the last one given is not written again";
    EXPECT_EQ(clock->sleeperCount(), 0u);
}

TEST_F(RememberedLooks, AChangeOfAnyKindPostponesEveryPendingKind)
{
    source->rememberBackdrop(backdrop(0.1));
    clock->advance(0.2);
    RodeDid::ZoomStyle zoom;
    zoom.isOn = false;
    zoom.scale = 2.2;
    source->rememberZoom(zoom);
    // The zoom came at 0.2, so both writes are now due at 0.55 and this stops at 0.54. Left alone,
    // the backdrop would have been written at 0.35.
    clock->advance(0.34);
    EXPECT_FALSE(stored("backdrop"));
    EXPECT_FALSE(stored("zoomStyle"));
    clock->advance(0.01);
    EXPECT_EQ(RodeDid::Backdrop::remembered(suite), backdrop(0.1));
    EXPECT_EQ(RodeDid::ZoomStyle::remembered(suite), zoom);
    EXPECT_FALSE(stored("cursorStyle"));
    EXPECT_FALSE(stored("webcamLook"));
}

TEST_F(RememberedLooks, AZoomIsRememberedWithoutItsPlacedAndSkippedZooms)
{
    RodeDid::ZoomStyle zoom;
    zoom.scale = 2;
    zoom.skipped = {3, 7};
    zoom.placed = {RodeDid::ZoomStyle::Placed{FoundationKit::Uuid::random(), 1, 4, 2.5, 0.3, 0.4}};
    source->rememberZoom(zoom);
    clock->advance(0.35);
    const auto written = RodeDid::ZoomStyle::remembered(suite);
    EXPECT_EQ(written.scale, 2);
    EXPECT_TRUE(written.skipped.empty());
    EXPECT_TRUE(written.placed.empty());

    // Differing only in what is not remembered, the next zoom counts as the same.
    clearWritten();
    zoom.placed.clear();
    // Other skipped zooms and no placed ones, but the same scale: compared after these lists are
    // dropped, nothing has changed.
    zoom.skipped = {9};
    source->rememberZoom(zoom);
    clock->advance(1);
    EXPECT_FALSE(stored("zoomStyle"));
}

TEST_F(RememberedLooks, ALookChangedAndChangedBackWritesTheValueItCameBackTo)
{
    source->rememberBackdrop(backdrop(0.07));
    clock->advance(0.35);
    clearWritten();

    source->rememberBackdrop(backdrop(0.2));
    clock->advance(0.1);
    // The comparison is with the last look given, 0.2, and not with the last one written, 0.07, so
    // this counts as a change. It restarts the wait at 0.1, which makes the write due at 0.45.
    source->rememberBackdrop(backdrop(0.07));
    clock->advance(0.34);
    EXPECT_FALSE(stored("backdrop"));
    clock->advance(0.01);
    EXPECT_EQ(RodeDid::Backdrop::remembered(suite), backdrop(0.07));
}

TEST_F(RememberedLooks, ReleasingTheSourceWritesWhatIsPendingAtOnce)
{
    RodeDid::WebcamLook look;
    look.shape = RodeDid::WebcamLook::Shape::square;
    look.x = 0.25;
    source->rememberWebcamLook(look);
    source->rememberCursor(style(3));
    clock->advance(0.1);
    EXPECT_FALSE(stored("webcamLook"));

    // Only 0.1 of the 0.35 has passed, so both looks are still waiting and the release itself must
    // write them.
    source.reset();
    EXPECT_EQ(RodeDid::WebcamLook::remembered(suite), look);
    EXPECT_EQ(RodeDid::CursorStyle::remembered(suite), style(3));
    EXPECT_EQ(clock->sleeperCount(), 0u) << "the settling write was cancelled";

    clearWritten();
    clock->advance(1);
    EXPECT_FALSE(stored("webcamLook")) << "the cancelled write writes nothing later";
}

TEST_F(RememberedLooks, TheSettlingWriteRunsOnThePool)
{
    source.reset();
    clearWritten();
    // Without an executor argument the source uses its default one, so the write no longer runs on
    // the GUI thread and the checks below have to wait for it.
    source = std::make_unique<RememberedLooksLocalDataSource>(suite, clock);
    source->rememberCursor(style(4));
    // The time counts from the change, whenever the pool gets to the task.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return clock->sleeperCount() == 1; }));
    clock->advance(0.35);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stored("cursorStyle"); }));
    EXPECT_EQ(RodeDid::CursorStyle::remembered(suite), style(4));
}

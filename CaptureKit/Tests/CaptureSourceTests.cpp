/*
 * Checks how capture sources are identified and compared, and how a source catalog lists displays
 * and windows, makes thumbnails and turns a source into a capture filter with an optional crop.
 * The catalog tests fill a fake backend with a listing, build a catalog on it, refresh it and then
 * read the catalog's state. Refreshing finishes through a callback, so most tests go through a
 * helper that waits for it. Counters and a lock in the fake backend show how often and how
 * concurrently the catalog calls it.
 */
#include <CaptureKit/CaptureError.h>
#include <CaptureKit/CaptureSource.h>
#include <CaptureKit/SourceCatalog.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace CaptureKit;
using FoundationKit::Rect;

namespace {

CaptureKit::Display display(std::uint32_t id, Rect frame) { return CaptureKit::Display{id, frame, "screen"}; }

// The defaults describe a window the catalog offers once the frame is large enough, so a test
// names only what it wants to differ. A negative pid leaves the owning application unset, which is
// not the same as an owner with an empty name.
Window window(std::uint32_t id, Rect frame, std::int64_t pid = 100, std::string app = "xlogo", int layer = 0,
              bool onScreen = true)
{
    Window w;
    w.windowID = id;
    w.frame = frame;
    w.windowLayer = layer;
    w.isOnScreen = onScreen;
    if (pid >= 0) w.owningApplication = Application{pid, app};
    return w;
}

// Must differ from the default pid of 100 in the window helper, or ordinary test windows would
// count as the program's own.
constexpr std::int64_t ownPid = 4242;

// A window server of our own making: a listing that can fail, pictures of any size, and a gate that holds
// the listing until the test lets it go.
class FakeBackend : public CaptureBackend {
public:
    // Tests change the content and the failure only while no refresh is running; a listing reads
    // both under the gate.
    ShareableContent content;
    std::optional<std::string> failure;
    std::atomic<int> listings{0};
    std::atomic<int> screenshots{0};
    std::atomic<int> atOnce{0};
    // Highest number of screenshot calls that were ever inside the backend together.
    std::atomic<int> mostAtOnce{0};
    // A test that holds this keeps a refresh in its listing stage. That works only because the
    // listing does not run on the test's own thread, which would otherwise wait for itself.
    std::mutex gate;

    ShareableContent shareableContent() override
    {
        std::lock_guard hold(gate);
        // Counted before the failure check, so a listing that throws is counted too.
        ++listings;
        if (failure) throw CaptureError(*failure);
        return content;
    }

    // Ignores the filter and returns a picture of exactly the size asked for, so a thumbnail's
    // size shows what the catalog requested.
    std::optional<QImage> screenshot(const ContentFilter&, int width, int height) override
    {
        int now = ++atOnce;
        int most = mostAtOnce;
        // Raises the maximum without losing a concurrent update: a failed exchange reloads most
        // with the stored value, and the loop ends once that is at least now.
        while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {}
        // Keeps each call inside long enough for parallel calls to overlap; without the pause they
        // could finish one by one and the maximum would say little.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++screenshots;
        --atOnce;
        QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red);
        return picture;
    }
};

void refreshAndWait(SourceCatalog& catalog)
{
    bool done = false;
    catalog.refresh([&] { done = true; });
    // A failed ASSERT leaves only this helper, so the calling test carries on with its own checks
    // after a timeout.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }, 20000));
}

} // namespace

TEST(CaptureSource, IdsAreaAndKind)
{
    auto d1 = display(1, {1512, 0, 1920, 1080});
    EXPECT_EQ(CaptureSource::display(display(1, {0, 0, 10, 10})).id(), "display 1");
    EXPECT_EQ(CaptureSource::window(window(4242, {})).id(), "window 4242");
    auto region = CaptureSource::region(d1, {100, 50, 640, 360});
    // The id holds the display number and the rectangle relative to that display, with one decimal
    // place. The display's offset of 1512 does not appear in it.
    EXPECT_EQ(region.id(), "region 1 (100.0, 50.0, 640.0, 360.0)");
    EXPECT_EQ(CaptureSource::region(d1, {0.5, 1, 101.4, 57.6}).id(), "region 1 (0.5, 1.0, 101.4, 57.6)");
    // The area is in the coordinates shared by all displays: 1512 + 100 = 1612 across and 0 + 50 =
    // 50 down, with the size unchanged.
    EXPECT_EQ(region.area(), Rect(1612, 50, 640, 360));
    EXPECT_EQ(region.kind(), CaptureSource::Kind::region);
    EXPECT_EQ(CaptureSource::window(window(7, {5, 6, 7, 8})).area(), Rect(5, 6, 7, 8));
    EXPECT_EQ(CaptureSource::window(window(7, {})).kind(), CaptureSource::Kind::window);
}

TEST(CaptureSource, EqualityFollowsTheSameDisplayOrWindow)
{
    auto d = display(1, {0, 0, 100, 100});
    auto moved = display(1, {50, 0, 100, 100});
    // Displays and windows compare by number alone, so one that has moved or been resized is still
    // the same source. Regions also compare their rectangle.
    EXPECT_EQ(CaptureSource::display(d), CaptureSource::display(moved));
    EXPECT_NE(CaptureSource::display(d), CaptureSource::display(display(2, {0, 0, 100, 100})));
    EXPECT_EQ(CaptureSource::window(window(3, {0, 0, 1, 1})), CaptureSource::window(window(3, {9, 9, 9, 9})));
    EXPECT_NE(CaptureSource::region(d, {0, 0, 10, 10}), CaptureSource::region(d, {0, 0, 10, 11}));
    // Both cover the same area, but a display and a region of it are different kinds and never
    // equal.
    EXPECT_NE(CaptureSource::display(d), CaptureSource::region(d, {0, 0, 100, 100}));
}

TEST(SourceCatalog, OffersOnlyNormalVisibleForeignNamedWindowsOfSize)
{
    struct Case {
        const char* name;
        Window window;
        bool offered;
    };
    // Each refused window breaks a single rule, so a failure points to that rule. 160 by 120 is
    // the smallest size offered, and both limits are tested one below.
    const Case cases[] = {
        {"160 x 120", window(1, {0, 0, 160, 120}), true},
        {"159 wide", window(2, {0, 0, 159, 400}), false},
        {"119 high", window(3, {0, 0, 400, 119}), false},
        {"other layer", window(4, {0, 0, 400, 400}, 100, "dock", 1), false},
        {"not on screen", window(5, {0, 0, 400, 400}, 100, "xlogo", 0, false), false},
        {"our own", window(6, {0, 0, 400, 400}, ownPid, "Vantrel"), false},
        {"no name", window(7, {0, 0, 400, 400}, 100, ""), false},
        {"no owner", window(8, {0, 0, 400, 400}, -1), false},
    };
    for (const auto& c : cases) EXPECT_EQ(SourceCatalog::isOffered(c.window, ownPid), c.offered) << c.name;
}

TEST(SourceCatalog, ThumbnailSizes)
{
    using Size = std::optional<std::pair<int, int>>;
    // The width becomes 520 and the height follows the proportions, rounded down: 520 * 982 / 1512
    // = 337.7, giving 337.
    EXPECT_EQ(SourceCatalog::thumbnailSize({0, 0, 1512, 982}), Size({520, 337}));
    EXPECT_EQ(SourceCatalog::thumbnailSize({0, 0, 160, 120}), Size({520, 390}));
    // 520 * 1 / 1000 is about 0.5, which would round down to nothing, so the height is held at 1.
    // A side of zero gives no size at all.
    EXPECT_EQ(SourceCatalog::thumbnailSize({0, 0, 1000, 1}), Size({520, 1}));
    EXPECT_EQ(SourceCatalog::thumbnailSize({0, 0, 0, 100}), Size());
    EXPECT_EQ(SourceCatalog::thumbnailSize({0, 0, 100, 0}), Size());
}

TEST(SourceCatalog, RefreshListsInOrderWithThumbnailsFourAtATime)
{
    auto backend = std::make_shared<FakeBackend>();
    backend->content.applications = {{100, "xlogo"}, {ownPid, "Vantrel"}};
    backend->content.displays = {display(1, {0, 0, 1920, 1080}), display(2, {1920, 0, 1280, 1024})};
    // Numbers run downwards from 10 to 4, so a catalog that sorted by number would fail the order
    // checks below.
    for (std::uint32_t id = 10; id < 17; ++id) backend->content.windows.push_back(window(20 - id, {0, 0, 400, 300}));
    backend->content.windows.push_back(window(99, {0, 0, 400, 300}, ownPid, "Vantrel"));
    SourceCatalog catalog(backend, {true, ownPid});
    int windowSignals = 0;
    QObject::connect(&catalog, &SourceCatalog::windowsChanged, [&] { ++windowSignals; });
    refreshAndWait(catalog);

    EXPECT_TRUE(catalog.loaded());
    EXPECT_FALSE(catalog.error());
    ASSERT_TRUE(catalog.own());
    EXPECT_EQ(catalog.own()->processID, ownPid);
    ASSERT_EQ(catalog.windows().size(), 7u);
    EXPECT_EQ(catalog.windows().front().windowID, 10u);  // listing order, not sorted
    EXPECT_EQ(catalog.windows().back().windowID, 4u);
    // Seven offered windows and two displays; the program's own window gets no thumbnail. The keys
    // are the source ids, and display 2 comes to 520 * 1024 / 1280 = 416 high.
    EXPECT_EQ(catalog.thumbnails().size(), 9u);
    EXPECT_EQ(catalog.thumbnails().at("display 2")->size(), QSize(520, 416));
    EXPECT_LE(backend->mostAtOnce.load(), 4);
    EXPECT_EQ(windowSignals, 1);

    // The same listing again notifies nobody about windows.
    refreshAndWait(catalog);
    EXPECT_EQ(windowSignals, 1);
}

TEST(SourceCatalog, ARefreshDuringARefreshChangesNothing)
{
    auto backend = std::make_shared<FakeBackend>();
    backend->content.displays = {display(1, {0, 0, 800, 600})};
    SourceCatalog catalog(backend, {false, ownPid});
    bool firstDone = false;
    bool secondDone = false;
    {
        // With the gate held the first refresh cannot finish, so the second call is certain to
        // arrive while it is running.
        std::lock_guard hold(backend->gate);
        catalog.refresh([&] { firstDone = true; });
        catalog.refresh([&] { secondDone = true; });
        // The second callback has already run although the listing is still blocked, so a refused
        // refresh reports back at once instead of waiting for the first.
        EXPECT_TRUE(secondDone);
        EXPECT_TRUE(catalog.refreshing());
    }
    // The wait has to come after the gate is released, since the listing needs it to go on.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return firstDone; }, 20000));
    EXPECT_EQ(backend->listings.load(), 1);
    EXPECT_EQ(catalog.displays().size(), 1u);
    EXPECT_FALSE(catalog.refreshing());
}

TEST(SourceCatalog, FailedListingKeepsTheListsAndWithoutThumbnailsNoneAreMade)
{
    auto backend = std::make_shared<FakeBackend>();
    backend->content.displays = {display(1, {0, 0, 800, 600})};
    backend->content.windows = {window(5, {0, 0, 400, 300})};
    SourceCatalog catalog(backend, {false, ownPid});
    refreshAndWait(catalog);
    EXPECT_TRUE(catalog.thumbnails().empty());
    EXPECT_EQ(backend->screenshots.load(), 0);
    EXPECT_EQ(catalog.windows().size(), 1u);

    // A failed refresh still calls back, records the exception's text as the error and leaves the
    // earlier lists and the loaded flag as they were. The next good refresh clears the error.
    backend->failure = "The X server went away.";
    refreshAndWait(catalog);
    EXPECT_EQ(catalog.error(), std::optional<std::string>("The X server went away."));
    EXPECT_TRUE(catalog.loaded());
    EXPECT_EQ(catalog.windows().size(), 1u);
    EXPECT_EQ(catalog.displays().size(), 1u);

    backend->failure.reset();
    refreshAndWait(catalog);
    EXPECT_FALSE(catalog.error());
}

TEST(SourceCatalog, CaptureFiltersAndCrops)
{
    auto backend = std::make_shared<FakeBackend>();
    auto d = display(1, {0, 0, 1920, 1080});
    backend->content.applications = {{ownPid, "Vantrel"}};
    backend->content.displays = {d};
    backend->content.windows = {window(5, {10, 10, 400, 300})};
    SourceCatalog catalog(backend, {false, ownPid});

    // Before our own program is known, nothing is left out.
    auto before = catalog.capture(CaptureSource::display(d));
    // The catalog learns of its own application from a listing, so the same kind of capture
    // excludes the process only after a refresh.
    EXPECT_TRUE(std::get<ContentFilter::DisplayContent>(before.filter.content).excludedProcesses.empty());

    refreshAndWait(catalog);
    auto region = catalog.capture(CaptureSource::region(d, {100, 50, 640, 360}));
    EXPECT_EQ(region.crop, std::optional<Rect>(Rect(100, 50, 640, 360)));
    EXPECT_EQ(std::get<ContentFilter::DisplayContent>(region.filter.content).excludedProcesses,
              std::vector<std::int64_t>{ownPid});
    auto onWindow = catalog.capture(CaptureSource::window(backend->content.windows[0]));
    EXPECT_FALSE(onWindow.crop);
    EXPECT_EQ(std::get<ContentFilter::WindowContent>(onWindow.filter.content).window.windowID, 5u);
    // The content rectangle of a window starts at 0, 0 although the window itself stands at 10,
    // 10.
    EXPECT_EQ(onWindow.filter.contentRect(), Rect(0, 0, 400, 300));

    // The lookup goes by number: window 5 is found despite its empty frame, while window 6 is not
    // in the listing and gives nothing.
    EXPECT_EQ(catalog.current(CaptureSource::window(window(5, {}))), CaptureSource::window(window(5, {})));
    EXPECT_FALSE(catalog.current(CaptureSource::window(window(6, {}))));
    EXPECT_FALSE(catalog.current(std::nullopt));
    // A region survives as long as its display is listed. Display 1 starts at 0, 0, so the area
    // equals the region's own rectangle.
    auto rebuilt = catalog.current(CaptureSource::region(display(1, {}), {1, 2, 3, 4}));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->area(), Rect(1, 2, 3, 4));
}

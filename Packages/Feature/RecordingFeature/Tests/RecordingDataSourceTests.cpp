#include <RecordingFeature/Data/LocalDataSource/CaptureChoicesLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/NewTakesLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/PermissionsLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/RememberedLooksLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/SourcesLocalDataSource.h>
#include <RecordingFeature/Data/Mapper/CaptureChoicesMapper.h>
#include <RecordingFeature/Data/Mapper/NewTakeMapper.h>
#include <RecordingFeature/Data/Mapper/SourceTitleMapper.h>
#include <RecordingFeature/Data/Mapper/SourcesMapper.h>
#include <RecordingFeature/RecordingStrings.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <CaptureKit/CameraHub.h>
#include <FoundationKit/Log.h>
#include <RodeDid/TakeLibrary.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>

using namespace RecordingFeature;
using namespace CaptureKit;
namespace fs = std::filesystem;

namespace {

// Shared by the listed application and the windows built below, so both describe the same owner.
constexpr std::int64_t otherProcessId = 777;

// The window server as the catalog sees it. While `blocking`, a listing waits for release() holding what was
// listed when it began, as a slow window server would.
class SlowBackend : public CaptureBackend {
public:
    // The mutex covers every field. The wait gives it up, so set(), enteredCount() and release()
    // can still run while a listing is held back.
    ShareableContent shareableContent() override
    {
        std::unique_lock lock(mutex);
        // Copied before the wait, so a set() made meanwhile reaches later listings but not this
        // one.
        ShareableContent listed = content;
        // Counted under the same lock as the copy. A test that sees the count rise therefore knows
        // that this listing already has its contents.
        ++entered;
        // With `blocking` false the predicate holds at once and nothing waits. It stays false
        // after release(), so later listings pass straight through.
        changed.wait(lock, [this] { return !blocking; });
        return listed;
    }
    // Offers no pictures; the tests on this backend look at names, titles and counts.
    std::optional<QImage> screenshot(const ContentFilter&, int, int) override { return std::nullopt; }
    // The flag changes under the mutex, so a listing cannot test it, miss the notification and
    // then sleep for good. Notifying after the lock is given up spares the woken thread a wait for
    // it.
    void release()
    {
        {
            std::lock_guard lock(mutex);
            blocking = false;
        }
        changed.notify_all();
    }
    // Replaces what the next listing returns; one that is already waiting keeps its own copy.
    void set(ShareableContent next)
    {
        std::lock_guard lock(mutex);
        content = std::move(next);
    }
    int enteredCount()
    {
        std::lock_guard lock(mutex);
        return entered;
    }

    std::mutex mutex;
    std::condition_variable changed;
    ShareableContent content;
    bool blocking = false;
    // Listings begun, not listings finished: one that is still held back counts too.
    int entered = 0;
};

// Only the windows vary. The single display has number 1 and the name "screen", which says nothing
// about the device and so brings out the place-based naming tested below.
ShareableContent listingOf(std::vector<CaptureKit::Window> windows)
{
    ShareableContent content;
    content.applications = {{otherProcessId, "Files"}};
    content.displays = {{1, {0, 0, 1920, 1080}, "screen"}};
    content.windows = std::move(windows);
    return content;
}

// The frame runs from (100, 100) to (900, 700), wholly inside the 1920 by 1080 display of
// listingOf().
CaptureKit::Window window(std::uint32_t id, std::string title)
{
    return {id, {100, 100, 800, 600}, 0, true, Application{otherProcessId, "Files"}, std::move(title)};
}

// A capture machinery on fake parts. The environment takes plain pointers to hub and hotKey, so
// they are declared before the machinery and destroyed after it. Tests in turn declare the rig
// before the data source that shares its machinery.
struct Machinery {
    std::shared_ptr<SlowBackend> backend = std::make_shared<SlowBackend>();
    // The hub is given an empty list of sources, so no camera of the test computer gets in.
    CameraHub hub{[] { return std::vector<std::shared_ptr<CameraSource>>{}; }};
    StopHotKey hotKey{nullptr};
    std::shared_ptr<CaptureMachinery> machinery;

    // The permissions go on as a plain pointer, null when a test does not need them. A test that
    // passes its own must declare it before the rig.
    explicit Machinery(Permissions* permissions = nullptr)
    {
        // Set before the machinery exists, so even its first listing finds window 42.
        backend->set(listingOf({window(42, "Home")}));
        CaptureMachinery::Environment environment;
        environment.backend = backend;
        environment.hub = &hub;
        environment.hotKey = &hotKey;
        environment.cameraFolder = TestSupport::makeTempFolder("camera");
        machinery = std::make_shared<CaptureMachinery>(permissions, environment);
    }
};

// Runs one task to its end from plain test code. The check is an EXPECT because an ASSERT returns
// without a value, which does not compile in a function that returns one.
template <class T>
T runSource(AsyncKit::Task<T> task)
{
    auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), std::move(task));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, 20000));
    return handle.result();
}

// A listing that was read without failure; windows and cameras may be left out.
SourceListing listing(std::vector<SourceCard> displays, std::vector<SourceCard> windows = {},
                      std::vector<CameraDevice> cameras = {})
{
    return {std::move(displays), std::move(windows), std::move(cameras), true, std::nullopt};
}

// An absent name stands for a display that the system does not name.
SourceCard displayCard(std::uint32_t number, std::optional<std::string> name)
{
    return {SourceCard::Subject::display(number, std::move(name)), {0, 0, 1920, 1080}, nullptr};
}

} // namespace

// App and title are joined by an em dash only when both have text and differ. A missing or empty
// part drops out, a title equal to the app is not repeated, and with neither left the result is
// "Window".
TEST(RecordingStrings, AWindowIsTitledByItsAppAndTitle)
{
    struct Case {
        std::optional<std::string> app;
        std::optional<std::string> title;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Mail", "Inbox", "Mail \u2014 Inbox"},
        {"Mail", "Mail", "Mail"},
        {"Mail", std::nullopt, "Mail"},
        {"Mail", "", "Mail"},
        {std::nullopt, "Inbox", "Inbox"},
        {"", "Inbox", "Inbox"},
        {std::nullopt, std::nullopt, "Window"},
        {"", "", "Window"},
        // Only the empty text counts as empty.
        {"Mail", "  ", "Mail \u2014   "},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(RecordingStrings::window(each.app, each.title), each.expected)
            << each.app.value_or("<none>") << " / " << each.title.value_or("<none>");
    }
}

// A title is looked up by the source's identity. A region borrows its display's title, fallback
// included, so region 2 becomes "Area of Display 2". A source not in the listing gets no title at
// all: display 9 does not turn into "Display 9", though its number is known.
TEST(SourceTitleMapper, EverySourceIsTitledFromTheListingOrNotAtAll)
{
    // Display 2 has no name and window 43 repeats its app, so the fallback and the shortened title
    // are both exercised.
    const auto offered = listing({displayCard(1, "DELL U2720Q"), displayCard(2, std::nullopt)},
                                 {{SourceCard::Subject::window(42, "Mail", "Inbox"), {}, nullptr},
                                  {SourceCard::Subject::window(43, "Mail", "Mail"), {}, nullptr}},
                                 {{"cam-1", "Desk Camera", CameraDevice::Kind::external}});
    struct Case {
        const char* name;
        SourceID source;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a display the system names", SourceID::display(1), "DELL U2720Q"},
        {"a display without a name", SourceID::display(2), "Display 2"},
        {"a display no longer listed", SourceID::display(9), std::nullopt},
        {"a region on a named display", SourceID::region(1, {0, 0, 200, 100}), "Area of DELL U2720Q"},
        {"a region on an unnamed display", SourceID::region(2, {0, 0, 200, 100}), "Area of Display 2"},
        {"a region on a display no longer listed", SourceID::region(9, {0, 0, 200, 100}), std::nullopt},
        {"a window", SourceID::window(42), "Mail \u2014 Inbox"},
        {"a window titled like its app", SourceID::window(43), "Mail"},
        {"a window that closed", SourceID::window(44), std::nullopt},
        {"a camera", SourceID::camera("cam-1"), "Desk Camera"},
        {"an unplugged camera", SourceID::camera("cam-2"), std::nullopt},
    };
    for (const auto& each : cases) EXPECT_EQ(SourceTitleMapper::map(each.source, offered), each.expected) << each.name;
}

// The numbers 7 before 3 and the cameras "b" before "a" would show up any sorting. Display 3 stays
// nameless here, since the fallback name belongs to SourceTitleMapper.
TEST(SourcesMapper, CopiesEveryDisplayWindowAndCameraInOrder)
{
    // One picture object serves both input and expectation, because cards compare pictures by
    // identity and a copy with equal pixels would not match.
    auto picture = std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32_Premultiplied);
    // Not loaded, with a failure text, and yet with cards: the mapper must pass these on as they
    // are and not derive one from another.
    SourcesDataModel read{{{7, "Studio", {0, 0, 100, 50}, picture}, {3, std::nullopt, {100, 0, 10, 10}, nullptr}},
                          {{42, std::nullopt, "Notes", {1, 2, 3, 4}, nullptr}},
                          false,
                          "The window list could not be read."};
    const auto mapped = SourcesMapper::map(read, {{"b", "Back", CameraDataModel::Kind::builtIn},
                                                  {"a", "Phone", CameraDataModel::Kind::continuity}});
    const SourceListing expected{
        {{SourceCard::Subject::display(7, "Studio"), {0, 0, 100, 50}, picture},
         {SourceCard::Subject::display(3), {100, 0, 10, 10}, nullptr}},
        {{SourceCard::Subject::window(42, std::nullopt, "Notes"), {1, 2, 3, 4}, nullptr}},
        {{"b", "Back", CameraDevice::Kind::builtIn}, {"a", "Phone", CameraDevice::Kind::continuity}},
        false,
        "The window list could not be read."};
    EXPECT_EQ(mapped, expected);
}

// refresh() does the reading, and listing() then returns the result without waiting.
TEST(SourcesLocalDataSource, ListsTheCatalogWithAppsAndTitles)
{
    Machinery rig;
    SourcesLocalDataSource sources(rig.machinery);
    // Before the first refresh an empty listing must be recognisable as not read yet.
    EXPECT_FALSE(sources.listing().isLoaded);
    runSource(sources.refresh());
    const auto listed = sources.listing();
    // An ASSERT, because the lines after it index the first element.
    ASSERT_EQ(listed.displays.size(), 1u);
    EXPECT_EQ(listed.displays[0].id, 1u);
    EXPECT_EQ(listed.displays[0].screenName, "Display 1"); // the server calls its only output "screen"
    ASSERT_EQ(listed.windows.size(), 1u);
    EXPECT_EQ(listed.windows[0].appName, "Files");
    EXPECT_EQ(listed.windows[0].title, "Home");
    EXPECT_TRUE(listed.isLoaded);
    EXPECT_FALSE(listed.failure);
}

// A model reported by the screen wins, and an empty one counts as none. Next comes the server's
// name if it has the form of a connector. Otherwise the screen is called by its place, counted
// left to right and then top to bottom. Names come back in the order of the displays passed in,
// not in counting order.
TEST(SourcesLocalDataSource, DisplaysAreNamedByModelConnectorOrPlaceNeverByTheServersNumber)
{
    using Display = CaptureKit::Display;
    struct Case {
        const char* name;
        std::vector<Display> displays;
        // Parallel to `displays`: one entry for each, absent when the screen reports no model.
        std::vector<std::optional<std::string>> models;
        std::vector<std::string> expected;
    };
    // In the second case the left edges 1920, 0 and -1280 take places 3, 2 and 1, which gives
    // "Display 3", "Display 2", "Display 1". Screens with connector names still use up a place: in
    // the fourth case the third screen is "Display 3" although no other is called by its place
    // before it. "DPMS" begins like a connector but has no number, so it becomes "Display 6".
    const std::vector<Case> cases = {
        {"one server screen", {{60, {0, 0, 1920, 1080}, "screen"}}, {std::nullopt}, {"Display 1"}},
        {"counted left to right whatever the server's order",
         {{71, {1920, 0, 1280, 1024}, "default"}, {70, {0, 0, 1920, 1080}, ""}, {72, {-1280, 200, 1280, 720}, "VIRTUAL1"}},
         {std::nullopt, std::nullopt, std::nullopt},
         {"Display 3", "Display 2", "Display 1"}},
        {"stacked screens top to bottom",
         {{5, {0, 1080, 1920, 1080}, "XWAYLAND1"}, {4, {0, 0, 1920, 1080}, "XWAYLAND0"}},
         {std::nullopt, std::nullopt},
         {"Display 2", "Display 1"}},
        {"connectors keep their names, the rest their places",
         {{1, {0, 0, 1920, 1080}, "eDP-1"}, {2, {1920, 0, 2560, 1440}, "HDMI-A-1"}, {3, {4480, 0, 800, 600}, "screen"},
          {4, {5280, 0, 800, 600}, "DP2"}, {5, {6080, 0, 800, 600}, "DisplayPort-0"}, {6, {6880, 0, 800, 600}, "DPMS"}},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         {"eDP-1", "HDMI-A-1", "Display 3", "DP2", "DisplayPort-0", "Display 6"}},
        {"a model the screen reports comes first",
         {{1, {0, 0, 1920, 1080}, "HDMI-1"}, {2, {1920, 0, 1920, 1080}, "screen"}},
         {std::string("DELL U2720Q"), std::string()},
         {"DELL U2720Q", "Display 2"}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(SourcesLocalDataSource::displayNames(each.displays, each.models), each.expected) << each.name;
}

// A refresh asked for while another is under way must not settle for the older listing, since the
// windows may have changed after that one began.
TEST(SourcesLocalDataSource, ARefreshDuringAnotherEndsOnTheNewerListing)
{
    Machinery rig;
    SourcesLocalDataSource sources(rig.machinery);
    rig.backend->blocking = true;
    auto first = AsyncKit::spawn(AsyncKit::mainExecutor(), sources.refresh());
    // Waits until the first listing has copied the single window; replacing the content earlier
    // could let the first refresh see both.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.backend->enteredCount() == 1; }, 20000));
    rig.backend->set(listingOf({window(42, "Home"), window(43, "Downloads")}));
    auto second = AsyncKit::spawn(AsyncKit::mainExecutor(), sources.refresh());
    // The condition never holds, so this just lets time pass in which the second refresh could
    // finish too early.
    TestSupport::waitUntil([] { return false; }, 50);
    EXPECT_FALSE(second.isFinished());
    // Lets the held listing go, and the one made for the second refresh then passes without a
    // stop.
    rig.backend->release();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.isFinished() && second.isFinished(); }, 20000));
    // Exactly two listings: the second refresh neither shared the first nor caused an extra one.
    EXPECT_EQ(rig.backend->enteredCount(), 2);
    // Both windows can only come from the second listing, as the first had copied window 42 alone.
    EXPECT_EQ(sources.listing().windows.size(), 2u);
}

// Lists that arrive while nobody reads must replace each other instead of queueing up.
TEST(SourcesLocalDataSource, ASlowReaderOfTheCamerasSeesOnlyTheLatestList)
{
    Machinery rig;
    // A source that hands a list over only to a reader waiting for it: an accepted list has been taken.
    auto [devices, feed] = AsyncKit::AsyncStream<CameraMonitor::Devices>::makeStream(AsyncKit::BufferingPolicy::oldest(0));
    // Held by a shared pointer so that the lambda below can move the stream out. That empties it,
    // so deviceStream can hand it over only once.
    auto kept = std::make_shared<AsyncKit::AsyncStream<CameraMonitor::Devices>>(std::move(devices));
    SourcesLocalDataSource::Environment environment;
    environment.deviceStream = [kept] { return std::move(*kept); };
    SourcesLocalDataSource sources(rig.machinery, environment);
    auto cameras = sources.cameraStream();
    // Repeats the yield until it is accepted, so on return the data source has taken the list. The
    // init-capture gives the structured binding a plain reference to capture.
    const auto give = [&feed = feed](CameraMonitor::Devices list) {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return feed.yield(list) == AsyncKit::YieldResult::enqueued; }, 20000));
    };
    using Kind = WebcamRecorder::Device::Kind;
    give({{"a", "One", Kind::builtIn}});
    give({{"a", "One", Kind::builtIn}, {"b", "Two", Kind::external}});
    give({{"b", "Two", Kind::external}});
    // Taken again only once the last one went through.
    give({{"b", "Two", Kind::external}});
    // Reading starts only after all the lists went in. A queue would give camera "a" first;
    // keeping the latest gives "b" alone.
    auto reader = AsyncKit::spawn(AsyncKit::mainExecutor(), [&cameras]() -> AsyncKit::Task<std::vector<CameraDataModel>> {
        co_return *co_await cameras.next();
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reader.isFinished(); }, 20000));
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces, here and in the comparisons below.
    EXPECT_EQ(reader.result(), (std::vector<CameraDataModel>{{"b", "Two", CameraDataModel::Kind::external}}));
}

// A change that is undone before it is read must not reach the reader as a repeated element.
TEST(PermissionsLocalDataSource, TwoEqualReadingsInARowMakeOneElement)
{
    // The environment's lambdas share ownership of these values, and being atomic they can be
    // changed here whatever thread reads them.
    auto microphone = std::make_shared<std::atomic<Permissions::Microphone>>(Permissions::Microphone::allowed);
    auto camera = std::make_shared<std::atomic<Permissions::Microphone>>(Permissions::Microphone::allowed);
    FoundationKit::DefaultsSuite suite("permissions", TestSupport::makeTempFolder("suite"));
    Permissions::Environment environment;
    environment.screenAllowed = [] { return true; };
    environment.microphoneStatus = [microphone] { return microphone->load(); };
    environment.cameraStatus = [camera] { return camera->load(); };
    environment.pretendDenied = false;
    // A suite in a temporary folder, so the user's own settings are neither read nor changed. It
    // is passed by pointer and therefore declared before the permissions.
    environment.defaults = &suite;
    environment.settingsProgram = [] { return std::nullopt; };
    Permissions permissions(environment);
    Machinery rig(&permissions);
    PermissionsLocalDataSource source(rig.machinery);

    auto readings = std::make_shared<std::vector<CapturePermissionsDataModel>>();
    auto stream = std::make_shared<AsyncKit::AsyncStream<CapturePermissionsDataModel>>(source.standings());
    // Collects elements until the stream gives nothing more. Both pointers are captured by value,
    // so the stream and the list live as long as the reader's closure.
    auto reader = AsyncKit::spawn(AsyncKit::mainExecutor(), [stream, readings]() -> AsyncKit::Task<void> {
        while (auto reading = co_await stream->next()) readings->push_back(*reading);
    });
    // The first element comes without any change having been made. Waiting for it fixes the
    // reading that later ones are compared with.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return readings->size() == 1; }, 20000));
    EXPECT_EQ(readings->front(),
              (CapturePermissionsDataModel{true, false, Permissions::Microphone::allowed, Permissions::Microphone::allowed, true}));

    // Two changes before the next reading, ending where they began: the reading equals the last one given.
    microphone->store(Permissions::Microphone::denied);
    // Refreshed after each change, so the denial is really noted before it is taken back.
    permissions.refresh();
    microphone->store(Permissions::Microphone::allowed);
    permissions.refresh();
    camera->store(Permissions::Microphone::denied);
    TestSupport::waitUntil([] { return false; }, 50);
    permissions.refresh();
    // At least two, not exactly two, so that a surplus element ends the wait and is caught by the
    // exact check below.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return readings->size() >= 2; }, 20000));
    // Leaves time for a late surplus element to arrive before the count is taken.
    TestSupport::waitUntil([] { return false; }, 50);
    // The opening reading and the camera's denial; the microphone's way there and back added
    // nothing.
    ASSERT_EQ(readings->size(), 2u);
    EXPECT_EQ(readings->back().camera, Permissions::Microphone::denied);
    EXPECT_EQ(readings->back().microphone, Permissions::Microphone::allowed);
    // The loop would go on waiting for elements, so it is cancelled, and its end awaited, before
    // the rig and the permissions go away.
    reader.cancel();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return reader.isFinished(); }, 20000));
}

TEST(PermissionsLocalDataSource, EachKindOpensItsOwnSettingsPage)
{
    // Compares the text; EXPECT_EQ on C strings would compare their addresses.
    EXPECT_STREQ(PermissionsLocalDataSource::anchor(PermissionKind::screenRecording), "Privacy_ScreenCapture");
    EXPECT_STREQ(PermissionsLocalDataSource::anchor(PermissionKind::microphone), "Privacy_Microphone");
    EXPECT_STREQ(PermissionsLocalDataSource::anchor(PermissionKind::camera), "Privacy_Camera");
}

// Absent values become 60 frames, a countdown of 3, no sound and no camera. The two sound flags
// fold into one choice, where the microphone counts only if the last flag is true: with it false,
// both sounds become the computer alone, and the microphone alone becomes none.
TEST(CaptureChoicesMapper, StoredOptionsWithTheirDefaults)
{
    struct Case {
        const char* name;
        CaptureChoicesDataModel stored;
        CaptureChoices expected;
    };
    // The rates 1, 24 and 120 are kept, while 0, -30 and 1000 are replaced by 60 rather than moved
    // to the nearest limit. The countdown is not checked in this way: a stored 0 is kept and not
    // taken for absent, and -2 passes too.
    const std::vector<Case> cases = {
        {"nothing stored", {}, {60, 3, SoundChoice::none, std::nullopt, true}},
        {"both sounds", {30, 5, true, true, "cam", true}, {30, 5, SoundChoice::both, "cam", true}},
        {"both sounds without the microphone beside the screen", {30, 5, true, true, std::nullopt, false},
         {30, 5, SoundChoice::computer, std::nullopt, false}},
        {"the microphone alone", {std::nullopt, std::nullopt, false, true, std::nullopt, true},
         {60, 3, SoundChoice::microphone, std::nullopt, true}},
        {"the microphone alone without it beside the screen", {std::nullopt, std::nullopt, false, true, std::nullopt, false},
         {60, 3, SoundChoice::none, std::nullopt, false}},
        {"the computer alone", {std::nullopt, std::nullopt, true, false, std::nullopt, true},
         {60, 3, SoundChoice::computer, std::nullopt, true}},
        {"no countdown", {std::nullopt, 0, false, false, std::nullopt, true}, {60, 0, SoundChoice::none, std::nullopt, true}},
        {"a negative countdown passes", {std::nullopt, -2, false, false, std::nullopt, true},
         {60, -2, SoundChoice::none, std::nullopt, true}},
        {"a rate of 0", {0, std::nullopt, false, false, std::nullopt, true}, {60, 3, SoundChoice::none, std::nullopt, true}},
        {"a negative rate", {-30, std::nullopt, false, false, std::nullopt, true},
         {60, 3, SoundChoice::none, std::nullopt, true}},
        {"a rate too high", {1000, std::nullopt, false, false, std::nullopt, true},
         {60, 3, SoundChoice::none, std::nullopt, true}},
        {"a rate no chip offers", {24, std::nullopt, false, false, std::nullopt, true},
         {24, 3, SoundChoice::none, std::nullopt, true}},
        {"the lowest and highest rates", {1, std::nullopt, false, false, std::nullopt, true},
         {1, 3, SoundChoice::none, std::nullopt, true}},
        {"the highest rate", {120, std::nullopt, false, false, std::nullopt, true},
         {120, 3, SoundChoice::none, std::nullopt, true}},
    };
    for (const auto& each : cases) EXPECT_EQ(CaptureChoicesMapper::map(each.stored), each.expected) << each.name;
}

TEST(CaptureChoicesLocalDataSource, KeepsEachChoiceUnderItsKeys)
{
    const auto folder = TestSupport::makeTempFolder("choices");
    CaptureChoicesLocalDataSource choices("app.vantrel.Vantrel.tests", folder);
    // An empty folder reads as the model's own defaults.
    EXPECT_EQ(choices.choices(), CaptureChoicesDataModel{});

    choices.keep(CaptureChoice::fps(30));
    choices.keep(CaptureChoice::countdown(0));
    // One choice is spread over two flags, so keeping it has to write both.
    choices.keep(CaptureChoice::sound(SoundChoice::both));
    choices.keep(CaptureChoice::camera("cam-1"));
    EXPECT_EQ(choices.choices(), (CaptureChoicesDataModel{30, 0, true, true, "cam-1", true}));

    // The choices made before are now taken back. Sound "none" reads as false under both of its
    // keys, while no camera leaves no value under "webcam". The rate 30 and the countdown 0 must
    // survive both.
    choices.keep(CaptureChoice::sound(SoundChoice::none));
    choices.keep(CaptureChoice::camera(std::nullopt));
    // A separate suite on the same folder reads the raw keys, which ties their names down:
    // renaming one would lose the choices users have already stored.
    FoundationKit::DefaultsSuite stored("app.vantrel.Vantrel.tests", folder);
    EXPECT_EQ(stored.boolValue("recordsSystemSound"), false);
    EXPECT_EQ(stored.boolValue("recordsMicrophone"), false);
    EXPECT_FALSE(stored.value("webcam"));
    EXPECT_EQ(choices.choices(), (CaptureChoicesDataModel{30, 0, false, false, std::nullopt, true}));
}

// Values are not converted: the text "60" is not parsed, 2.5 is not rounded and true does not
// become a camera identifier.
TEST(CaptureChoicesLocalDataSource, AValueOfAnotherTypeReadsAsAbsent)
{
    const auto folder = TestSupport::makeTempFolder("choices");
    {
        // The inner scope ends this suite before the data source opens the same folder.
        FoundationKit::DefaultsSuite suite("odd", folder);
        suite.set("fps", std::string("60"));
        suite.set("countdown", 2.5);
        suite.set("webcam", true);
    }
    CaptureChoicesLocalDataSource choices("odd", folder);
    // This check tells absent from converted. After mapping, the default rate is 60 as well, so
    // the text "60" would go unnoticed there.
    EXPECT_EQ(choices.choices(), CaptureChoicesDataModel{});
    EXPECT_EQ(CaptureChoicesMapper::map(choices.choices()), (CaptureChoices{60, 3, SoundChoice::none, std::nullopt, true}));
}

// Twenty rounds of four keeps make 80 tasks, each with a data source of its own on one folder. If
// a writer put back an old state of the whole suite, another writer's key would be missing at the
// end. Each key gets the same value every time, so the order of the tasks does not matter.
TEST(CaptureChoicesLocalDataSource, KeepsFromThePoolLoseNothing)
{
    const auto folder = TestSupport::makeTempFolder("choices");
    std::vector<AsyncKit::TaskHandle<void>> keeps;
    for (int round = 0; round < 20; ++round) {
        for (auto choice : {CaptureChoice::fps(30), CaptureChoice::countdown(3), CaptureChoice::sound(SoundChoice::computer),
                            CaptureChoice::camera("cam")}) {
            // Captured by value, because `choice` changes with each turn of the loop while the
            // task may run later.
            keeps.push_back(AsyncKit::spawn(AsyncKit::poolExecutor(), [folder, choice]() -> AsyncKit::Task<void> {
                CaptureChoicesLocalDataSource("pool", folder).keep(choice);
                co_return;
            }));
        }
    }
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return std::all_of(keeps.begin(), keeps.end(), [](const auto& keep) { return keep.isFinished(); }); }, 20000));
    // A fresh data source, so the values come from what was stored and not from an object that
    // kept them.
    EXPECT_EQ(CaptureChoicesLocalDataSource("pool", folder).choices(),
              (CaptureChoicesDataModel{30, 3, true, false, "cam", true}));
}

// Run by the test below in a process of its own, reading what that test kept.
TEST(CaptureChoicesSecondProcess, ReadsTheKeptChoicesWithTheirTypes)
{
    // Unset in an ordinary run, where this test skips itself.
    const char* folder = std::getenv("VANTREL_TEST_CHOICES_FOLDER");
    if (!folder) GTEST_SKIP() << "run by CaptureChoicesLocalDataSource.ASecondProcessReadsTheChoicesBack";
    FoundationKit::DefaultsSuite suite("kept", fs::path(folder));
    // The typed readers show that numbers, flags and text come back in another process as the
    // types they were stored with.
    EXPECT_EQ(suite.integer("fps"), 30);
    EXPECT_EQ(suite.integer("countdown"), 3);
    EXPECT_EQ(suite.boolValue("recordsSystemSound"), true);
    EXPECT_EQ(suite.boolValue("recordsMicrophone"), false);
    EXPECT_EQ(suite.string("webcam"), "cam-1");
    EXPECT_EQ(CaptureChoicesLocalDataSource("kept", fs::path(folder)).choices(),
              (CaptureChoicesDataModel{30, 3, true, false, "cam-1", true}));
}

// Starts this same test program again with a filter that picks only the reading test, and hands it
// the folder through the environment.
TEST(CaptureChoicesLocalDataSource, ASecondProcessReadsTheChoicesBack)
{
    const auto folder = TestSupport::makeTempFolder("choices");
    CaptureChoicesLocalDataSource choices("kept", folder);
    choices.keep(CaptureChoice::fps(30));
    choices.keep(CaptureChoice::countdown(3));
    choices.keep(CaptureChoice::sound(SoundChoice::computer));
    choices.keep(CaptureChoice::camera("cam-1"));
    QProcess child;
    // Begins with a copy of the current environment, because the one given to the child replaces
    // all that it would inherit.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_TEST_CHOICES_FOLDER", QString::fromStdString(folder.string()));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CaptureChoicesSecondProcess.ReadsTheKeptChoicesWithTheirTypes"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // The output is read here only on failure, since a passing check does not evaluate its
    // message. On success it is still there for the next line.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    // An exit code of 0 is not enough: a skipped test, or a filter that matches none, ends with it
    // too but reports 0 tests passed.
    EXPECT_TRUE(child.readAllStandardOutput().contains("[  PASSED  ] 1 test"));
}

namespace {

// A window recording for the mapper tests, which change only the fields they are about. Each call
// makes a new random id, so two results are compared field by field and not as a whole.
CapturedTakeDataModel captured()
{
    CapturedTakeDataModel take;
    take.id = FoundationKit::Uuid::random();
    // In seconds since 1970 this is the moment written in the folder name, read as UTC.
    take.created = FoundationKit::Date{1'700'000'000};
    take.folder = "/takes/Recording 2023-11-14 at 22.13.20";
    take.name = "Recording 2023-11-14 at 22.13.20";
    take.kind = SourceKind::window;
    take.title = "Mail \u2014 Inbox";
    // 1600 by 1200 pixels for 800 by 600 points, a factor of 2, so mixing up the two sizes would
    // show.
    take.shape = {1600, 1200, {800, 600}};
    // 8.25 becomes the take's duration. The last two values are a size of its own, absent here, so
    // the size comes from `shape`.
    take.screen = {12.5, 8.25, {true, false}, std::nullopt, std::nullopt};
    take.fps = 30;
    take.looks.cursor.size = 1.6;
    take.looks.webcamLook.shape = RodeDid::WebcamLook::Shape::square;
    return take;
}

} // namespace

// What the recording knows is carried over, and everything that belongs to later editing stays
// unset.
TEST(NewTakeMapper, ARecordingBecomesATakeWithTheRememberedLooks)
{
    const auto take = NewTakeMapper::map(captured());
    EXPECT_EQ(take.name, "Recording 2023-11-14 at 22.13.20");
    EXPECT_EQ(take.duration, 8.25);
    // The size in points comes first, 800 by 600, then the size in pixels.
    EXPECT_EQ(take.source, (RodeDid::Take::Source{RodeDid::Take::Source::Kind::window, "Mail \u2014 Inbox", 800, 600, 1600,
                                                  1200, std::nullopt}));
    EXPECT_EQ(take.fps, 30);
    EXPECT_EQ(take.style, captured().looks.cursor);
    EXPECT_EQ(take.zoom, captured().looks.zoom);
    EXPECT_EQ(take.backdrop, captured().looks.backdrop);
    EXPECT_EQ(take.sound, (RodeDid::Sound{true, false}));
    // One check for many optionals: a single one with a value makes the expression true and fails
    // the test.
    EXPECT_FALSE(take.trimStart || take.trimEnd || take.introFade || take.outroFade || take.cuts || take.mix);
    EXPECT_FALSE(take.media || take.trackFile || take.webcam || take.webcamLook || take.angles || take.original);
    EXPECT_EQ(take.folder, captured().folder);
}

// Trims off the press on the stop bar. It takes both a stop from the bar and a known press, and
// then the end lies 0.12 s before the press. A press at 0.3 s would leave 0.18 s, which is too
// little, so that take is not trimmed.
TEST(NewTakeMapper, TheStopBarPressEndsTheTakeJustBeforeIt)
{
    struct Case {
        const char* name;
        bool fromBar;
        std::optional<double> press;
        std::optional<double> trimEnd;
    };
    // Written as 5.0 - 0.12 because the optionals are compared exactly, and the literal 4.88 may
    // differ in its last bit.
    const std::vector<Case> cases = {
        {"a press at 5.0 s", true, 5.0, 5.0 - 0.12},
        {"a press at 0.3 s leaves too little", true, 0.3, std::nullopt},
        {"stopped from the bar without a press", true, std::nullopt, std::nullopt},
        {"a press, but stopped by the hot key", false, 5.0, std::nullopt},
    };
    for (const auto& each : cases) {
        auto take = captured();
        take.stoppedFromBar = each.fromBar;
        take.pointer = PointerDataModel{{}, each.press};
        EXPECT_EQ(NewTakeMapper::map(take).trimEnd, each.trimEnd) << each.name;
    }
    // States the figure behind the expression, with the small tolerance that floating point needs.
    EXPECT_DOUBLE_EQ(5.0 - 0.12, 4.88);
}

// The camera file decides whether there is a look at all. If there is one, the placed bubble goes
// before the remembered look; without a file even a placed bubble is dropped.
TEST(NewTakeMapper, TheCameraLookGoesWithTheCameraFileOnly)
{
    const RodeDid::WebcamLook placed{true, RodeDid::WebcamLook::Shape::wide, 0.3, 0.1, 0.9, false};
    struct Case {
        const char* name;
        std::optional<RodeDid::Webcam> webcam;
        std::optional<RodeDid::WebcamLook> placed;
        std::optional<RodeDid::WebcamLook> expected;
    };
    const std::vector<Case> cases = {
        {"a camera file and a placed bubble", RodeDid::Webcam{"camera.mov", 0}, placed, placed},
        {"a camera file without a placed bubble", RodeDid::Webcam{"camera.mov", 0}, std::nullopt, captured().looks.webcamLook},
        {"no camera file but a placed bubble", std::nullopt, placed, std::nullopt},
    };
    for (const auto& each : cases) {
        auto take = captured();
        take.webcam = each.webcam;
        take.placedLook = each.placed;
        const auto mapped = NewTakeMapper::map(take);
        EXPECT_EQ(mapped.webcam, each.webcam) << each.name;
        EXPECT_EQ(mapped.webcamLook, each.expected) << each.name;
    }
}

TEST(NewTakeMapper, ACameraTakeIsAsLargeAsItsPixelsAndSilenceIsNoSound)
{
    auto take = captured();
    take.kind = SourceKind::camera;
    take.shape = {1280, 720, {1280, 720}};
    // The size here, 1278 by 718, differs from the 1280 by 720 in `shape` and must win, for points
    // and pixels alike. Both sound flags are false, which has to map to no sound value rather than
    // to one with two false flags.
    take.screen = {1, 4, {false, false}, 1278, 718};
    const auto mapped = NewTakeMapper::map(take);
    EXPECT_EQ(mapped.source.kind, RodeDid::Take::Source::Kind::camera);
    EXPECT_EQ(mapped.source.width, 1278);
    EXPECT_EQ(mapped.source.height, 718);
    EXPECT_EQ(mapped.source.pixelWidth, 1278);
    EXPECT_EQ(mapped.source.pixelHeight, 718);
    EXPECT_FALSE(mapped.sound);
}

// Follows a take through the steps of a real recording: hold the library, make the folder, write
// the files, map the record and add the take. Then it is read back from disk and from the keeper.
TEST(NewTakesLocalDataSource, ATakeMadeThroughTheDataSourcesReadsBackAsMapped)
{
    const auto library = TestSupport::makeTempFolder("library");
    auto keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);
    // The clock stands still, so both folders below are asked for at the same moment and must
    // still get different names.
    NewTakesLocalDataSource takes(keeper, [] { return FoundationKit::Date{1'700'000'000}; });
    // Kept in a variable for the rest of the test, so the library is checked as held while the
    // hold exists.
    const auto held = takes.hold();
    EXPECT_TRUE(keeper->isHeld());

    const auto first = takes.makeFolder();
    const auto second = takes.makeFolder();
    EXPECT_EQ(first.url.parent_path(), library);
    EXPECT_NE(first.url, second.url);
    EXPECT_TRUE(fs::is_directory(first.url / "cursors"));
    // Removing one folder must leave its sibling, made at the same moment, alone.
    takes.removeFolder(second.url);
    EXPECT_FALSE(fs::exists(second.url));
    EXPECT_TRUE(fs::exists(first.url));

    auto record = captured();
    // The path in captured() is made up, so the real folder and its name take its place before
    // mapping.
    record.folder = first.url;
    record.name = first.name;
    RodeDid::CursorTrack track;
    // Three parallel lists with one entry per sample: at time 0 the pointer is at (0.25, 0.75).
    track.t = {0, 0.5};
    track.x = {0.25, 0.5};
    track.y = {0.75, 0.5};
    record.pointer = PointerDataModel{track, std::nullopt};
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // take is added.
    std::ofstream(first.url / "screen.mov") << "movie";
    const auto take = NewTakeMapper::map(record);
    // Written before add(), so the pointer file is in place when the take joins the library.
    // trackURL() has to lead to the cursor.json read back below.
    takes.writePointer(record.pointer->track, take.trackURL());
    takes.add(take);

    // Compares the whole take, so any field that is lost or rounded on its way through the file
    // fails here.
    EXPECT_EQ(RodeDid::TakeLibrary::read(first.url), take);
    const auto pointer = RodeDid::CursorTrack::read(first.url / "cursor.json");
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->t, track.t);
    EXPECT_EQ(pointer->x, track.x);
    ASSERT_FALSE(keeper->takes().empty());
    EXPECT_EQ(keeper->takes().front(), take);
}

// A pointer file that cannot be written must not throw out of writePointer(), but the log has to
// tell where it happened.
TEST(NewTakesLocalDataSource, APointerFileThatCannotBeWrittenIsLoggedWithItsFolder)
{
    const auto library = TestSupport::makeTempFolder("library");
    auto keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);
    NewTakesLocalDataSource takes(keeper);
    // Set up before the write, so the message falls within the capture.
    FoundationKit::LogCapture log;
    // The folder "gone" was never made, so the file cannot be created.
    takes.writePointer({}, library / "gone" / "cursor.json");
    bool logged = false;
    for (const auto& line : log.lines()) {
        // Both must hold for one and the same line: the critical level and the folder's path.
        logged = logged || (line.type == QtCriticalMsg && line.message.find((library / "gone").string()) != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

TEST(RememberedLooksLocalDataSource, ReadsTheLooksAndRemembersThePlacedBubble)
{
    FoundationKit::DefaultsSuite suite("looks", TestSupport::makeTempFolder("looks"));
    RodeDid::CursorStyle cursor;
    cursor.size = 2.2;
    // Stored through the style's own function, so the data source must read the very keys that the
    // rest of the program writes.
    RodeDid::CursorStyle::setRemembered(cursor, suite);
    RememberedLooksLocalDataSource looks(&suite);
    EXPECT_EQ(looks.looks().cursor, cursor);
    // Nothing has been remembered for the camera yet, so the default look comes back.
    EXPECT_EQ(looks.looks().webcamLook, RodeDid::WebcamLook{});
    const RodeDid::WebcamLook placed{true, RodeDid::WebcamLook::Shape::wide, 0.3, 0.1, 0.9, false};
    looks.rememberWebcamLook(placed);
    EXPECT_EQ(looks.looks().webcamLook, placed);
    // Read once more without the data source, which shows that the bubble reached the suite
    // itself.
    EXPECT_EQ(RodeDid::WebcamLook::remembered(suite), placed);
}

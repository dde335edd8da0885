/*
 * Answers what can be recorded from the capture catalog's displays and windows and from the
 * connected cameras. refresh() makes the catalog list again and keeps its running task in the
 * shared machinery, so data sources over the same machinery wait on one another's refreshes.
 * listing() copies what the catalog holds at that moment, so a caller that wants fresh entries
 * awaits refresh() first. Cameras bypass the catalog: they come from two replaceable functions,
 * and the one-time list and the stream convert them through the same map().
 */
#include "RecordingFeature/Data/LocalDataSource/SourcesLocalDataSource.h"

#include "RecordingFeature/RecordingStrings.h"

#include <AsyncKit/Executor.h>
#include <CaptureKit/DisplayScreen.h>
#include <MappingKit/StreamMapping.h>

#include <QScreen>

#include <algorithm>
#include <cctype>
#include <numeric>

namespace RecordingFeature {

using namespace CaptureKit;

namespace {

// Null when the catalog holds no picture for the source, so an entry can be listed without one.
std::shared_ptr<const QImage> thumbnail(const SourceCatalog& catalog, const CaptureSource& source)
{
    const auto& thumbnails = catalog.thumbnails();
    auto found = thumbnails.find(source.id());
    return found == thumbnails.end() ? nullptr : found->second;
}

// None both for a display with no matching QScreen and for a screen that reports an empty model;
// displayNames() then falls back.
std::optional<std::string> modelName(const CaptureKit::Display& display)
{
    const QScreen* screen = screenOf(display);
    if (!screen || screen->model().isEmpty()) return std::nullopt;
    return screen->model().toStdString();
}

// The kinds of socket a screen is plugged into, as drivers name their outputs ("HDMI-A-1", "DisplayPort-0",
// "eDP1"). Anything else ("screen", "default", "VIRTUAL1", "XWAYLAND0") is the server's own label.
bool isConnectorName(const std::string& name)
{
    static const std::vector<std::string> kinds = {"HDMI", "DisplayPort", "DP", "eDP", "DVI", "VGA", "LVDS", "USB-C"};
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    // Case is folded on both sides, and what follows the prefix must be nothing, a dash or a
    // digit. "eDP1" leaves "1" after "edp" and passes; a name such as "dpfoo" leaves "foo" and
    // fails, so a label that merely begins with the same letters is not taken for a socket.
    const std::string folded = lower(name);
    return std::any_of(kinds.begin(), kinds.end(), [&](const std::string& kind) {
        const std::string prefix = lower(kind);
        if (folded.rfind(prefix, 0) != 0) return false;
        const std::string rest = folded.substr(prefix.size());
        return rest.empty() || rest[0] == '-' || std::isdigit(static_cast<unsigned char>(rest[0]));
    });
}

// Turns the catalog's completion callback into something a coroutine can await: the stream carries
// no values, and finishing it is what lets next() return.
AsyncKit::Task<void> listingAgain(std::shared_ptr<CaptureMachinery> machinery)
{
    auto [ended, signal] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    machinery->catalog->refresh([signal = signal] { signal.finish(); });
    (void)co_await ended.next();
}

// Takes the machinery by value, so the coroutine's frame keeps it alive across each suspension
// even if the data source that started it is gone.
AsyncKit::Task<void> refreshing(std::shared_ptr<CaptureMachinery> machinery)
{
    co_await AsyncKit::onMain();
    // The catalog turns a call away while it lists, which would leave the caller the older listing: wait
    // for the refresh under way, then list again.
    if (machinery->catalogRefresh && !machinery->catalogRefresh->isFinished()) {
        // Copied out because catalogRefresh may be replaced by another caller's run while this one
        // is suspended.
        const auto earlier = *machinery->catalogRefresh;
        co_await earlier;
        co_await AsyncKit::onMain();
        // A refresh that began after this call serves it as well.
        if (machinery->catalogRefresh && !machinery->catalogRefresh->isFinished()) {
            const auto later = *machinery->catalogRefresh;
            co_await later;
            co_return;
        }
    }
    const auto run = AsyncKit::spawn(AsyncKit::mainExecutor(), listingAgain(machinery));
    // Stored before the wait, so a call that arrives while this one is suspended finds the run
    // under way and waits for it.
    machinery->catalogRefresh = run;
    co_await run;
}

} // namespace

SourcesLocalDataSource::SourcesLocalDataSource(std::shared_ptr<CaptureMachinery> machinery, Environment environment)
    : machinery(std::move(machinery)), environment_(std::move(environment))
{
    // Each function is filled in separately, so a caller may replace one and keep the live form of
    // the other.
    if (!environment_.devices) environment_.devices = &WebcamRecorder::devices;
    if (!environment_.deviceStream) environment_.deviceStream = [] { return CameraMonitor::deviceStream(); };
}

AsyncKit::Task<void> SourcesLocalDataSource::refresh() { return refreshing(machinery); }

SourcesDataModel SourcesLocalDataSource::listing()
{
    const SourceCatalog& catalog = *machinery->catalog;
    SourcesDataModel model;
    const auto& displays = catalog.displays();
    std::vector<std::optional<std::string>> models;
    for (const auto& display : displays) models.push_back(modelName(display));
    // Names are worked out for all displays together, since a fallback number depends on where the
    // others stand; names[index] belongs to displays[index].
    const auto names = displayNames(displays, models);
    for (std::size_t index = 0; index < displays.size(); ++index) {
        const auto& display = displays[index];
        model.displays.push_back({display.displayID, names[index], display.frame,
                                  thumbnail(catalog, CaptureSource::display(display))});
    }
    for (const auto& window : catalog.windows()) {
        // Stays empty for a window without an owning application, which is still listed.
        std::optional<std::string> app;
        if (window.owningApplication) app = window.owningApplication->applicationName;
        model.windows.push_back({window.windowID, app, window.title, window.frame,
                                 thumbnail(catalog, CaptureSource::window(window))});
    }
    model.isLoaded = catalog.loaded();
    model.failure = catalog.error();
    return model;
}

std::vector<std::string> SourcesLocalDataSource::displayNames(const std::vector<CaptureKit::Display>& displays,
                                                             const std::vector<std::optional<std::string>>& models)
{
    // Sorts indices rather than displays, so names can be filled in the caller's order while
    // numbers follow position. With unnamed displays given at x = 1920 and then x = 0, byPlace is
    // {1, 0}: the second given gets number 1 and the first number 2. The stable sort keeps
    // displays with the same corner in the order given.
    std::vector<std::size_t> byPlace(displays.size());
    std::iota(byPlace.begin(), byPlace.end(), std::size_t(0));
    std::stable_sort(byPlace.begin(), byPlace.end(), [&](std::size_t a, std::size_t b) {
        const auto& one = displays[a].frame;
        const auto& other = displays[b].frame;
        return std::pair(one.x(), one.y()) < std::pair(other.x(), other.y());
    });
    std::vector<std::string> names(displays.size());
    for (std::size_t place = 0; place < byPlace.size(); ++place) {
        const std::size_t index = byPlace[place];
        if (index < models.size() && models[index] && !models[index]->empty()) {
            names[index] = *models[index];
        } else if (isConnectorName(displays[index].name)) {
            names[index] = displays[index].name;
        } else {
            // The number counts named displays too: an unnamed display to the right of one with a
            // model gets 2, not 1.
            names[index] = RecordingStrings::display(std::uint32_t(place + 1));
        }
    }
    return names;
}

CameraDataModel SourcesLocalDataSource::map(const WebcamRecorder::Device& device)
{
    // Starts as external, so a kind the switch does not know still yields a valid value.
    CameraDataModel::Kind kind = CameraDataModel::Kind::external;
    switch (device.kind) {
    case WebcamRecorder::Device::Kind::builtIn: kind = CameraDataModel::Kind::builtIn; break;
    case WebcamRecorder::Device::Kind::external: kind = CameraDataModel::Kind::external; break;
    case WebcamRecorder::Device::Kind::continuity: kind = CameraDataModel::Kind::continuity; break;
    }
    return {device.id, device.name, kind};
}

std::vector<CameraDataModel> SourcesLocalDataSource::cameras()
{
    std::vector<CameraDataModel> list;
    for (const auto& device : environment_.devices()) list.push_back(map(device));
    return list;
}

AsyncKit::AsyncStream<std::vector<CameraDataModel>> SourcesLocalDataSource::cameraStream()
{
    return MappingKit::mapped(environment_.deviceStream(), AsyncKit::BufferingPolicy::newest(1),
                              [](const CameraMonitor::Devices& devices) {
                                  std::vector<CameraDataModel> list;
                                  for (const auto& device : devices) list.push_back(map(device));
                                  return list;
                              });
}

} // namespace RecordingFeature

/*
 * Builds the capture objects from an environment, filling what it leaves unset with live forms,
 * and answers questions about sources from the catalog as last read. A source key is a variant,
 * and source() and displayScreen() visit it to find the matching display or window. The camera
 * size and folder and the tracker options are worked out on each call. The data sources reach into
 * the public members directly, so the destructor has to cut the hooks between those objects before
 * they go.
 */
#include "RecordingFeature/Data/CaptureMachinery.h"

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/DisplayScreen.h>

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

namespace RecordingFeature {

using namespace CaptureKit;

namespace {

// The hub is borrowed, not owned: one given in the environment must outlive the machinery.
CameraHub& hubOf(const CaptureMachinery::Environment& environment)
{
    return environment.hub ? *environment.hub : CameraHub::shared();
}

CameraTakeRecorder::Environment cameraTakeEnvironment(CaptureMachinery::Environment environment)
{
    // The environment came by value, so the caller's own stays as it was. A hub set for the camera
    // take itself wins over the common one.
    if (!environment.cameraTake.hub) environment.cameraTake.hub = environment.hub;
    return environment.cameraTake;
}

// Leaves the choice of the live environment to the type's own default constructor when none is
// given.
template <class T>
std::unique_ptr<T> madeWith(const std::optional<typename T::Environment>& environment)
{
    return environment ? std::make_unique<T>(*environment) : std::make_unique<T>();
}

// The result points into the catalog's own list: use it at once and do not keep it over a refresh.
const CaptureKit::Display* displayNumbered(const SourceCatalog& catalog, std::uint32_t number)
{
    const auto& displays = catalog.displays();
    auto found = std::find_if(displays.begin(), displays.end(),
                              [number](const CaptureKit::Display& display) { return display.displayID == number; });
    return found == displays.end() ? nullptr : &*found;
}

} // namespace

CaptureMachinery::CaptureMachinery(Permissions* permissions) : CaptureMachinery(permissions, Environment{}) {}

// Members are initialized in the order the header declares them, and environment_ comes last
// there. It takes the environment by move, so a member declared after it that reads the parameter
// would find it emptied.
CaptureMachinery::CaptureMachinery(Permissions* permissions, Environment environment)
    : permissions(permissions),
      catalog(std::make_unique<SourceCatalog>(environment.backend)),
      hud(environment.hud ? std::make_unique<RecordingHUD>(HUDClock::live(), *environment.hud)
                          : std::make_unique<RecordingHUD>()),
      outline(madeWith<RecordingOutline>(environment.outline)),
      bubble(madeWith<WebcamBubble>(environment.bubble)),
      camera(std::make_unique<WebcamRecorder>(hubOf(environment))),
      cameraTake(std::make_unique<CameraTakeRecorder>(cameraTakeEnvironment(environment))),
      screen(std::make_unique<Recorder>(environment.screen)),
      hotKey(environment.hotKey ? *environment.hotKey : StopHotKey::shared()),
      hub(hubOf(environment)),
      environment_(std::move(environment))
{
}

CaptureMachinery::~CaptureMachinery()
{
    // The first-frame hook may hold bare pointers to the camera recorder and the tracker. The
    // tracker is declared after the recorders and so is destroyed before them; a late first frame
    // would reach a dead object if the hook were still set.
    screen->onFirst = nullptr;
    camera->watch(nullptr);
    cameraTake->watch(nullptr);
}

std::optional<CaptureSource> CaptureMachinery::source(const CaptureSourceKey& key) const
{
    return std::visit(
        [this](const auto& id) -> std::optional<CaptureSource> {
            using Case = std::decay_t<decltype(id)>;
            if constexpr (std::is_same_v<Case, CaptureSourceKey::Display>) {
                if (const CaptureKit::Display* display = displayNumbered(*catalog, id.number)) return CaptureSource::display(*display);
            } else if constexpr (std::is_same_v<Case, CaptureSourceKey::Window>) {
                const auto& windows = catalog->windows();
                auto found = std::find_if(windows.begin(), windows.end(),
                                          [&](const CaptureKit::Window& window) { return window.windowID == id.number; });
                if (found != windows.end()) return CaptureSource::window(*found);
            } else if constexpr (std::is_same_v<Case, CaptureSourceKey::Region>) {
                if (const CaptureKit::Display* display = displayNumbered(*catalog, id.display))
                    return CaptureSource::region(*display, id.area);
            }
            // Reached by a camera key, and by a display, window or region that the catalog does
            // not list.
            return std::nullopt;
        },
        key.value);
}

QScreen* CaptureMachinery::displayScreen(const CaptureSourceKey& key) const
{
    return std::visit(
        [this](const auto& id) -> QScreen* {
            using Case = std::decay_t<decltype(id)>;
            if constexpr (std::is_same_v<Case, CaptureSourceKey::Display>) {
                const CaptureKit::Display* display = displayNumbered(*catalog, id.number);
                return display ? screenOf(*display) : nullptr;
            } else if constexpr (std::is_same_v<Case, CaptureSourceKey::Region>) {
                const CaptureKit::Display* display = displayNumbered(*catalog, id.display);
                return display ? screenOf(*display) : nullptr;
            } else if constexpr (std::is_same_v<Case, CaptureSourceKey::Window>) {
                const auto& windows = catalog->windows();
                auto window = std::find_if(windows.begin(), windows.end(),
                                           [&](const CaptureKit::Window& each) { return each.windowID == id.number; });
                if (window == windows.end()) return nullptr;
                // A window may straddle displays, so its centre decides. The right and bottom
                // edges are left out: with displays spanning 0 to 1920 and 1920 to 3840, a centre
                // at x 1920 belongs to the second alone. A centre outside the listed displays
                // gives no screen.
                const double x = window->frame.midX(), y = window->frame.midY();
                for (const CaptureKit::Display& display : catalog->displays()) {
                    const auto& frame = display.frame;
                    if (x >= frame.minX() && x < frame.maxX() && y >= frame.minY() && y < frame.maxY())
                        return screenOf(display);
                }
                return nullptr;
            } else {
                // What is left is a camera, which has no place on a display; the first screen
                // serves when no primary one is set.
                if (QScreen* primary = QGuiApplication::primaryScreen()) return primary;
                const auto screens = QGuiApplication::screens();
                return screens.isEmpty() ? nullptr : screens.first();
            }
        },
        key.value);
}

std::pair<int, int> CaptureMachinery::cameraDimensions(const std::string& id) const
{
    try {
        const CameraMode mode = hub.mode(id, CameraPreset::high);
        // Clearing the lowest bit rounds down to even: 1281 becomes 1280, and 15 becomes 14 and is
        // then lifted to 16.
        return {std::max(16, mode.width & ~1), std::max(16, mode.height & ~1)};
    } catch (const CameraError&) {
        return {1920, 1080};
    }
}

std::filesystem::path CaptureMachinery::cameraFolder() const
{
    // Only names the folder; startingCamera() creates it before a file is written there.
    if (!environment_.cameraFolder.empty()) return environment_.cameraFolder;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return std::filesystem::path(cache.toStdString()) / "camera";
}

CursorTracker::Options CaptureMachinery::trackerOptions() const
{
    // The function is called anew for each request, so every tracker gets fresh options.
    return environment_.tracker ? environment_.tracker() : CursorTracker::Options{};
}

} // namespace RecordingFeature

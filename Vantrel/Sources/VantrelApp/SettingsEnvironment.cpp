/*
 * Builds what the settings feature runs on out of the environment variables, the take keeper, the
 * permissions and the notice relay. The variables are read once, inside make, and their results
 * are stored as plain values; the recordings, permissions and relaunch members are closures that
 * do their reading when called. Work on the keeper's takes moves to the main executor first. The
 * relaunch route is one process-wide slot which routeRelaunch fills and the relaunch closure looks
 * up, so make may run before the route is set.
 */
#include "VantrelApp/SettingsEnvironment.h"

#include "VantrelApp/ScriptedVariables.h"

#include <AsyncKit/AsyncKit.h>
#include <CaptureKit/Permissions.h>
#include <CloudDriveKit/CloudDrive.h>
#include <FoundationKit/Log.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/NumberText.h>
#include <IntegrationKit/Observations.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <algorithm>

namespace VantrelApp {

using namespace SettingsFeatureInterface;
using namespace ScriptedVariables;
using CaptureKit::Permissions;
using TakeKeeperKit::TakeKeeper;

namespace {

// One variable of the list is enough. VANTREL_CLOUD, VANTREL_QUOTA and VANTREL_COPIES are not in
// the list, so setting only those does not make a run scripted.
bool isScripted(const Variables& environment)
{
    return std::any_of(SettingsEnvironment::scripted.begin(), SettingsEnvironment::scripted.end(),
                       [&](const char* name) { return has(environment, name); });
}

// Serves the camera as well as the microphone, since both states come in the same type.
SettingsPermissions::Device device(Permissions::Microphone state)
{
    switch (state) {
    case Permissions::Microphone::allowed: return SettingsPermissions::Device::allowed;
    case Permissions::Microphone::denied: return SettingsPermissions::Device::refused;
    case Permissions::Microphone::unasked: return SettingsPermissions::Device::unasked;
    }
    // Reached only by a value outside the three enumerators; it counts as refused, so an unknown
    // state is never shown as allowed.
    return SettingsPermissions::Device::refused;
}

// Why the list changed, from this call on: a take brought in, or the library read again.
AsyncKit::AsyncStream<SettingsRecordingsChange> recordingsChanged(std::shared_ptr<TakeKeeper> keeper)
{
    // Unbounded, so changes that arrive while the reader is busy wait in the stream instead of
    // being dropped.
    auto [stream, continuation] =
        AsyncKit::AsyncStream<SettingsRecordingsChange>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // Asked for here and not inside the task, so it does not wait for the task's first turn on the
    // main executor. The shared pointer lets the lambda hold the stream and still call next on it,
    // which a const captured copy might not allow.
    auto facts = std::make_shared<AsyncKit::AsyncStream<TakeKeeperKit::TakeFact>>(keeper->facts());
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), [facts, continuation = continuation]() -> AsyncKit::Task<void> {
        using TakeKeeperKit::TakeFact;
        // Ends when the keeper's stream gives no further fact; the reader's stream is then
        // finished too, so its loop can end.
        while (auto fact = co_await facts->next()) {
            // An added take counts only when it was brought in. Other additions, and facts of any
            // other kind, pass without a change being reported.
            if (const auto* added = std::get_if<TakeFact::Added>(&fact->value)) {
                if (added->broughtIn) continuation.yield(SettingsRecordingsChange::broughtIn);
            } else if (std::holds_alternative<TakeFact::Reread>(fact->value)) {
                continuation.yield(SettingsRecordingsChange::reread);
            }
        }
        continuation.finish();
    });
    // When the reader's stream ends, the task is cancelled; otherwise it would go on waiting for
    // the keeper's facts with nobody to pass them to.
    continuation.onTermination([task] { task.cancel(); });
    // The move is spelled out because a structured binding is not moved from implicitly on return.
    return std::move(stream);
}

// Copies the takes into a list in one go: nothing suspends between the hop to the main executor
// and the return, so main-executor work cannot change the takes halfway. The keeper comes by
// value, so the coroutine keeps it alive.
AsyncKit::Task<std::vector<SettingsRecording>> recordings(std::shared_ptr<TakeKeeper> keeper)
{
    co_await AsyncKit::onMain();
    std::vector<SettingsRecording> list;
    list.reserve(keeper->takes().size());
    for (const auto& take : keeper->takes()) list.push_back(SettingsEnvironment::recording(take));
    co_return list;
}

// The arguments come by value because the body may run after the caller has returned. A path of
// none is handed on as none.
AsyncKit::Task<void> noteCloudCopy(std::shared_ptr<TakeKeeper> keeper, FoundationKit::Uuid id, std::optional<std::string> path)
{
    co_await AsyncKit::onMain();
    keeper->noteCloudCopy(std::move(path), id);
}

// The pointer is not owned, so the permissions must outlive the task and the closures that start
// it.
AsyncKit::Task<void> askForPermission(Permissions* permissions, SettingsPermission permission)
{
    co_await AsyncKit::onMain();
    // Only started here: the answer comes back through the permissions stream.
    switch (permission) {
    case SettingsPermission::screenRecording: permissions->requestScreen(); break;
    case SettingsPermission::microphone: permissions->requestMicrophone([](bool) {}); break;
    case SettingsPermission::camera: permissions->requestCamera([](bool) {}); break;
    }
}

// The slot is built on first use, so it does not depend on the order in which other statics are
// set up. Returning a reference makes the setter and the relaunch closure work on the same
// function.
std::function<void()>& relaunchRoute()
{
    static std::function<void()> route;
    return route;
}

} // namespace

// A later call replaces the earlier route, and an empty function brings back the state in which
// relaunching only logs a warning.
void SettingsEnvironment::routeRelaunch(std::function<void()> relaunch)
{
    relaunchRoute() = std::move(relaunch);
}

SettingsFeatureIntegration::Environment SettingsEnvironment::make(const std::shared_ptr<IntegrationKit::NoticeRelay>& notices,
                                                                  const Variables& environment,
                                                                  std::shared_ptr<TakeKeeper> keeper,
                                                                  Permissions* permissions)
{
    // Settled before any closure captures the pointer, so none of them has to deal with null.
    if (!permissions) permissions = &Permissions::shared();
    SettingsFeatureIntegration::Environment made;
    // Copies are not offered here, nor in the launch switch below. With no variables set, the
    // folder is therefore none and copies start switched off.
    made.cloudDrive = cloudDrive(environment, false);
    made.defaultsSuiteName = FoundationKit::DefaultsSuite::tavroSuiteName(environment);
    made.copiesSwitchedAtLaunch = copiesSwitchedAtLaunch(environment, false);
    made.recordings = [keeper] { return VantrelApp::recordings(keeper); };
    made.noteCloudCopy = [keeper](FoundationKit::Uuid id, std::optional<std::string> path) {
        return VantrelApp::noteCloudCopy(keeper, id, std::move(path));
    };
    made.recordingsChanged = [keeper] { return VantrelApp::recordingsChanged(keeper); };
    // The four signals match four values that permissionsOf reads: screen, asked, microphone and
    // camera. A further value that can change by itself needs its own signal in this list.
    made.permissions = [permissions] {
        std::function<SettingsPermissions()> read = [permissions] { return permissionsOf(*permissions); };
        return IntegrationKit::observations(std::move(read),
                                            {IntegrationKit::changesOf(permissions, &Permissions::screenChanged),
                                             IntegrationKit::changesOf(permissions, &Permissions::askedChanged),
                                             IntegrationKit::changesOf(permissions, &Permissions::microphoneChanged),
                                             IntegrationKit::changesOf(permissions, &Permissions::cameraChanged)});
    };
    made.askForPermission = [permissions](SettingsPermission permission) {
        return VantrelApp::askForPermission(permissions, permission);
    };
    made.relaunch = [] {
        // Looked up at the moment of the call, so a route set after make still takes effect.
        if (auto& relaunch = relaunchRoute()) relaunch();
        else qCWarning(FoundationKit::logCategory("app"), "relaunch: no application to quit yet");
    };
    made.showNotice = notices->showNotice(IntegrationKit::NoticeRelay::Source::settings);
    made.reviseNotice = [revise = notices->reviseNotice()](std::string was, std::optional<std::string> now, bool orAnew) {
        revise(IntegrationKit::NoticeRelay::Said::Revised{std::move(was), std::move(now), orAnew});
    };
    // Both variables are needed, so the hold stays out of a run on the ordinary library. The
    // switch is static and so reaches beyond this one environment.
    if (has(environment, "VANTREL_HOLD_COPY") && has(environment, "VANTREL_LIBRARY"))
        CloudDriveKit::CloudDrive::setHoldAfterFirstBlock(true);
    return made;
}

SettingsCloudDrive SettingsEnvironment::cloudDrive(const Variables& environment, bool offersCopies)
{
    SettingsCloudDrive made;
    if (auto quota = value(environment, "VANTREL_QUOTA")) made.roomLeft = FoundationKit::readWholeNumber(*quota, true);
    auto standIn = value(environment, "VANTREL_CLOUD");
    if (standIn && (has(environment, "VANTREL_LIBRARY") || has(environment, "VANTREL_SELFTEST"))) {
        made.folder = SettingsCloudDrive::Folder::standIn(*standIn);
    } else if (isScripted(environment) || !offersCopies) {
        made.folder = SettingsCloudDrive::Folder::none();
    } else {
        made.folder = SettingsCloudDrive::Folder::iCloudDrive();
    }
    return made;
}

std::optional<bool> SettingsEnvironment::copiesSwitchedAtLaunch(const Variables& environment, bool offersCopies)
{
    auto copies = value(environment, "VANTREL_COPIES");
    // Must come before the scripted test, because VANTREL_LIBRARY itself marks a scripted run and
    // would give none. Only the exact text "on" switches copies on; "On" or "1" switches them off.
    if (copies && has(environment, "VANTREL_LIBRARY")) return *copies == "on";
    if (isScripted(environment) || offersCopies) return std::nullopt;
    return false;
}

SettingsRecording SettingsEnvironment::recording(const RodeDid::Take& take)
{
    // The take's own video, whatever its name: a brought-in take's may not be "screen.mov".
    return SettingsRecording{take.id, take.name, take.source.origin.has_value(), take.original,
                             take.videoURL().string(), take.cloudCopy};
}

// A snapshot of the moment, read anew on each call. Being able to record the microphone is a
// constant here, not something asked of the permissions.
SettingsPermissions SettingsEnvironment::permissionsOf(const Permissions& permissions)
{
    SettingsPermissions made;
    made.isScreenRecordingAllowed = permissions.screen();
    made.screenAskedBefore = permissions.asked();
    made.microphone = device(permissions.microphone());
    made.camera = device(permissions.camera());
    made.canRecordMicrophone = true;
    made.isBundled = Permissions::isBundled();
    made.soundServer = permissions.soundServer();
    return made;
}

} // namespace VantrelApp

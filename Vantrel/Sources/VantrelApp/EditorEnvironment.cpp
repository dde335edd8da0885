/*
 * Gathers what the editor needs from the application into one value: shared objects, closures over
 * the capture permissions, and the opening script read from environment variables. The script is
 * parsed while the value is made, so later changes to the variables do not reach the editor. The
 * permission closures instead ask the live object whenever they are called. They hold it by plain
 * pointer, so it must outlive the environment and the streams and tasks that come from it.
 */
#include "VantrelApp/EditorEnvironment.h"

#include "VantrelApp/ScriptedVariables.h"

#include <AsyncKit/AsyncKit.h>
#include <CaptureKit/Permissions.h>
#include <CaptureKit/StopHotKey.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/NumberText.h>
#include <IntegrationKit/Observations.h>
#include <RodeDid/TakeLibrary.h>

#include <atomic>

namespace VantrelApp {

using namespace EditorFeatureInterface;
using namespace ScriptedVariables;
using CaptureKit::Permissions;

namespace {

// Serves the camera's state as well. A value outside the three cases counts as denied, so an
// unknown state never passes for permission.
EditorPermissionStatus status(Permissions::Microphone state)
{
    switch (state) {
    case Permissions::Microphone::allowed: return EditorPermissionStatus::allowed;
    case Permissions::Microphone::denied: return EditorPermissionStatus::denied;
    case Permissions::Microphone::unasked: return EditorPermissionStatus::unasked;
    }
    return EditorPermissionStatus::denied;
}

AsyncKit::AsyncStream<EditorCapturePermissions> capturePermissions(Permissions* permissions)
{
    std::function<EditorCapturePermissions()> read = [permissions] {
        return EditorCapturePermissions{status(permissions->camera()), status(permissions->microphone())};
    };
    // Both signals are listed because the reader answers camera and microphone together; with one
    // left out, a change there would go unnoticed.
    return IntegrationKit::observations(std::move(read),
                                        {IntegrationKit::changesOf(permissions, &Permissions::cameraChanged),
                                         IntegrationKit::changesOf(permissions, &Permissions::microphoneChanged)});
}

// Turns a callback into something that can be awaited: the callback feeds a stream, and the first
// value taken from it is the answer. The switch to the main thread comes first, so the refresh
// happens there.
AsyncKit::Task<bool> requestCapturePermission(Permissions* permissions, EditorPermissionKind kind)
{
    co_await AsyncKit::onMain();
    permissions->refresh();
    auto made = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    auto answer = std::move(made.first);
    // The permission object answers once; should it ever answer again, the later answers are dropped.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    std::function<void(bool)> done = [continuation = std::move(made.second), answered](bool allowed) {
        // exchange() gives back the old value: false for the first answer, which goes on, and true
        // for any later one, which stops here.
        if (answered->exchange(true)) return;
        continuation.yield(allowed);
        continuation.finish();
    };
    AsyncKit::spawn(AsyncKit::mainExecutor(), [permissions, kind, done]() -> AsyncKit::Task<void> {
        if (kind == EditorPermissionKind::microphone) permissions->requestMicrophone(done);
        else permissions->requestCamera(done);
        co_return;
    });
    // Lets go of this function's own hold on the continuation. Were it kept, the stream could not
    // end while this function waits on it, and a dropped request would leave it waiting forever.
    done = nullptr;
    // A request that is dropped unanswered ends the stream: no permission.
    auto allowed = co_await answer.next();
    co_return allowed.value_or(false);
}

} // namespace

EditorFeatureIntegration::Environment EditorEnvironment::make(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                              const std::shared_ptr<IntegrationKit::NoticeRelay>& notices,
                                                              const Variables& environment, Permissions* permissions)
{
    // Settled before the closures below capture the pointer, so none of them needs a null check.
    if (!permissions) permissions = &Permissions::shared();
    EditorFeatureIntegration::Environment made;
    made.keeper = std::move(keeper);
    made.showNotice = notices->showNotice(IntegrationKit::NoticeRelay::Source::editor);
    made.defaultsSuiteName = FoundationKit::DefaultsSuite::tavroSuiteName(environment);
    made.scripted = scripted(environment);
    made.stopRecordingKey = CaptureKit::StopHotKey::label().toStdString();
    made.capturePermissions = [permissions] { return capturePermissions(permissions); };
    made.requestCapturePermission = [permissions](EditorPermissionKind kind) {
        return requestCapturePermission(permissions, kind);
    };
    made.openPermissionSettings = [permissions](EditorPermissionKind kind) {
        // Any kind other than the microphone is taken as the camera, the same as when asking for
        // permission.
        permissions->openSettings(kind == EditorPermissionKind::microphone ? "Privacy_Microphone" : "Privacy_Camera");
    };
    return made;
}

std::optional<EditorScripted> EditorEnvironment::scripted(const Variables& environment)
{
    std::vector<double> tracks;
    // Entries that are no number are skipped. "2,40" sets the magnification to 2 and the offset to
    // 40; "2" alone leaves the offset unset.
    for (const auto& part : parts(value(environment, "VANTREL_TRACKS").value_or(""), ',')) {
        if (auto number = FoundationKit::readNumber(part)) tracks.push_back(*number);
    }
    EditorScripted made;
    if (auto seek = value(environment, "VANTREL_SEEK")) made.seek = FoundationKit::readNumber(*seek);
    // A missing variable compares unequal to the word, so it simply means no.
    made.picksFirstZoom = value(environment, "VANTREL_PICK") == "zoom";
    made.layout = value(environment, "VANTREL_LAYOUT");
    if (tracks.size() > 0) made.tracksMagnified = tracks[0];
    if (tracks.size() > 1) made.tracksOffset = tracks[1];
    made.carry = carry(environment);
    made.panelTab = value(environment, "VANTREL_PANEL");
    made.playsOnOpen = has(environment, "VANTREL_PLAY");
    made.exportsTo = exportsTo(environment);
    // Compares with a fresh value, so each field's default has to mean "not asked for". Self-check
    // and scripted recording runs always get past this, as they have an export path.
    if (made == EditorScripted{}) return std::nullopt;
    return made;
}

std::optional<EditorScriptedCarry> EditorEnvironment::carry(const Variables& environment)
{
    const auto found = parts(value(environment, "VANTREL_CARRY").value_or(""), ',');
    // "a,10,20" gives kind a at 10, 20 and keeps hold; a fourth entry, whatever it says, lets go.
    // With fewer than three entries, or a coordinate that is no number, the whole carry is dropped
    // rather than half applied.
    if (found.size() < 3) return std::nullopt;
    auto x = FoundationKit::readNumber(found[1]);
    auto y = FoundationKit::readNumber(found[2]);
    if (!x || !y) return std::nullopt;
    return EditorScriptedCarry{found[0], *x, *y, found.size() > 3};
}

std::optional<std::string> EditorEnvironment::exportsTo(const Variables& environment)
{
    // Checked first, so an explicit path also wins in self-check and recording runs.
    if (auto path = value(environment, "VANTREL_EXPORT")) return path;
    if (has(environment, "VANTREL_SELFTEST") || has(environment, "VANTREL_RECORD")) {
        return (RodeDid::TakeLibrary::root(environment) / "exported.mp4").string();
    }
    return std::nullopt;
}

} // namespace VantrelApp

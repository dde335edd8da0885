/*
 * Assembles a complete EditorUseCases for tests from real carry, export, defaults, panel tab and
 * look-picture objects, with small fakes that give fixed answers or record what they were asked.
 * Building a LiveBundle first creates the recording fakes, then the repositories over the caller's
 * recordings, and last the use cases that tie them together. The bundle shares ownership of the
 * recording fakes, so a test acts through useCases and then reads the logs and counters from the
 * bundle's fields.
 */
#pragma once

#include "EditsRepositoryFixture.h"
#include "StandInScenePlayer.h"

#include <EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSourcing.h>
#include <EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/ExportsLocalDataSourcing.h>
#include <EditorFeature/Data/LocalDataSource/LookPicturesLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PanelTabLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PickedFilesLocalDataSourcing.h>
#include <EditorFeature/Data/LocalDataSource/PlayersLocalDataSourcing.h>
#include <EditorFeature/Data/LocalDataSource/PointerButtonsLocalDataSourcing.h>
#include <EditorFeature/Data/LocalDataSource/RefusalSoundLocalDataSourcing.h>
#include <EditorFeature/Data/LocalDataSource/WorkspaceLocalDataSourcing.h>
#include <EditorFeature/Data/Repository/CarryRepository.h>
#include <EditorFeature/Data/Repository/ExportRepository.h>
#include <EditorFeature/Domain/UseCase/EditorUseCases.h>

#include <MediaKit/Exporter.h>

#include <memory>
#include <string>
#include <vector>

// The editor's use-case set live over real repositories on the test's keeper, with stand-ins only where the
// system would answer: dialogs, the pointer, the file manager, players, cameras, permissions and the encoder.
namespace LiveBundleFixture {

using namespace EditorFeature;

struct UnpressedButtons final : PointerButtonsLocalDataSourcing {
    bool isPrimaryDown() override { return false; }
    bool isEscapeDown() override { return false; }
    int escapePresses() override { return 0; }
};

// Both questions complete with no path, whatever kind of file is asked for, so a flow that needs a
// file ends up with none.
struct NoDialogs final : PickedFilesLocalDataSourcing {
    AsyncKit::Task<std::optional<std::filesystem::path>> pick(PickedFileKind) override { co_return std::nullopt; }
    AsyncKit::Task<std::optional<std::filesystem::path>> chooseExportDestination(std::string) override
    {
        co_return std::nullopt;
    }
};

struct RevealLog final : WorkspaceLocalDataSourcing {
    std::vector<std::string> revealed;
    void reveal(const std::string& path) override { revealed.push_back(path); }
};

struct RefusalCount final : RefusalSoundLocalDataSourcing {
    int refusals = 0;
    void signal() override { ++refusals; }
};

// Players the test can look at afterwards.
struct StandInPlayers final : PlayersLocalDataSourcing {
    // Handed to the players made here. It is a separate object from the clock passed to
    // LiveBundle, so advancing one leaves the other where it was.
    AsyncKit::TestClock clock;
    std::vector<std::shared_ptr<PlayerTests::StandInScenePlayer>> made;
    std::shared_ptr<ScenePlayer> player(const RodeDid::Take& take, std::optional<ScenePlayer::Legacy> after) override
    {
        auto player = std::make_shared<PlayerTests::StandInScenePlayer>(clock, std::move(after));
        // The opening take is recorded by hand, so a test finds it in applied even if nothing is
        // applied to the player later.
        player->applied.push_back(take);
        made.push_back(player);
        return player;
    }
};

struct NoCameras final : CameraDevicesLocalDataSourcing {
    AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> deviceStream() const override
    {
        auto [stream, continuation] = AsyncKit::AsyncStream<std::vector<EditorCameraDevice>>::makeStream(
            AsyncKit::BufferingPolicy::unbounded());
        // One empty list and then the end: a reader learns that there are no cameras instead of
        // waiting for a first value.
        continuation.yield({});
        continuation.finish();
        // The stream is a structured binding, which a return statement does not move by itself,
        // hence the explicit move.
        return std::move(stream);
    }
};

// An export that runs until it is cancelled.
struct EndlessExports final : ExportsLocalDataSourcing {
    AsyncKit::Task<void> exportTake(RodeDid::Take, RodeDid::CursorStyle, MediaKit::Exporter::Settings,
                                    std::filesystem::path, std::function<void(double)>) override
    {
        // Nothing is ever yielded here. Naming the continuation keeps it alive in the coroutine
        // while next() waits.
        auto [never, held] = AsyncKit::AsyncStream<int>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        co_await never.next();
        // The result of the wait is ignored: however it ends, the export reports cancelled, so it
        // never completes normally and never calls the progress function.
        throw MediaKit::Exporter::Failure::cancelled();
    }
};

// Counts what the editor asks of the application's permission functions.
struct PermissionCalls {
    int streams = 0;
    int requests = 0;
    int settings = 0;
};

// The three functions share ownership of the counters. They are coroutine lambdas that reach calls
// through their closure, so the bridge must still exist while a task it started reads them.
inline EditorPermissionsBridge countingPermissions(std::shared_ptr<PermissionCalls> calls)
{
    EditorPermissionsBridge bridge;
    bridge.stream = [calls]() -> AsyncKit::Task<AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>> {
        ++calls->streams;
        auto [stream, continuation] = AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>::makeStream(
            AsyncKit::BufferingPolicy::unbounded());
        // The answer is queued before the stream is handed over, so the first read finds it.
        // Unlike in NoCameras, finish is not called.
        continuation.yield(EditorFeatureInterface::EditorCapturePermissions::allowed);
        co_return std::move(stream);
    };
    bridge.request = [calls](EditorFeatureInterface::EditorPermissionKind) -> AsyncKit::Task<bool> {
        ++calls->requests;
        co_return true;
    };
    bridge.openSettings = [calls](EditorFeatureInterface::EditorPermissionKind) -> AsyncKit::Task<void> {
        ++calls->settings;
        co_return;
    };
    return bridge;
}

// The sources and repositories of one live set; the edits repository is the test's own.
struct LiveBundle {
    std::shared_ptr<CarryRepository> carry;
    std::shared_ptr<ExportRepository> exports;
    std::shared_ptr<EditorDefaultsLocalDataSource> defaults;
    // This field and the next three are built before the constructor body runs, which lets the
    // body pass them on. The three pointers above stay null until the body sets them.
    std::shared_ptr<RevealLog> workspace = std::make_shared<RevealLog>();
    std::shared_ptr<RefusalCount> refusal = std::make_shared<RefusalCount>();
    std::shared_ptr<StandInPlayers> players = std::make_shared<StandInPlayers>();
    std::shared_ptr<PermissionCalls> permissions = std::make_shared<PermissionCalls>();
    // Declared last and so destroyed first, while the bundle still holds the sources and
    // repositories above.
    EditorUseCases useCases;

    LiveBundle(std::shared_ptr<EditsRepository> edits, std::shared_ptr<RecordingsLocalDataSourcing> recordings,
               std::shared_ptr<AsyncKit::Clock> clock, std::optional<EditorFeatureInterface::EditorScripted> scripted = {},
               std::shared_ptr<PlayersLocalDataSourcing> realPlayers = nullptr)
    {
        auto buttons = std::make_shared<UnpressedButtons>();
        // Recordings is copied here and for the exports, then moved into live() below, so any
        // further use of it has to come before that call.
        carry = std::make_shared<CarryRepository>(recordings, buttons, clock);
        exports = ExportRepository::make(recordings, std::make_shared<EndlessExports>());
        defaults = std::make_shared<EditorDefaultsLocalDataSource>("app.vantrel.Vantrel.tests");
        auto panelTab = std::make_shared<PanelTabLocalDataSource>(PanelTabLocalDataSource::buildDefault(PanelTab::cursor));
        auto lookPictures = std::make_shared<LookPicturesLocalDataSource>(TestSupport::makeTempFolder("looks"));
        useCases = EditorUseCases::live(std::move(edits), carry, exports, std::make_shared<NoDialogs>(), lookPictures,
                                        defaults, refusal, std::move(recordings), buttons, workspace,
                                        realPlayers ? realPlayers : std::shared_ptr<PlayersLocalDataSourcing>(players), panelTab,
                                        std::make_shared<NoCameras>(), countingPermissions(permissions),
                                        std::move(scripted));
    }
};

} // namespace LiveBundleFixture

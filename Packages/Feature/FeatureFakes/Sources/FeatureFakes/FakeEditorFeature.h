/*
 * Lets a test play the editor feature: it feeds the streams and sets the answers, then reads back
 * what was asked. Coordinator requests land in plain vectors, while use cases log to a locked
 * recorder because they may run on other threads. The stream closures share the state of their
 * stream, whereas the others point back to this object.
 */
#pragma once

#include "FeatureFakes/FakeCoordinator.h"
#include "FeatureFakes/FakeStream.h"
#include "FeatureFakes/Recorded.h"

#include <AsyncKit/Executor.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>

#include <set>
#include <string>
#include <vector>

namespace FeatureFakes {

// The editor feature as a test drives it. It must outlive the closures it hands out. The editor of a
// recording places the scene "editor <id>" (its build fails for a recording in `unlisted`); the empty editor
// places "emptyEditor".
class FakeEditorFeature : public EditorFeatureInterface::EditorFeatureProtocol {
public:
    FakeStream<EditorFeatureInterface::EditorExportStanding> exportStanding{EditorFeatureInterface::EditorExportStanding::idle()};
    FakeStream<EditorFeatureInterface::EditorPutInStanding> putInStanding{EditorFeatureInterface::EditorPutInStanding::idle()};
    // Made without a starting value, so a reader hears only of videos fed after its stream was
    // opened.
    FakeStream<EditorFeatureInterface::EditorVideoSaved> videosSaved;
    // The starting value is present but holds no id, so a new reader at once learns that nothing
    // is carried. Empty braces would pick the default constructor and leave readers without that
    // first element.
    FakeStream<std::optional<FoundationKit::Uuid>> carried{std::optional<FoundationKit::Uuid>()};
    // Looked up when a coordinator is requested, so an id added later does not change an editor
    // already made.
    std::set<FoundationKit::Uuid> unlisted;
    EditorFeatureInterface::EditorAngleOutcome angleOutcome = EditorFeatureInterface::EditorAngleOutcome::linedUp;
    // Awaited by finishing before quitting, when set; it returns at once otherwise.
    std::function<AsyncKit::Task<void>()> finishing;

    // Shared by both kinds of editor, in request order, so indexes can differ from those of the
    // two vectors below: after an empty editor and then a recording's, hosts[1] belongs to
    // editors[0].
    std::vector<EditorFeatureInterface::EditorHost> hosts;
    std::vector<std::shared_ptr<FakeEditorCoordinator>> editors;
    std::vector<std::shared_ptr<FakeCoordinator>> emptyEditors;
    // "addAngle <adding> to <to>", "carry <id>", "finishBeforeQuitting" and "finished".
    Recorded<std::string> calls;

    static std::string sceneName(const FoundationKit::Uuid& recording) { return "editor " + recording.toString(); }

    // The export slot is ignored. For an unlisted recording this still returns a coordinator; the
    // failure comes only when that one builds.
    std::shared_ptr<EditorFeatureInterface::EditorCommandingCoordinator>
    getEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, std::shared_ptr<CoordinatorsKit::PresentationSlot>,
                         FoundationKit::Uuid recording, EditorFeatureInterface::EditorHost host) override
    {
        hosts.push_back(std::move(host));
        editors.push_back(std::make_shared<FakeEditorCoordinator>(sceneName(recording),
                                                                  into(std::move(place), unlisted.count(recording) > 0)));
        return editors.back();
    }
    std::shared_ptr<CoordinatorsKit::Coordinator> getEmptyEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                                            EditorFeatureInterface::EditorHost host) override
    {
        hosts.push_back(std::move(host));
        emptyEditors.push_back(std::make_shared<FakeCoordinator>("emptyEditor", into(std::move(place), false)));
        return emptyEditors.back();
    }
    EditorFeatureInterface::AddAngleUseCase getAddAngleUseCase() override
    {
        return [this](FoundationKit::Uuid adding, FoundationKit::Uuid to) { return addAngle(adding, to); };
    }
    EditorFeatureInterface::CarryRecordingUseCase getCarryRecordingUseCase() override
    {
        return [this](FoundationKit::Uuid id) {
            // Checked before logging, so a call from the wrong thread is caught here.
            AsyncKit::expectMainThread("FakeEditorFeature's carryRecording");
            calls.add("carry " + id.toString());
        };
    }
    EditorFeatureInterface::StreamCarriedRecordingUseCase getStreamCarriedRecordingUseCase() override
    {
        return carried.useCase();
    }
    EditorFeatureInterface::StreamExportStandingUseCase getStreamExportStandingUseCase() override
    {
        return exportStanding.useCase();
    }
    EditorFeatureInterface::StreamPutInStandingUseCase getStreamPutInStandingUseCase() override
    {
        return putInStanding.useCase();
    }
    EditorFeatureInterface::StreamVideosSavedUseCase getStreamVideosSavedUseCase() override
    {
        return videosSaved.useCase();
    }
    EditorFeatureInterface::FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() override
    {
        return [this] { return finishBeforeQuitting(); };
    }

private:
    // The ids are taken by value, so they live in the coroutine's frame as long as the task does.
    // The outcome is read when the body runs, not when the closure was handed out.
    AsyncKit::Task<EditorFeatureInterface::EditorAngleOutcome> addAngle(FoundationKit::Uuid adding, FoundationKit::Uuid to)
    {
        calls.add("addAngle " + adding.toString() + " to " + to.toString());
        co_return angleOutcome;
    }
    // The two entries bracket the wait: while finishing is pending, the log has
    // "finishBeforeQuitting" but not "finished". If finishing throws, "finished" is never added.
    AsyncKit::Task<void> finishBeforeQuitting()
    {
        calls.add("finishBeforeQuitting");
        // Leave finishing in place until its task ends: when it holds a lambda coroutine, the
        // captures live in this function object and not in the coroutine's frame.
        if (finishing) co_await finishing();
        calls.add("finished");
    }
};

} // namespace FeatureFakes

/*
 * Adapts three injected functions to the MediaLocalDataSourcing interface, so the repository can
 * be given any implementation of that work. Each override passes its arguments to the matching
 * closure and hands back the task the closure made, adding no state or error handling of its own.
 * The closures are set once at construction.
 */
#pragma once

#include "ImportFeature/Data/LocalDataSource/ImportMediaLocalDataSourcing.h"

namespace ImportFeature {

// The media source as three functions taken unchanged from the feature's dependencies.
class MediaLocalDataSource final : public MediaLocalDataSourcing {
public:
    using Describe = std::function<AsyncKit::Task<std::optional<ImportFeatureInterface::ImportFileDescription>>(
        std::filesystem::path)>;
    using MakeRecording = std::function<AsyncKit::Task<FoundationKit::Uuid>(std::filesystem::path, Progress)>;
    using AddAngle = std::function<AsyncKit::Task<ImportFeatureInterface::ImportAngleOutcome>(FoundationKit::Uuid,
                                                                                             FoundationKit::Uuid)>;

    MediaLocalDataSource(Describe describe, MakeRecording makeRecording, AddAngle addAngle)
        : describeClosure(std::move(describe)), makeRecordingClosure(std::move(makeRecording)),
          addAngleClosure(std::move(addAngle))
    {
    }

    AsyncKit::Task<std::optional<ImportFeatureInterface::ImportFileDescription>> describe(std::filesystem::path url) override
    {
        // Not a coroutine: the closure runs at once on the caller's thread, and its own task is
        // what the caller awaits.
        return describeClosure(std::move(url));
    }
    AsyncKit::Task<FoundationKit::Uuid> makeRecording(std::filesystem::path url, Progress progress) override
    {
        return makeRecordingClosure(std::move(url), std::move(progress));
    }
    AsyncKit::Task<ImportFeatureInterface::ImportAngleOutcome> addAngle(FoundationKit::Uuid angle,
                                                                       FoundationKit::Uuid main) override
    {
        // Both ids have the same type, so the compiler would not notice them swapped: the angle
        // comes first, then the main recording.
        return addAngleClosure(angle, main);
    }

    const Describe describeClosure;
    const MakeRecording makeRecordingClosure;
    const AddAngle addAngleClosure;
};

} // namespace ImportFeature

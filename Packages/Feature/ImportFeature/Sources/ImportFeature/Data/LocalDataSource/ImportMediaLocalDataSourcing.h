#pragma once

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>
#include <ImportFeatureInterface/ImportAngleOutcome.h>
#include <ImportFeatureInterface/ImportFileDescription.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace ImportFeature {

// Describes files, makes recordings of them and adds recordings to others as angles: the work outside the
// feature, reached through the feature's dependencies. Any thread.
class MediaLocalDataSourcing {
public:
    using Progress = std::function<void(double)>;

    virtual ~MediaLocalDataSourcing() = default;

    // None for a file that is neither a readable video nor a picture; never throws.
    virtual AsyncKit::Task<std::optional<ImportFeatureInterface::ImportFileDescription>>
    describe(std::filesystem::path url) = 0;
    // The new recording's id. The progress (0 to 1) may be told from any thread; a failure is thrown with
    // the message for the user.
    virtual AsyncKit::Task<FoundationKit::Uuid> makeRecording(std::filesystem::path url, Progress progress) = 0;
    // Adds `angle` to `main` and lines it up by sound; a refusal is an outcome, never thrown.
    virtual AsyncKit::Task<ImportFeatureInterface::ImportAngleOutcome> addAngle(FoundationKit::Uuid angle,
                                                                               FoundationKit::Uuid main) = 0;
};

} // namespace ImportFeature

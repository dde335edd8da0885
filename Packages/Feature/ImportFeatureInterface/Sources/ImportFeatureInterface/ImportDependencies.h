#pragma once

#include "ImportFeatureInterface/ImportAngleOutcome.h"
#include "ImportFeatureInterface/ImportFileDescription.h"
#include "ImportFeatureInterface/ImportScriptedAnswer.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ImportFeatureInterface {

// What the import feature needs from the application. The module reads each once, when it is made. Every
// operation may be called from any thread, except showNotice (main thread).
class ImportDependencies {
public:
    virtual ~ImportDependencies();

    // When present the question is never shown: this answer settles it.
    virtual std::optional<ImportScriptedAnswer> scriptedAnswer() const = 0;
    // None for a file that is neither a readable video nor a picture.
    virtual std::function<AsyncKit::Task<std::optional<ImportFileDescription>>(std::filesystem::path)> describe() const = 0;
    // Makes one new recording of the file, reporting progress (0 to 1, from any thread), and answers its
    // identity; a failure is thrown with a message for the user.
    virtual std::function<AsyncKit::Task<FoundationKit::Uuid>(std::filesystem::path, std::function<void(double)>)>
    makeRecording() const = 0;
    // Adds the first recording as an angle of the second and lines it up by sound.
    virtual std::function<AsyncKit::Task<ImportAngleOutcome>(FoundationKit::Uuid adding, FoundationKit::Uuid to)>
    addAngle() const = 0;
    // Main thread: shows the text as a notice in the main window.
    virtual std::function<void(std::string)> showNotice() const = 0;
};

} // namespace ImportFeatureInterface

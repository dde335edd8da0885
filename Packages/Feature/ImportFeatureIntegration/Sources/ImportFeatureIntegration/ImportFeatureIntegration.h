#pragma once

#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>
#include <ImportFeatureInterface/ImportFileDescription.h>
#include <ImportFeatureInterface/ImportScriptedAnswer.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The application's side of the import feature: it hands the feature its environment and registers the
// feature's module under ImportFeatureProtocol. Main thread, at start-up.
namespace ImportFeatureIntegration {

// What the application gives the import feature; each field answers the ImportDependencies requirement of
// its name (addAngle is the adapter's own).
struct Environment {
    std::optional<ImportFeatureInterface::ImportScriptedAnswer> scriptedAnswer;
    std::function<AsyncKit::Task<std::optional<ImportFeatureInterface::ImportFileDescription>>(std::filesystem::path)>
        describe;
    std::function<AsyncKit::Task<FoundationKit::Uuid>(std::filesystem::path, std::function<void(double)>)> makeRecording;
    // Main thread.
    std::function<void(std::string)> showNotice;
};

// Stores the environment for the module; a later call replaces it (a module registered already keeps the
// one it was built with).
void configure(Environment environment);
// Builds the module from the stored environment and registers it, once: with a module registered already it
// does nothing. Called before configure() it stops the program.
void prepareModule();

} // namespace ImportFeatureIntegration

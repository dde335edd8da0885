#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>
#include <LibraryFeatureInterface/LibraryRecording.h>
#include <LibraryFeatureInterface/LibraryTrashed.h>

#include <functional>
#include <string>
#include <vector>

// The application's side of the library feature: it hands the feature its environment and registers the
// feature's module under LibraryFeatureProtocol. Main thread, at start-up.
namespace LibraryFeatureIntegration {

// The application's operations over its take keeper; each answers the LibraryDependencies requirement of its
// name. They report their own failures and never throw.
struct Environment {
    std::string libraryPath;
    // The full list, newest first, again whenever it changes.
    std::function<AsyncKit::AsyncStream<std::vector<LibraryFeatureInterface::LibraryRecording>>()> recordings;
    // The same with whether the list is still being read; none when it is always whole.
    std::function<AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryListing>()> listing;
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid, std::string)> rename;
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid)> trash;
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid)> putBack;
    std::function<AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryTrashed>()> trashed;
};

// Stores the environment for the module; a later call replaces it (a module registered already keeps the
// one it was built with).
void configure(Environment environment);
// Builds the module from the stored environment and registers it, once: with a module registered already it
// does nothing. Called before configure() it stops the program.
void prepareModule();

} // namespace LibraryFeatureIntegration

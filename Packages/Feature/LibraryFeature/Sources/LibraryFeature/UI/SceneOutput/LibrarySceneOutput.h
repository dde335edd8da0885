#pragma once

#include <FoundationKit/Uuid.h>
#include <StoreKit/Issues.h>

#include <functional>
#include <string>
#include <variant>

namespace LibraryFeature {

// What the panel asks of its coordinator.
struct LibrarySceneOutput {
    // Open this recording in the editor.
    struct Recording {
        FoundationKit::Uuid id;
        bool operator==(const Recording&) const = default;
    };
    // Show this recording folder in the file manager.
    struct Finder {
        std::string path;
        bool operator==(const Finder&) const = default;
    };
    // Open the settings at the iCloud copies section.
    struct CloudCopiesSettings {
        bool operator==(const CloudCopiesSettings&) const = default;
    };

    std::variant<Recording, Finder, CloudCopiesSettings> value = CloudCopiesSettings{};

    static LibrarySceneOutput recording(FoundationKit::Uuid id) { return {Recording{id}}; }
    static LibrarySceneOutput finder(std::string path) { return {Finder{std::move(path)}}; }
    static LibrarySceneOutput cloudCopiesSettings() { return {CloudCopiesSettings{}}; }

    bool operator==(const LibrarySceneOutput&) const = default;
};

// Where the panel's reducer sends its outputs: a dependency key the coordinator always sets. GUI thread.
struct LibrarySceneDelegate {
    std::function<void(const LibrarySceneOutput&)> handle;

    // A placeholder: outputs are ignored.
    static LibrarySceneDelegate liveValue()
    {
        return {[](const LibrarySceneOutput&) {}};
    }
    static LibrarySceneDelegate previewValue() { return liveValue(); }
    static LibrarySceneDelegate testValue()
    {
        return {[](const LibrarySceneOutput&) {
            StoreKit::reportIssue("LibrarySceneDelegate was used without being overridden.");
        }};
    }
};

} // namespace LibraryFeature

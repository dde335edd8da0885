#pragma once

#include <FoundationKit/Uuid.h>

#include <filesystem>
#include <variant>
#include <vector>

namespace VantrelApp {

// What the main window's scenes and header ask of its coordinator. Equal when the cases and their payloads
// are equal; files are compared one by one in order.
struct MainWindowSceneOutput {
    // Open this listed recording in the editor.
    struct Recording {
        FoundationKit::Uuid id;
        bool operator==(const Recording&) const = default;
    };
    // Bring these local files in (dropped onto the editor or the empty editor).
    struct BringingIn {
        std::vector<std::filesystem::path> files;
        bool operator==(const BringingIn&) const = default;
    };
    // Show the new-recording screen in the main place.
    struct NewRecording {
        bool operator==(const NewRecording&) const = default;
    };
    // Leave the new-recording screen for the editor.
    struct Editor {
        bool operator==(const Editor&) const = default;
    };
    // Let the user choose files to bring in.
    struct ChoosingFilesToBringIn {
        bool operator==(const ChoosingFilesToBringIn&) const = default;
    };

    std::variant<Recording, BringingIn, NewRecording, Editor, ChoosingFilesToBringIn> value;

    static MainWindowSceneOutput recording(FoundationKit::Uuid id) { return {Recording{id}}; }
    static MainWindowSceneOutput bringingIn(std::vector<std::filesystem::path> files)
    {
        return {BringingIn{std::move(files)}};
    }
    static MainWindowSceneOutput newRecording() { return {NewRecording{}}; }
    static MainWindowSceneOutput editor() { return {Editor{}}; }
    static MainWindowSceneOutput choosingFilesToBringIn() { return {ChoosingFilesToBringIn{}}; }

    bool operator==(const MainWindowSceneOutput&) const = default;
};

} // namespace VantrelApp

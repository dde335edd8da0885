#pragma once

#include "EditorFeature/UI/EmptyEditor/EmptyEditorViewModel.h"
#include "EditorFeature/UI/EmptyEditor/EmptyEditorViewModelMapper.h"

#include <EditorFeatureInterface/EditorFilesUnderWay.h>
#include <StoreKit/StoreKit.h>

#include <filesystem>
#include <variant>
#include <vector>

namespace EditorFeature {

// The editor's place while no recording is open: it follows the files being brought in, takes files dropped on
// the window and hands them to the application, and asks for a new recording or for files to bring in. The
// subscription starts once, on the first appearance, and never after the scene finished.
class EmptyEditorReducer {
public:
    struct State {
        // As the host last reported them, in its order.
        std::vector<EditorFeatureInterface::EditorFilesUnderWay> files;
        // A drag with files is over the window.
        bool isTargeted = false;
        // The placeholder ruler's width, in points.
        double width = 0;
        // What the views draw: always the mapper's result for the three above.
        EmptyEditorViewModel view = EmptyEditorViewModel::empty();
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(files, isTargeted, width, view, isObserving, isFinished)
    };

    struct TargetedChanged {
        bool isTargeted = false;
        bool operator==(const TargetedChanged&) const = default;
    };
    struct WidthMeasured {
        double width = 0;
        bool operator==(const WidthMeasured&) const = default;
    };
    struct FilesDropped {
        std::vector<std::filesystem::path> files;
        bool operator==(const FilesDropped&) const = default;
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct RecordTapped {
        bool operator==(const RecordTapped&) const = default;
    };
    struct AddVideosTapped {
        bool operator==(const AddVideosTapped&) const = default;
    };
    using View = std::variant<TargetedChanged, WidthMeasured, FilesDropped, OnAppear, RecordTapped, AddVideosTapped>;

    struct FilesUpdated {
        std::vector<EditorFeatureInterface::EditorFilesUnderWay> files;
        bool operator==(const FilesUpdated&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<FilesUpdated, SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { files };
    enum class TapID { choose };
    using Effect = StoreKit::Effect<Action>;

    // The only writer of the state's view.
    void refresh(State& state) const;

    Effect on(State& state, const TargetedChanged& action) const;
    Effect on(State& state, const WidthMeasured& action) const;
    Effect on(State& state, const FilesDropped& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const RecordTapped& action) const;
    Effect on(State& state, const AddVideosTapped& action) const;
    Effect on(State& state, const FilesUpdated& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    EmptyEditorViewModelMapper mapper;
};

} // namespace EditorFeature

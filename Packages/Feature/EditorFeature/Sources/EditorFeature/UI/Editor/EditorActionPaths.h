#pragma once

#include "EditorFeature/UI/Editor/EditorReducer.h"

#include <FoundationKit/Geometry.h>

#include <filesystem>
#include <vector>

namespace EditorFeature {

// The actions the editor's own views send, each on the path of the child that owns it, and the few values
// they read from deep inside the state. The views name no child reducer themselves.
struct EditorActionPaths {
    EditorActionPaths() = delete;
    using Action = EditorReducer::Action;
    using State = EditorReducer::State;

    static Action onAppear();
    static Action tabTapped(PanelTab tab);
    static Action resetTabTapped();
    // The editor's whole height, in points.
    static Action heightMeasured(double height);

    static Action playTapped();
    static Action faceDragged(FoundationKit::Point to, FoundationKit::Size in);
    static Action faceLetGo();
    // None while the timeline has no zoom aim to take them.
    static std::optional<Action> pictureDragged(FoundationKit::Uuid zoom, FoundationKit::Size translation,
                                                FoundationKit::Size across);
    static std::optional<Action> pictureLetGo();
    static Action overPicture(std::vector<std::filesystem::path> urls, int fileCount);
    static Action leftPicture();
    static Action droppedOnPicture();
    static Action stopTapped();

    static const EditorLayout& layout(const State& state);
    // The zoom aimed at the playhead, if any.
    static std::optional<FoundationKit::Uuid> aimedZoom(const State& state);
};

} // namespace EditorFeature

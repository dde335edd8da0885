#pragma once

#include <LibraryFeature/UI/Projects/ProjectsReducer.h>

namespace LibraryFeature {

// What the projects views send: one of the projects screen's view actions per user event.
struct ProjectsViewAction {
    using ScopeTapped = ProjectsReducer::ScopeTapped;
    // From a recording's move menu, with that recording; from the popover, with none.
    using NewTapped = ProjectsReducer::NewTapped;
    using RenameTapped = ProjectsReducer::RenameTapped;
    using RemoveTapped = ProjectsReducer::RemoveTapped;
    // No project moves the recording to Unassigned.
    using MoveTapped = ProjectsReducer::MoveTapped;
    using NameChanged = ProjectsReducer::NameChanged;
    using SubmitTapped = ProjectsReducer::SubmitTapped;
    using CancelTapped = ProjectsReducer::CancelTapped;

    ProjectsReducer::View value;

    bool operator==(const ProjectsViewAction&) const = default;
};

// The projects screen's state, as its views read it.
using ProjectsViewState = ProjectsReducer::State;

} // namespace LibraryFeature

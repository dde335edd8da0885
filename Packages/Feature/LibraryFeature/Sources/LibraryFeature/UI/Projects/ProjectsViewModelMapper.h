#pragma once

#include <LibraryFeature/Domain/Shelf.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModel.h>

namespace LibraryFeature {

// The projects popover's rows from a shelf, and the editor panel's texts. Reads nothing but its argument and
// the user's locale, which orders the names; safe on any thread.
struct ProjectsViewModelMapper {
    using Input = Shelf;
    using Output = ProjectsViewModel;

    // The two fixed rows, then one per project ordered for people ("project 2" before "Project 10"); projects
    // whose names compare the same keep the catalog's order.
    ProjectsViewModel map(const Shelf& shelf) const;
    ProjectEditorViewModel editor(const ProjectEditorViewModel::Operation& operation) const;
};

} // namespace LibraryFeature

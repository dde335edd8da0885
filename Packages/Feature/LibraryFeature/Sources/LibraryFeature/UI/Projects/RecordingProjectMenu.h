#pragma once

#include <LibraryFeature/UI/List/LibraryViewModel.h>
#include <LibraryFeature/UI/Projects/ProjectsViewAction.h>

#include <QMenu>

#include <functional>
#include <vector>

namespace LibraryFeature {

// The "Move to Project" submenu of an entry's main row: "New Project…" for a project the recording joins, the
// projects (the current one checked and disabled), and "Unassigned" for a recording that is in a project.
// The whole submenu is disabled while a save runs.
class RecordingProjectMenu : public QMenu {
public:
    using Send = std::function<void(const ProjectsViewAction&)>;

    RecordingProjectMenu(const EntryViewModel& entry, const std::vector<ProjectRowViewModel>& projects, bool isSaving,
                         Send send, QWidget* parent = nullptr);

    void setSaving(bool isSaving);
};

} // namespace LibraryFeature

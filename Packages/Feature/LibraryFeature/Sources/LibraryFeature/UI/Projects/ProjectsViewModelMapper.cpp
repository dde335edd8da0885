/*
 * Turns a shelf into the rows of the projects list, and a project operation into the texts of its
 * editor panel. map() fills the two fixed rows, then makes a row per catalog project with
 * projectRow() and sorts only those. The numbers come from the shelf's counts, and the shelf's
 * reading flag goes into the text of each. editor() shares nothing with map() and chooses by the
 * kind of operation alone.
 */
#include "ProjectsViewModelMapper.h"

#include <LibraryFeature/UI/LibraryStrings.h>

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace LibraryFeature {

namespace {

ProjectRowViewModel projectRow(const RecordingProject& project, const ShelfCounts& counts, bool soFar)
{
    // A project with no entry in byProject still gets its row, with a count of 0.
    const auto counted = counts.byProject.find(project.id);
    return {LibraryScope::project(project.id), QString::fromStdString(project.name),
            LibraryStrings::count(counted == counts.byProject.end() ? 0 : counted->second, soFar),
            QStringLiteral("folder"), project.id};
}

} // namespace

ProjectsViewModel ProjectsViewModelMapper::map(const Shelf& shelf) const
{
    ProjectsViewModel model;
    // The empty project ID at the end marks a row that stands for no project; RecordingProjectMenu
    // skips such rows.
    model.all = {LibraryScope::all(), LibraryStrings::Projects::allRecordings, LibraryStrings::count(shelf.counts.all, shelf.isReading),
                 QStringLiteral("rectangle.stack"), std::nullopt};
    model.unassigned = {LibraryScope::unassigned(), LibraryStrings::Projects::unassigned,
                        LibraryStrings::count(shelf.counts.unassigned, shelf.isReading), QStringLiteral("tray"), std::nullopt};

    model.projects.reserve(shelf.catalog.projects.size());
    for (const auto& project : shelf.catalog.projects) model.projects.push_back(projectRow(project, shelf.counts, shelf.isReading));
    // A collator of its own per call: one is not safe to share between threads. The C locale's collator
    // compares code points and knows no numbers, so "Project 10" would come before "project 2" there.
    const QLocale system = QLocale::system();
    QCollator collator{system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The test is strictly "less than", as a sort needs: "Demo" and "demo" compare equal, so
    // neither may come before the other.
    std::stable_sort(model.projects.begin(), model.projects.end(),
                     [&](const ProjectRowViewModel& a, const ProjectRowViewModel& b) {
                         return collator.compare(a.title, b.title) < 0;
                     });

    // The rows are built either way; the message is added to whatever the catalog held.
    if (shelf.isCatalogUnavailable) model.unavailableMessage = LibraryStrings::Projects::unavailable;
    return model;
}

ProjectEditorViewModel ProjectsViewModelMapper::editor(const ProjectEditorViewModel::Operation& operation) const
{
    using Operation = ProjectEditorViewModel::Operation;
    namespace Texts = LibraryStrings::Projects;
    return std::visit(
        [&](const auto& held) -> ProjectEditorViewModel {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, Operation::Create>) {
                return {operation, Texts::newProject, Texts::create, std::nullopt, true};
            } else if constexpr (std::is_same_v<Held, Operation::Rename>) {
                return {operation, Texts::renameProject, Texts::save, std::nullopt, true};
            } else {
                // Whatever is neither Create nor Rename lands here, so a new kind of operation
                // needs a branch of its own above.
                return {operation, Texts::removeProject, Texts::remove, Texts::removeExplanation, false};
            }
        },
        operation.value);
}

} // namespace LibraryFeature

/*
 * Supplies project lists, editor models and menu lookups for tests of the panel's views. The lists
 * start as a shelf with a known catalog and pass through the real ProjectsViewModelMapper, so a
 * view is given what the mapper makes of them. What a view sends back is gathered by a Sent, whose
 * sink is handed over as the callback.
 */
#pragma once

#include "ListViewFixtures.h"

#include <LibraryFeature/UI/List/LibraryHeaderView.h>
#include <LibraryFeature/UI/List/LibraryListView.h>
#include <LibraryFeature/UI/List/SearchFieldView.h>
#include <LibraryFeature/UI/Projects/ProjectEditorView.h>
#include <LibraryFeature/UI/Projects/ProjectsView.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModelMapper.h>

#include <QAction>
#include <QMenu>

#include <string>
#include <vector>

namespace LibraryFeatureTests {

using LibraryFeature::LibraryListAction;
using LibraryFeature::ProjectsViewAction;

// A shelf of `count` projects, each holding one of the first recordings, and two unassigned recordings.
inline LibraryFeature::Shelf projectsShelf(int count, std::vector<std::string> names = {})
{
    const auto now = LibraryFeature::LibraryViewModelMapper::previewReferenceDate();
    LibraryFeature::ProjectCatalog catalog;
    std::vector<LibraryFeature::ShelfEntry> entries;
    for (int i = 0; i < count; ++i) {
        // Projects are numbered from 100 and their recordings from 1. `count` must stay below 50,
        // or a recording would share its number with the loose ones, 50 and 51.
        const auto project = id(std::uint8_t(100 + i));
        // Missing names are filled in by position: two projects with only "Demo" given become
        // "Demo" and "Project 2".
        catalog.projects.push_back({project, i < int(names.size()) ? names[i] : "Project " + std::to_string(i + 1)});
        catalog.assignments[id(std::uint8_t(1 + i))] = project;
        // Each recording is a minute older than the one before it, so the third lies 120 seconds
        // before `now`.
        entries.push_back(entry(madeAt(std::uint8_t(1 + i), plus(now, -60.0 * i))));
    }
    // These two get no assignment, and at two hours or more before `now` they are older than the
    // project recordings.
    entries.push_back(entry(madeAt(50, plus(now, -7200), "Loose one")));
    entries.push_back(entry(madeAt(51, plus(now, -7300), "Loose two")));
    return shelfOf(std::move(entries), std::move(catalog));
}

inline LibraryFeature::ProjectsViewModel projectsList(int count, std::vector<std::string> names = {})
{
    return LibraryFeature::ProjectsViewModelMapper{}.map(projectsShelf(count, std::move(names)));
}

inline LibraryFeature::ProjectEditorViewModel editorFor(const LibraryFeature::ProjectEditorViewModel::Operation& operation)
{
    return LibraryFeature::ProjectsViewModelMapper{}.editor(operation);
}

// Everything a view sends, kept in order.
template <class Action>
struct Sent {
    std::vector<Action> actions;
    std::function<void(const Action&)> sink()
    {
        // The callback points at this object, which must stay in place for as long as a view may
        // call it.
        return [this](const Action& action) { actions.push_back(action); };
    }
    std::vector<Action> take() { return std::exchange(actions, {}); }
};

// Separators appear as a dash, so one comparison covers the items, their order and their division
// into sections.
inline std::vector<QString> itemTexts(const QMenu* menu)
{
    std::vector<QString> texts;
    for (auto* action : menu->actions()) texts.push_back(action->isSeparator() ? QString("—") : action->text());
    return texts;
}

// Finds the first item whose text matches exactly, without looking into submenus; null when there
// is none.
inline QAction* itemOf(const QMenu* menu, const QString& text)
{
    for (auto* action : menu->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

} // namespace LibraryFeatureTests

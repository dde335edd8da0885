/*
 * Builds a submenu whose items hand a NewTapped or MoveTapped action to the send callback. The
 * constructor fills it once from the entry and the project rows; after that setSaving() only
 * switches it on or off. The menu reports a choice and moves nothing itself.
 */
#include "LibraryFeature/UI/Projects/RecordingProjectMenu.h"

#include "LibraryFeature/UI/LibraryStrings.h"
#include "LibraryFeature/UI/List/RecordingRowView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/Symbols.h>

#include <QPixmap>

namespace LibraryFeature {

using namespace DesignKit;
namespace Texts = LibraryStrings::ProjectsView;

namespace {

QIcon checkmark()
{
    QIcon icon;
    // One pixmap per scale, so QIcon has a sharp one for a high-density screen too.
    for (double scale : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(Symbols::image(QStringLiteral("checkmark"), 12, AppColor::ink(), scale)));
    return icon;
}

} // namespace

RecordingProjectMenu::RecordingProjectMenu(const EntryViewModel& entry, const std::vector<ProjectRowViewModel>& projects,
                                           bool isSaving, Send send, QWidget* parent)
    : QMenu(Texts::moveToProject, parent)
{
    setObjectName(QStringLiteral("moveToProjectMenu"));
    const auto recording = entry.main().id;
    const auto current = entry.projectID();
    // The handlers capture by value because they run after the constructor's references may be
    // gone.
    addAction(Texts::newProjectItem, this, [send, recording] { send({ProjectsViewAction::NewTapped{recording}}); });
    addSeparator();
    for (const auto& row : projects) {
        if (!row.projectID) continue;
        const auto project = *row.projectID;
        auto* item = addAction(menuItemText(row.title), this,
                               [send, recording, project] { send({ProjectsViewAction::MoveTapped{recording, project}}); });
        // A recording in no project has an empty current, which equals no row's project, so
        // nothing is checked.
        if (current == project) {
            item->setIcon(checkmark());
            item->setEnabled(false);
        }
    }
    if (current) {
        addSeparator();
        // A move with no project is how a recording leaves the one it is in.
        addAction(LibraryStrings::Projects::unassigned, this,
                  [send, recording] { send({ProjectsViewAction::MoveTapped{recording, std::nullopt}}); });
    }
    setSaving(isSaving);
}

void RecordingProjectMenu::setSaving(bool isSaving)
{
    // menuAction() is the item that opens this submenu in its parent, so it is greyed out along
    // with the contents.
    setEnabled(!isSaving);
    menuAction()->setEnabled(!isSaving);
}

} // namespace LibraryFeature

/*
 * Shows recording names in a plain Qt list fed by one task. `build` sets up the list and starts
 * the task, which refills the list on the main executor with each value. The task returns when the
 * stream ends or the list is gone, and `willFinish` cancels it.
 */
#include "LibraryFeature/StandInLibraryCoordinator.h"

#include <AsyncKit/Executor.h>
#include <CoordinatorsKit/ScenePlace.h>

#include <QListWidget>
#include <QPointer>

namespace LibraryFeature {

StandInLibraryCoordinator::StandInLibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                     Recordings recordings)
    : place_(std::move(place)), recordings_(std::move(recordings))
{
}

CoordinatorsKit::StartStrategy StandInLibraryCoordinator::build()
{
    QPointer<QListWidget> list;
    CoordinatorsKit::HostedScene scene([&list] {
        list = new QListWidget;
        list->setObjectName("libraryStandIn");
        return list.data();
    });
    if (recordings_) {
        reading_ = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                   [list, stream = recordings_()]() mutable -> AsyncKit::Task<void> {
                                       while (auto recordings = co_await stream.next()) {
                                           // The `QPointer` turns null once Qt deletes the list,
                                           // so a value arriving later ends the task instead of
                                           // touching a freed widget.
                                           if (!list) co_return;
                                           // Each value replaces the whole list: three names
                                           // followed by two leave two rows.
                                           list->clear();
                                           // List items never read their text as markup.
                                           for (const auto& recording : *recordings) {
                                               list->addItem(QString::fromStdString(recording.name));
                                           }
                                       }
                                   });
    }
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::place(place_)));
}

void StandInLibraryCoordinator::willFinish()
{
    // Without a recordings function no task was started, so there is nothing to cancel.
    if (reading_.isValid()) reading_.cancel();
}

} // namespace LibraryFeature

#include "EditorFeature/UI/Carrying/TrackDropDelegate.h"

#include <DesignKit/DroppedFiles.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <filesystem>

namespace EditorFeature {

namespace {

std::vector<std::filesystem::path> trackDropPaths(const std::vector<QUrl>& urls)
{
    std::vector<std::filesystem::path> paths;
    paths.reserve(urls.size());
    for (const QUrl& url : urls) paths.emplace_back(url.toLocalFile().toStdString());
    return paths;
}

FoundationKit::Point trackDropPoint(const QDropEvent* event)
{
    return {event->position().x(), event->position().y()};
}

// Copy, or refused: the cursor shows which.
void trackDropAnswer(QDropEvent* event, bool copy)
{
    if (copy) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

} // namespace

TrackDropDelegate::TrackDropDelegate(DropStore store) : store_(std::move(store)) {}

bool TrackDropDelegate::takes(const QMimeData* data)
{
    if (!data) return false;
    for (const QString& format : data->formats()) {
        const std::string name = format.toStdString();
        for (std::string_view type : types) {
            if (name == type || (type == "text/" && name.starts_with(type))) return true;
        }
    }
    return false;
}

int TrackDropDelegate::fileCount(const QMimeData* data, const std::vector<QUrl>& files)
{
    if (!files.empty()) return int(files.size());
    if (data && data->hasFormat(QStringLiteral("text/uri-list")) && data->urls().isEmpty()) return 1;
    return 0;
}

// Accepted whatever the marks say, or Qt sends no moves; the move Qt sends right after gives the answer.
void TrackDropDelegate::dropEntered(QDragEnterEvent* event) const
{
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    carried(event);
    event->setDropAction(store_.state().view.proposesCopy ? Qt::CopyAction : Qt::IgnoreAction);
    event->accept();
}

void TrackDropDelegate::dropUpdated(QDragMoveEvent* event) const
{
    carried(event);
    trackDropAnswer(event, store_.state().view.proposesCopy);
}

void TrackDropDelegate::dropExited(QDragLeaveEvent* event) const
{
    store_.send(DropReducer::View{DropReducer::LeftTracks{}});
    event->accept();
}

// The answer is what the marks proposed before the reducer heard of the drop.
void TrackDropDelegate::performDrop(QDropEvent* event) const
{
    const QMimeData* data = event->mimeData();
    const std::vector<QUrl> files = DesignKit::DroppedFiles::dragged(data);
    const bool copy = store_.state().view.proposesCopy;
    store_.send(DropReducer::View{DropReducer::DroppedHere{trackDropPoint(event), fileCount(data, files)}});
    lookAtFiles(data);
    trackDropAnswer(event, copy);
}

void TrackDropDelegate::carried(QDragMoveEvent* event) const
{
    const QMimeData* data = event->mimeData();
    const std::vector<QUrl> files = DesignKit::DroppedFiles::dragged(data);
    store_.send(
        DropReducer::View{DropReducer::CarriedOver{trackDropPoint(event), trackDropPaths(files), fileCount(data, files)}});
    lookAtFiles(data);
}

// The reducer marks the reading as running, so later events start no second one. A reading always ends with
// `filesLookedAt`, with no addresses when none could be read; a store gone by then takes nothing.
void TrackDropDelegate::lookAtFiles(const QMimeData* data) const
{
    if (!store_.state().view.wantsFilesLookedAt) return;
    store_.send(DropReducer::View{DropReducer::LookingAtFiles{}});
    DesignKit::DroppedFiles::files({}, data, [store = store_](std::vector<QUrl> urls) {
        store.send(DropReducer::View{DropReducer::FilesLookedAt{trackDropPaths(urls)}});
    });
}

} // namespace EditorFeature

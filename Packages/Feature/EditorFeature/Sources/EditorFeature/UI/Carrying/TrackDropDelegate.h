#pragma once

#include "EditorFeature/UI/Carrying/DropReducer.h"

#include <StoreKit/Store.h>

#include <QUrl>

#include <array>
#include <string_view>
#include <vector>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace EditorFeature {

// Qt's drag and drop over the lanes, told to the drop reducer. The lanes view hands it its four drag events,
// with points in the lanes' own coordinates; it keeps no state of its own.
// - Text and file addresses are taken; a recording from the list is the list's own drag of plain text, and
//   counts no files. Any other drag is ignored at its entry.
// - The answer to each move follows the drop marks, read after the reducer has taken the move: copy while the
//   marks propose it, refused otherwise.
// - A drag's data lives only as long as its event. When the reducer wants the files' addresses and the drag
//   did not show them, that event's data is read once and the addresses are sent on the next turn of the event
//   loop; a move or drop that comes while a reading runs starts none.
class TrackDropDelegate {
public:
    using DropStore = StoreKit::ScopedStore<DropReducer::State, DropReducer::Action>;

    // The MIME types the lanes take, in order; "text/" stands for any text.
    static constexpr std::array<std::string_view, 4> types{"text/plain;charset=utf-8", "text/plain", "text/",
                                                           "text/uri-list"};

    explicit TrackDropDelegate(DropStore store);

    void dropEntered(QDragEnterEvent* event) const;
    void dropUpdated(QDragMoveEvent* event) const;
    void dropExited(QDragLeaveEvent* event) const;
    void performDrop(QDropEvent* event) const;

    // Whether the data names one of `types`.
    static bool takes(const QMimeData* data);
    // The items that carry a file address: the local files the data shows, or one when it names a list of
    // addresses but gives none yet (some sources give it only at the drop).
    static int fileCount(const QMimeData* data, const std::vector<QUrl>& files);

private:
    void carried(QDragMoveEvent* event) const;
    void lookAtFiles(const QMimeData* data) const;

    DropStore store_;
};

} // namespace EditorFeature

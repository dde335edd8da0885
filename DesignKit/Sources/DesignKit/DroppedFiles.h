#pragma once

#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QMimeData;

namespace DesignKit {

// Turns what the user drops onto a window into file locations, in the order they came, neither de-duplicated
// nor checked on disk. Nothing fails outward: what cannot be read is left out.
namespace DroppedFiles {

// One dropped item whose location arrives later: it is asked once and answers once, from any thread, with a
// URL, or with nothing when it has none or failed.
using ItemProvider = std::function<void(std::function<void(std::optional<QUrl>)> deliver)>;

// The local file URLs of the drag's data (its text/uri-list), in order; other addresses are left out.
std::vector<QUrl> dragged(const QMimeData* data);

// The dropped files: those of the drag's data when it has any, else those the providers deliver, asked one
// after another in order. Returns at once; `then` runs exactly once, later, on the GUI thread. The data is read
// before this returns, so it may go away with the drop event.
void files(std::vector<ItemProvider> providers, const QMimeData* data,
           std::function<void(std::vector<QUrl>)> then);

} // namespace DroppedFiles

} // namespace DesignKit

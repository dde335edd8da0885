/*
 * Collects local file URLs from a drop, taking those in the drag data first and asking the
 * providers only when there are none. readNext handles one provider and is queued again for the
 * next, which keeps the results in order and confines the found list to the GUI thread.
 */
#include "DesignKit/DroppedFiles.h"

#include <QCoreApplication>
#include <QMimeData>

#include <atomic>
#include <memory>

namespace DesignKit::DroppedFiles {

namespace {

// Runs on the GUI thread's event loop, after the caller has returned.
void later(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// Kept alive by the closures that share it until the last of them is gone.
struct Reading {
    std::vector<ItemProvider> providers;
    std::vector<QUrl> found;
    std::function<void(std::vector<QUrl>)> then;
};

void readNext(std::shared_ptr<Reading> reading, size_t index)
{
    if (index >= reading->providers.size()) {
        auto then = std::move(reading->then);
        then(std::move(reading->found));
        return;
    }
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // The chain moves on only when a provider answers, so each must answer even if it has nothing.
    reading->providers[index]([reading, index, answered](std::optional<QUrl> url) {
        // A provider that answers twice is heard once.
        if (answered->exchange(true)) return;
        later([reading, index, url = std::move(url)] {
            if (url && url->isLocalFile()) reading->found.push_back(*url);
            readNext(reading, index + 1);
        });
    });
}

} // namespace

std::vector<QUrl> dragged(const QMimeData* data)
{
    std::vector<QUrl> result;
    if (!data || !data->hasUrls()) return result;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) result.push_back(url);
    }
    return result;
}

void files(std::vector<ItemProvider> providers, const QMimeData* data, std::function<void(std::vector<QUrl>)> then)
{
    std::vector<QUrl> urls = dragged(data);
    if (!urls.empty()) {
        later([then = std::move(then), urls = std::move(urls)] { then(urls); });
        return;
    }
    auto reading = std::make_shared<Reading>(Reading{std::move(providers), {}, std::move(then)});
    // With no providers either, readNext finishes at index 0 and delivers an empty list.
    later([reading] { readNext(reading, 0); });
}

} // namespace DesignKit::DroppedFiles

#include "LibraryFeature/Data/Repository/LibraryRepository.h"

#include "LibraryFeature/Data/Mapper/ProjectCatalogMapper.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>

#include <algorithm>
#include <utility>

namespace LibraryFeature {

using AsyncKit::AsyncStream;
using AsyncKit::Task;
using FoundationKit::Uuid;

template <class Step>
void LibraryRepository::enter(const std::weak_ptr<LibraryRepository>& weak,
                              const std::shared_ptr<AsyncKit::SerialExecutor>& context, Step step)
{
    context->post([weak, step = std::move(step)]() mutable {
        if (auto self = weak.lock()) step(*self);
    });
}

std::shared_ptr<LibraryRepository> LibraryRepository::make(std::shared_ptr<const RecordingsLocalDataSourcing> recordings,
                                                           std::shared_ptr<const IncomingFilesLocalDataSourcing> incoming,
                                                           std::shared_ptr<const CloudCopiesLocalDataSourcing> copies,
                                                           std::shared_ptr<const ThumbnailsLocalDataSourcing> thumbnails,
                                                           std::shared_ptr<const ProjectsLocalDataSourcing> projects)
{
    return std::shared_ptr<LibraryRepository>(new LibraryRepository(
        Sources{std::move(recordings), std::move(incoming), std::move(copies), std::move(thumbnails), std::move(projects)}));
}

LibraryRepository::LibraryRepository(Sources sources)
    : sources_(std::move(sources)), context_(std::make_shared<AsyncKit::SerialExecutor>())
{
}

LibraryRepository::~LibraryRepository()
{
    // Picture tasks still at work find the repository gone and drop their results; readers' streams end as
    // their continuations go with it.
    for (const auto& task : listening_) task.cancel();
}

Task<AsyncStream<std::shared_ptr<const Shelf>>> LibraryRepository::shelves()
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    // Read for the first reader, and again for each new one for as long as reading fails.
    if (!isListening_ || isCatalogUnavailable_) readCatalog();

    auto [stream, continuation] =
        AsyncStream<std::shared_ptr<const Shelf>>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    const Uuid id = Uuid::random();
    subscribers_.emplace(id, continuation);
    std::weak_ptr<LibraryRepository> weak = self;
    continuation.onTermination([weak, context = std::weak_ptr(context_), id] {
        auto queue = context.lock();
        if (queue) enter(weak, queue, [id](LibraryRepository& repository) { repository.subscribers_.erase(id); });
    });
    if (knowsRecordings_) {
        lastSaid_ = std::make_shared<const Shelf>(assemble());
        continuation.yield(lastSaid_);
    }
    listenUpstreamOnce();
    co_return std::move(stream);
}

Task<std::optional<ProjectFailure>> LibraryRepository::updateProjects(ProjectChange change)
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    co_return applyToStore(change);
}

Task<void> LibraryRepository::picturesInSight(std::vector<Uuid> recordings)
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    inSight_ = std::move(recordings);
    askInSight();
}

Task<std::size_t> LibraryRepository::readerCount()
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    co_return subscribers_.size();
}

// Read, change and write in one turn of the context, afresh from the store: the held catalog is not the base.
std::optional<ProjectFailure> LibraryRepository::applyToStore(const ProjectChange& change)
{
    ProjectCatalog changed;
    try {
        changed = sources_.projects->read();
    } catch (const ProjectCatalogMapper::Error& error) {
        return error.failure;
    } catch (...) {
        return ProjectFailure::unavailable;
    }
    if (auto refused = changed.apply(change)) return refused;
    try {
        sources_.projects->write(changed);
    } catch (...) {
        return ProjectFailure::unavailable;
    }
    catalog_ = std::move(changed);
    isCatalogUnavailable_ = false;
    publish();
    return std::nullopt;
}

void LibraryRepository::readCatalog()
{
    try {
        catalog_ = sources_.projects->read();
        isCatalogUnavailable_ = false;
    } catch (...) {
        isCatalogUnavailable_ = true;
    }
}

void LibraryRepository::listenUpstreamOnce()
{
    if (isListening_) return;
    isListening_ = true;
    std::weak_ptr<LibraryRepository> weak = weak_from_this();
    auto& pool = AsyncKit::poolExecutor();
    listening_.push_back(AsyncKit::spawn(pool, [weak, context = context_, source = sources_.recordings]() -> Task<void> {
        auto stream = source->listing();
        while (auto listing = co_await stream.next()) {
            enter(weak, context, [listing = std::move(*listing)](LibraryRepository& repository) mutable {
                repository.isReading_ = listing.reading;
                repository.takeRecordings(std::move(listing.recordings));
            });
        }
        enter(weak, context, [](LibraryRepository& repository) { repository.recordingsEnded(); });
    }));
    listening_.push_back(AsyncKit::spawn(pool, [weak, context = context_, source = sources_.incoming]() -> Task<void> {
        auto stream = co_await source->incoming();
        while (auto list = co_await stream.next()) {
            enter(weak, context, [list = std::move(*list)](LibraryRepository& repository) mutable {
                repository.takeIncoming(std::move(list));
            });
        }
    }));
    listening_.push_back(AsyncKit::spawn(pool, [weak, context = context_, source = sources_.copies]() -> Task<void> {
        auto stream = co_await source->cloudCopies();
        while (auto status = co_await stream.next()) {
            enter(weak, context, [status = std::move(*status)](LibraryRepository& repository) mutable {
                repository.takeCopies(std::move(status));
            });
        }
    }));
}

void LibraryRepository::takeRecordings(std::vector<Recording> recordings)
{
    // A rename or any change that keeps every video where it was changes nothing about the pictures: with
    // thousands of recordings the sweep is worth skipping.
    const bool sameVideos = std::equal(recordings.begin(), recordings.end(), recordings_.begin(), recordings_.end(),
                                       [](const Recording& a, const Recording& b) { return a.video.path == b.video.path; });
    // The list replaced is let go once the readers have their shelf.
    const auto replaced = std::exchange(recordings_, std::move(recordings));
    if (!sameVideos || !knowsRecordings_) keepPictures();
    if (!knowsRecordings_) {
        knowsRecordings_ = true;
        sendToEveryReader();
        return;
    }
    publish();
}

// A source that ends before its first list still lets the waiting readers have their shelf.
void LibraryRepository::recordingsEnded()
{
    if (knowsRecordings_) return;
    knowsRecordings_ = true;
    sendToEveryReader();
}

void LibraryRepository::takeIncoming(std::vector<IncomingFile> incoming)
{
    incoming_ = std::move(incoming);
    publish();
}

void LibraryRepository::takeCopies(CloudCopiesSnapshot copies)
{
    copies_ = std::move(copies);
    publish();
}

void LibraryRepository::takePicture(const std::string& path, std::shared_ptr<const QImage> picture)
{
    activePictureTasks_ = std::max(0, activePictureTasks_ - 1);
    if (picture && asked_.contains(path)) {
        pictures_[path] = Thumbnail{std::move(picture)};
        publishPictures();
    }
    drainPictureQueue();
}

// Pictures come in bursts as a list settles, and each shelf sends thousands of rows through every reader
// again: those that come within a tenth of a second of the last shelf go out together at its end.
void LibraryRepository::publishPictures()
{
    const double now = AsyncKit::ContinuousClock::monotonicNow();
    if (!picturesWaiting_ && now - picturesSentAt_ >= picturesEvery) {
        picturesSentAt_ = now;
        publish();
        return;
    }
    if (picturesWaiting_) return;
    picturesWaiting_ = true;
    const double delay = picturesEvery - (now - picturesSentAt_);
    std::weak_ptr<LibraryRepository> weak = weak_from_this();
    AsyncKit::spawn(AsyncKit::poolExecutor(), [weak, context = context_, delay]() -> Task<void> {
        static AsyncKit::ContinuousClock clock;
        co_await clock.sleep(delay);
        enter(weak, context, [](LibraryRepository& repository) {
            repository.picturesWaiting_ = false;
            repository.picturesSentAt_ = AsyncKit::ContinuousClock::monotonicNow();
            repository.publish();
        });
    });
}

// Pictures of recordings that left the list go at once, and so do their requests not yet started.
void LibraryRepository::keepPictures()
{
    std::unordered_set<std::string> wanted;
    wanted.reserve(recordings_.size());
    for (const auto& recording : recordings_) wanted.insert(recording.video.path);

    std::erase_if(pictures_, [&](const auto& entry) { return !wanted.contains(entry.first); });
    std::erase_if(asked_, [&](const std::string& path) { return !wanted.contains(path); });
    std::erase_if(pendingPictures_, [&](const PictureRequest& request) { return !wanted.contains(request.path); });
    // The rows in sight may now stand for other videos.
    askInSight();
}

// The queue becomes the pictures in sight not yet asked, nearest first: a request for a row scrolled past is
// given up before it starts (and asked again should the row come back), one under way goes on and is kept.
void LibraryRepository::askInSight()
{
    if (inSight_.empty() && pendingPictures_.empty()) return;
    std::unordered_map<Uuid, const Recording*> listed;
    listed.reserve(recordings_.size());
    for (const auto& recording : recordings_) listed.try_emplace(recording.id, &recording);

    for (const auto& request : pendingPictures_) asked_.erase(request.path);
    pendingPictures_.clear();
    for (const auto& id : inSight_) {
        const auto found = listed.find(id);
        if (found == listed.end()) continue;
        const Recording& recording = *found->second;
        if (asked_.insert(recording.video.path).second)
            pendingPictures_.push_back({recording.video.path, recording.video.moment});
    }
    drainPictureQueue();
}

void LibraryRepository::drainPictureQueue()
{
    while (activePictureTasks_ < maxPictureTasks && !pendingPictures_.empty()) {
        PictureRequest request = std::move(pendingPictures_.front());
        pendingPictures_.pop_front();
        if (!asked_.contains(request.path)) continue;
        ++activePictureTasks_;
        startPicture(std::move(request));
    }
}

// Not retried: a path whose picture could not be made stays asked, without a picture, while it is listed.
void LibraryRepository::startPicture(PictureRequest request)
{
    std::weak_ptr<LibraryRepository> weak = weak_from_this();
    AsyncKit::spawn(AsyncKit::utilityExecutor(),
                    [weak, context = context_, thumbnails = sources_.thumbnails,
                     request = std::move(request)]() -> Task<void> {
                        auto made = co_await thumbnails->picture(request.path, request.moment);
                        if (weak.expired()) co_return;
                        std::shared_ptr<const QImage> row;
                        if (made && !made->isNull()) row = std::make_shared<const QImage>(rowPicture(*made));
                        enter(weak, context, [path = request.path, row = std::move(row)](LibraryRepository& repository) mutable {
                            repository.takePicture(path, std::move(row));
                        });
                    });
}

void LibraryRepository::publish()
{
    if (!knowsRecordings_) return;
    auto shelf = std::make_shared<const Shelf>(assemble());
    if (lastSaid_ && *lastSaid_ == *shelf) return;
    // The shelf replaced is let go after the readers have the new one.
    const auto replaced = std::exchange(lastSaid_, std::move(shelf));
    for (const auto& [id, continuation] : subscribers_) continuation.yield(lastSaid_);
}

void LibraryRepository::sendToEveryReader()
{
    lastSaid_ = std::make_shared<const Shelf>(assemble());
    for (const auto& [id, continuation] : subscribers_) continuation.yield(lastSaid_);
}

Shelf LibraryRepository::assemble() const
{
    Shelf shelf(recordings_, incoming_, copies_, pictures_, catalog_, isCatalogUnavailable_);
    shelf.isReading = isReading_;
    return shelf;
}

QImage LibraryRepository::rowPicture(const QImage& picture)
{
    AsyncKit::expectOffMainThread("Scaling a row picture");
    const QImage filled = picture.scaled(rowPictureWidth, rowPictureHeight, Qt::KeepAspectRatioByExpanding,
                                         Qt::SmoothTransformation);
    const int x = (filled.width() - rowPictureWidth) / 2;
    const int y = (filled.height() - rowPictureHeight) / 2;
    return filled.copy(x, y, rowPictureWidth, rowPictureHeight).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace LibraryFeature

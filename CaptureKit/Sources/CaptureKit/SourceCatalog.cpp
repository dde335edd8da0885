/*
 * Lists displays and windows on a detached thread, brings the result back through a queued call,
 * stores it and then pictures each entry on a pool. A full refresh passes through refresh, listed,
 * makeThumbnails and finish; a failed listing, thumbnails turned off or an empty list lead to
 * finish early. The stored lists and refreshing_ change on the GUI thread, so they need no lock.
 * Work on other threads holds its own reference to the backend and touches the catalog again only
 * in calls posted to the GUI thread.
 */
#include "CaptureKit/SourceCatalog.h"

#include "CaptureKit/CaptureError.h"
#include "CaptureKit/X11Backend.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace CaptureKit {

namespace {

bool thumbnailsWantedByEnvironment()
{
    // The environment is read once, when the first catalog is built; later changes to it go
    // unnoticed.
    static const bool wanted = std::getenv("VANTREL_NO_THUMBNAILS") == nullptr;
    return wanted;
}

template <class T, class Signal>
void assign(SourceCatalog* catalog, T& field, T value, Signal signal)
{
    if (field == value) return;
    // The field is stored before the signal goes out, so a slot that reads it sees the new value.
    // Directly connected slots run inside this call, before listed stores the next property.
    field = std::move(value);
    emit(catalog->*signal)();
}

} // namespace

SourceCatalog::SourceCatalog(std::shared_ptr<CaptureBackend> backend, Options options, QObject* parent)
    : QObject(parent)
    , backend_(backend ? std::move(backend) : X11Backend::shared())
    , wantsThumbnails_(options.wantsThumbnails.value_or(thumbnailsWantedByEnvironment()))
    , ownProcessID_(options.ownProcessID.value_or(::getpid()))
    , alive_(std::make_shared<bool>(true))
{
    thumbnailPool_.setMaxThreadCount(4);
}

SourceCatalog::~SourceCatalog()
{
    *alive_ = false;
    // Pictures queued or under way are finished first. The calls they post run after the catalog
    // is gone, find self null and drop their result.
    thumbnailPool_.waitForDone();
}

bool SourceCatalog::isOffered(const Window& window, std::int64_t ownProcessID)
{
    // The smallest size is inclusive: a window of 160 × 120 passes, one 159 wide does not.
    return window.windowLayer == 0 && window.isOnScreen && window.frame.width() >= 160
        && window.frame.height() >= 120 && window.owningApplication
        && window.owningApplication->processID != ownProcessID
        && !window.owningApplication->applicationName.empty();
}

std::optional<std::pair<int, int>> SourceCatalog::thumbnailSize(const FoundationKit::Rect& content)
{
    // The negated comparisons turn away a NaN size along with zero and negative ones.
    if (!(content.width() > 0) || !(content.height() > 0)) return std::nullopt;
    // The width is fixed and the height follows the shape: 1920 × 1080 gives 292.5, cut to 292. A
    // very flat source still gets one row, and the cap keeps a very tall one within the range of
    // int.
    double height = 520.0 * content.height() / content.width();
    long cut = height >= 1e9 ? 1000000000L : long(height);
    return std::make_pair(520, int(std::max(1L, cut)));
}

void SourceCatalog::refresh(std::function<void()> done)
{
    if (refreshing_) {
        if (done) done();
        return;
    }
    refreshing_ = true;
    // The listing talks to the window server and may block; it runs off the GUI thread.
    auto backend = backend_;
    std::weak_ptr<bool> alive = alive_;
    QPointer<SourceCatalog> self(this);
    std::thread([backend, alive, self, done = std::move(done)]() mutable {
        std::optional<ShareableContent> content;
        std::string failure;
        try {
            content = backend->shareableContent();
        } catch (const CaptureError& error) {
            failure = error.message();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // The application object is the context because the catalog may be gone by now. Whether it
        // still exists is tested on the GUI thread, where it is also destroyed, so it cannot
        // vanish between the test and the call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, alive, content = std::move(content), failure, done]() mutable {
            if (alive.expired() || !self) return;
            self->listed(std::move(content), failure, std::move(done));
        }, Qt::QueuedConnection);
    }).detach();
}

void SourceCatalog::listed(std::optional<ShareableContent> content, std::string failure, std::function<void()> done)
{
    // A failed listing keeps the earlier displays, windows and thumbnails and stores only the
    // message. The loaded flag still turns true: it tells that a listing has ended, not that it
    // succeeded.
    if (!content) {
        assign(this, error_, std::optional<std::string>(failure), &SourceCatalog::errorChanged);
        assign(this, loaded_, true, &SourceCatalog::loadedChanged);
        finish(done);
        return;
    }
    std::optional<Application> own;
    for (const auto& application : content->applications) {
        if (application.processID == ownProcessID_) {
            own = application;
            break;
        }
    }
    // This has to be stored before the thumbnails are made, because the display filter reads it to
    // leave this program out.
    assign(this, own_, own, &SourceCatalog::ownChanged);
    assign(this, displays_, content->displays, &SourceCatalog::displaysChanged);
    std::vector<Window> offered;
    for (const auto& window : content->windows) {
        if (isOffered(window, ownProcessID_)) offered.push_back(window);
    }
    assign(this, windows_, std::move(offered), &SourceCatalog::windowsChanged);
    assign(this, error_, std::optional<std::string>(), &SourceCatalog::errorChanged);
    assign(this, loaded_, true, &SourceCatalog::loadedChanged);
    if (!wantsThumbnails_) {
        finish(done);
        return;
    }
    makeThumbnails(std::move(done));
}

void SourceCatalog::makeThumbnails(std::function<void()> done)
{
    // The prefixes keep display 1 and window 1 apart in one map. The filters are built here, so
    // the pool threads never read the catalog's lists.
    std::vector<std::pair<std::string, ContentFilter>> work;
    for (const auto& display : displays_) work.emplace_back("display " + std::to_string(display.displayID), filter(display));
    for (const auto& window : windows_) work.emplace_back("window " + std::to_string(window.windowID), filter(window));
    if (work.empty()) {
        assign(this, thumbnails_, Thumbnails(), &SourceCatalog::thumbnailsChanged);
        finish(done);
        return;
    }
    struct Gathering {
        Thumbnails pictures;
        std::size_t remaining = 0;
        std::function<void()> done;
    };
    // The tasks share this, but its count and map change only in the calls posted to the GUI
    // thread, so they need no lock.
    auto gathering = std::make_shared<Gathering>();
    gathering->remaining = work.size();
    gathering->done = std::move(done);
    auto backend = backend_;
    QPointer<SourceCatalog> self(this);
    for (auto& [id, filter] : work) {
        thumbnailPool_.start([backend, self, gathering, id = id, filter = filter]() {
            std::optional<QImage> picture;
            if (auto size = thumbnailSize(filter.contentRect())) {
                try {
                    picture = backend->screenshot(filter, size->first, size->second);
                } catch (const std::exception&) {
                    // A source that cannot be pictured simply has no thumbnail.
                }
            }
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, gathering, id, picture = std::move(picture)]() {
                if (!self) return;
                if (picture && !picture->isNull())
                    gathering->pictures[id] = std::make_shared<const QImage>(*picture);
                // A failed picture counts down too; otherwise refreshing_ would stay true and
                // every later refresh would be turned away. The last call to arrive swaps in the
                // whole new map, which drops the pictures of sources no longer listed.
                if (--gathering->remaining > 0) return;
                assign(self.data(), self->thumbnails_, std::move(gathering->pictures),
                             &SourceCatalog::thumbnailsChanged);
                self->finish(gathering->done);
            }, Qt::QueuedConnection);
        });
    }
}

void SourceCatalog::finish(std::function<void()>& done)
{
    // Cleared before done runs, so that done can start another refresh.
    refreshing_ = false;
    if (done) done();
}

ContentFilter SourceCatalog::filter(const Display& display) const
{
    ContentFilter::DisplayContent content{display, {}};
    if (own_) content.excludedProcesses.push_back(own_->processID);
    return ContentFilter{content};
}

ContentFilter SourceCatalog::filter(const Window& window) const
{
    return ContentFilter{ContentFilter::WindowContent{window}};
}

SourceCatalog::Capture SourceCatalog::capture(const CaptureSource& source) const
{
    if (auto* d = std::get_if<CaptureSource::DisplaySource>(&source.value)) return {filter(d->display), std::nullopt};
    if (auto* w = std::get_if<CaptureSource::WindowSource>(&source.value)) return {filter(w->window), std::nullopt};
    // Only a region has a crop: its filter covers the whole display and the rect says which part
    // is wanted.
    const auto& r = std::get<CaptureSource::RegionSource>(source.value);
    return {filter(r.display), r.rect};
}

// Sources are matched by ID alone, so a window that has since moved or been renamed is found and
// comes back with its listed values. A region keeps its own rect and takes only the display anew.
std::optional<CaptureSource> SourceCatalog::current(const std::optional<CaptureSource>& source) const
{
    if (!source) return std::nullopt;
    auto findDisplay = [&](std::uint32_t id) -> const Display* {
        for (const auto& display : displays_)
            if (display.displayID == id) return &display;
        return nullptr;
    };
    if (auto* d = std::get_if<CaptureSource::DisplaySource>(&source->value)) {
        if (auto* found = findDisplay(d->display.displayID)) return CaptureSource::display(*found);
        return std::nullopt;
    }
    if (auto* w = std::get_if<CaptureSource::WindowSource>(&source->value)) {
        for (const auto& window : windows_)
            if (window.windowID == w->window.windowID) return CaptureSource::window(window);
        return std::nullopt;
    }
    const auto& r = std::get<CaptureSource::RegionSource>(source->value);
    if (auto* found = findDisplay(r.display.displayID)) return CaptureSource::region(*found, r.rect);
    return std::nullopt;
}

} // namespace CaptureKit

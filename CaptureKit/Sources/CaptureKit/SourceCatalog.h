#pragma once

#include <CaptureKit/CaptureBackend.h>
#include <CaptureKit/CaptureSource.h>
#include <CaptureKit/ContentFilter.h>

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CaptureKit {

// The list of what can be recorded right now, with a small picture of each display and window. Lives on the
// GUI thread; each property's signal fires only when its value changes.
class SourceCatalog : public QObject {
    Q_OBJECT
public:
    using Thumbnails = std::map<std::string, std::shared_ptr<const QImage>>;

    struct Capture {
        ContentFilter filter;
        std::optional<FoundationKit::Rect> crop;
        bool operator==(const Capture&) const = default;
    };

    struct Options {
        // Unset: true unless VANTREL_NO_THUMBNAILS is in the environment (any value).
        std::optional<bool> wantsThumbnails;
        // Unset: this process.
        std::optional<std::int64_t> ownProcessID;
    };

    // Unset backend: the X11 display of the process.
    explicit SourceCatalog(std::shared_ptr<CaptureBackend> backend = nullptr, Options options = {},
                           QObject* parent = nullptr);
    ~SourceCatalog() override;

    const std::vector<Display>& displays() const { return displays_; }
    const std::vector<Window>& windows() const { return windows_; }
    const std::optional<Application>& own() const { return own_; }
    const Thumbnails& thumbnails() const { return thumbnails_; }
    const std::optional<std::string>& error() const { return error_; }
    bool loaded() const { return loaded_; }
    bool refreshing() const { return refreshing_; }

    // Lists again, then makes the thumbnails (unless turned off); done runs on the GUI thread when all is
    // stored. A call while a refresh runs returns at once, changes nothing and runs done at once.
    void refresh(std::function<void()> done = {});

    // The whole display, without this program's windows when they are known.
    ContentFilter filter(const Display& display) const;
    ContentFilter filter(const Window& window) const;
    Capture capture(const CaptureSource& source) const;
    // The same source rebuilt from the present lists; nothing when it is no longer listed.
    std::optional<CaptureSource> current(const std::optional<CaptureSource>& source) const;

    // The rules a listed window must pass to be offered.
    static bool isOffered(const Window& window, std::int64_t ownProcessID);
    // The size of a source's thumbnail for a content of the given size in points; nothing for an empty one.
    static std::optional<std::pair<int, int>> thumbnailSize(const FoundationKit::Rect& content);

signals:
    void displaysChanged();
    void windowsChanged();
    void ownChanged();
    void thumbnailsChanged();
    void errorChanged();
    void loadedChanged();

private:
    void listed(std::optional<ShareableContent> content, std::string failure, std::function<void()> done);
    void makeThumbnails(std::function<void()> done);
    void finish(std::function<void()>& done);

    std::shared_ptr<CaptureBackend> backend_;
    bool wantsThumbnails_;
    std::int64_t ownProcessID_;
    std::vector<Display> displays_;
    std::vector<Window> windows_;
    std::optional<Application> own_;
    Thumbnails thumbnails_;
    std::optional<std::string> error_;
    bool loaded_ = false;
    bool refreshing_ = false;
    // At most four thumbnails at work at once.
    QThreadPool thumbnailPool_;
    std::shared_ptr<bool> alive_;
};

} // namespace CaptureKit

#pragma once

#include <LibraryFeature/Data/LocalDataSource/CloudCopiesLocalDataSourcing.h>
#include <LibraryFeature/Data/LocalDataSource/IncomingFilesLocalDataSourcing.h>
#include <LibraryFeature/Data/LocalDataSource/ProjectsLocalDataSourcing.h>
#include <LibraryFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h>
#include <LibraryFeature/Data/LocalDataSource/ThumbnailsLocalDataSourcing.h>
#include <LibraryFeature/Data/Repository/LibraryRepositoring.h>

#include <AsyncKit/SerialExecutor.h>
#include <AsyncKit/TaskHandle.h>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace LibraryFeature {

// Merges the recordings, the files being brought in, the copies status, the row pictures and the project
// catalog into shelves for any number of readers, and applies project changes to the stored catalog.
//
// All of its state lives in its own serial context (a serial queue on the pool, never the GUI thread). Three
// listening tasks on the pool and at most three picture tasks on the low-priority pool hold it weakly and enter
// the context once per value. After every change a shelf is assembled and sent to every reader unless it
// equals the last one sent. Listening starts with the first reader and never stops while the repository lives.
//
// Pictures are made only for the rows a list has said are in sight: with thousands of recordings, making (or
// only loading) every picture at start kept the processor and the window busy for half a minute, and each
// picture sent the whole shelf through every reader again.
class LibraryRepository final : public LibraryRepositoring, public std::enable_shared_from_this<LibraryRepository> {
public:
    // Reads and starts nothing.
    static std::shared_ptr<LibraryRepository> make(std::shared_ptr<const RecordingsLocalDataSourcing> recordings,
                                                   std::shared_ptr<const IncomingFilesLocalDataSourcing> incoming,
                                                   std::shared_ptr<const CloudCopiesLocalDataSourcing> copies,
                                                   std::shared_ptr<const ThumbnailsLocalDataSourcing> thumbnails,
                                                   std::shared_ptr<const ProjectsLocalDataSourcing> projects);
    ~LibraryRepository() override;
    LibraryRepository(const LibraryRepository&) = delete;
    LibraryRepository& operator=(const LibraryRepository&) = delete;

    AsyncKit::Task<AsyncKit::AsyncStream<std::shared_ptr<const Shelf>>> shelves() override;
    AsyncKit::Task<std::optional<ProjectFailure>> updateProjects(ProjectChange change) override;
    AsyncKit::Task<void> picturesInSight(std::vector<FoundationKit::Uuid> recordings) override;

    // The readers registered now (a reader that stopped leaves shortly after).
    AsyncKit::Task<std::size_t> readerCount();

    static constexpr int maxPictureTasks = 3;
    // How a row draws its picture: 56 by 36 points at scale 2, filled and cropped to the middle. Held at this
    // size rather than the cached one, so thousands of rows stay small.
    static constexpr int rowPictureWidth = 112;
    static constexpr int rowPictureHeight = 72;
    static QImage rowPicture(const QImage& picture);

private:
    struct Sources {
        std::shared_ptr<const RecordingsLocalDataSourcing> recordings;
        std::shared_ptr<const IncomingFilesLocalDataSourcing> incoming;
        std::shared_ptr<const CloudCopiesLocalDataSourcing> copies;
        std::shared_ptr<const ThumbnailsLocalDataSourcing> thumbnails;
        std::shared_ptr<const ProjectsLocalDataSourcing> projects;
    };
    struct PictureRequest {
        std::string path;
        double moment = 0;
    };
    using Pictures = std::unordered_map<std::string, Thumbnail>;

    explicit LibraryRepository(Sources sources);

    // Steps inside the context.
    void readCatalog();
    void listenUpstreamOnce();
    void takeRecordings(std::vector<Recording> recordings);
    void recordingsEnded();
    void takeIncoming(std::vector<IncomingFile> incoming);
    void takeCopies(CloudCopiesSnapshot copies);
    void takePicture(const std::string& path, std::shared_ptr<const QImage> picture);
    void publishPictures();
    void keepPictures();
    void askInSight();
    void drainPictureQueue();
    void startPicture(PictureRequest request);
    void publish();
    void sendToEveryReader();
    Shelf assemble() const;
    std::optional<ProjectFailure> applyToStore(const ProjectChange& change);

    // Runs `step` in the context when the repository still exists then.
    template <class Step>
    static void enter(const std::weak_ptr<LibraryRepository>& weak, const std::shared_ptr<AsyncKit::SerialExecutor>& context,
                      Step step);

    const Sources sources_;
    const std::shared_ptr<AsyncKit::SerialExecutor> context_;

    ProjectCatalog catalog_;
    bool isCatalogUnavailable_ = false;
    bool isListening_ = false;
    // The recordings source has sent its first list, or ended: until then readers wait for their first shelf.
    bool knowsRecordings_ = false;
    // The application is still reading its list: what the shelf lists and counts is not yet whole.
    bool isReading_ = false;
    std::vector<Recording> recordings_;
    std::vector<IncomingFile> incoming_;
    std::optional<CloudCopiesSnapshot> copies_;
    Pictures pictures_;
    std::unordered_set<std::string> asked_;
    std::deque<PictureRequest> pendingPictures_;
    int activePictureTasks_ = 0;
    // The recordings last said to be in sight, nearest first.
    std::vector<FoundationKit::Uuid> inSight_;
    static constexpr double picturesEvery = 0.1;
    double picturesSentAt_ = -1;
    bool picturesWaiting_ = false;
    std::unordered_map<FoundationKit::Uuid, AsyncKit::AsyncStream<std::shared_ptr<const Shelf>>::Continuation> subscribers_;
    std::shared_ptr<const Shelf> lastSaid_;
    std::vector<AsyncKit::TaskHandle<void>> listening_;
};

} // namespace LibraryFeature

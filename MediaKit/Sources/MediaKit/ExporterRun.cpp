#include <MediaKit/Exporter.h>

#include <MediaKit/AnglePictures.h>
#include <MediaKit/AudioMix.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/ExportSound.h>
#include <MediaKit/FaceOverlay.h>
#include <MediaKit/FaceSource.h>
#include <MediaKit/FrameComposer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/PartialFile.h>
#include <MediaKit/TakeBed.h>
#include <MediaKit/Upright.h>
#include <MediaKit/VideoReader.h>

#include <RodeDid/AngleList.h>
#include <RodeDid/Camera.h>
#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Reel.h>
#include <RodeDid/Take.h>

#include <AsyncKit/Cores.h>

#include <FoundationKit/FileName.h>
#include <FoundationKit/Uuid.h>

#include <MediaKit/GlobalPoolRoom.h>

#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include <cerrno>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace MediaKit {

namespace {

// The export's own threads (reading, decoding, drawing) give way to the encoder's: whenever they wake together,
// and on a busy machine, the encoder would otherwise wait its turn behind work that only has to keep a few
// frames ahead of it, and the export would take that much longer. They never preempt it on waking
// (SCHED_BATCH, which any thread may leave again). The decoders' threads, which end with their reader, also
// weigh a little less; a thread that may start one of Qt's pooled threads must not, as the pooled thread would
// inherit a priority that can never be raised again. The encoder's threads keep the priority they were made with.
class GivingWay {
public:
    enum class Weight { same, less };

    explicit GivingWay(Weight weight)
    {
        sched_param param{};
        batched_ = sched_setscheduler(0, SCHED_BATCH, &param) == 0;
        if (weight == Weight::less) {
            const auto self = id_t(syscall(SYS_gettid));
            errno = 0;
            const int nice = getpriority(PRIO_PROCESS, self);
            if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(nice + 5, 19));
        }
    }
    // Back to the usual policy, also for a pooled thread that was made by one that gave way.
    ~GivingWay()
    {
        sched_param param{};
        if (batched_) sched_setscheduler(0, SCHED_OTHER, &param);
    }
    GivingWay(const GivingWay&) = delete;
    GivingWay& operator=(const GivingWay&) = delete;

private:
    bool batched_ = false;
};

// A drawn frame and, where the writer takes one, the same already converted for the encoder: the drawing
// threads convert it, beside one another, so the writer's thread, on which the encoder waits, does not.
struct Painted {
    FrameComposer::Drawn drawn;
    MediaWriter::Converted converted;
};
using Drawing = std::shared_future<std::optional<Painted>>;

// A thread of Qt's global pool, taken for one long job. Qt splits large drawing (smooth scaling, wide fills)
// across that pool unless it is asked from one of the pool's own threads; the export already works on several
// frames at once, and the split would only add hand-offs between threads.
// The pool's limit is raised by one for as long as the job runs: a long job must never wait in the pool's queue
// behind other long jobs (on a machine with few cores they would fill it, and the export would wait for a
// reader that never starts), and Qt's own short pieces of drawing keep the room they had.
class PoolThread {
public:
    explicit PoolThread(std::function<void()> job)
    {
        auto ended = std::make_shared<std::promise<void>>();
        ended_ = ended->get_future();
        widenGlobalPool(+1);
        QThreadPool::globalInstance()->start([job = std::move(job), ended] {
            {
                GivingWay way(GivingWay::Weight::same);
                job();
            }
            widenGlobalPool(-1);
            ended->set_value();
        });
    }
    PoolThread(const PoolThread&) = delete;
    PoolThread& operator=(const PoolThread&) = delete;
    ~PoolThread() { ended_.wait(); }

private:
    std::future<void> ended_;
};

// Threads that draw frames, each with its own pointer-pictures reader (the reader is not shared). Jobs start in
// the order they were handed in, so a job may wait for the result of an earlier one.
class DrawingCrew {
public:
    using Job = std::function<std::optional<Painted>(CursorImages&)>;

    DrawingCrew(int threads, const std::filesystem::path& folder)
    {
        for (int i = 0; i < threads; ++i)
            workers_.push_back(std::make_unique<PoolThread>([this, folder] {
                CursorImages images(folder);
                while (true) {
                    std::packaged_task<std::optional<Painted>(CursorImages&)> task;
                    {
                        std::unique_lock lock(mutex_);
                        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                        if (queue_.empty()) return;
                        task = std::move(queue_.front());
                        queue_.pop_front();
                    }
                    task(images);
                }
            }));
    }
    ~DrawingCrew()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        workers_.clear();
    }

    Drawing submit(Job job)
    {
        std::packaged_task<std::optional<Painted>(CursorImages&)> task(std::move(job));
        auto future = task.get_future().share();
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
        }
        wake_.notify_one();
        return future;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<std::optional<Painted>(CursorImages&)>> queue_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<PoolThread>> workers_;
};

// Frames on their way from the reading thread to the writer, in order: each one being drawn, or the failure
// that ended the reading. Holds a few, so reading runs ahead of writing by no more than that.
class Handoff {
public:
    struct Item {
        Drawing drawing;
        std::exception_ptr failure;
    };

    explicit Handoff(std::size_t room) : room_(room) {}

    // False when the writing side has stopped.
    bool push(Item item)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || items_.size() < room_; });
        if (stopped_) return false;
        items_.push_back(std::move(item));
        changed_.notify_all();
        return true;
    }
    Item pop()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !items_.empty(); });
        Item item = std::move(items_.front());
        items_.pop_front();
        changed_.notify_all();
        return item;
    }
    void stop()
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        items_.clear();
        changed_.notify_all();
    }
    bool stopped() const
    {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> items_;
    std::size_t room_;
    bool stopped_ = false;
};

// A reader decoding on a thread of its own, a few samples ahead of whoever takes them, so the screen, the
// camera and an angle are decoded side by side and beside the drawing.
class ReadAhead {
public:
    // Each picture is handed to `prepare`, when given, on the reading thread.
    using Prepare = std::function<Frame(const Frame&)>;

    ReadAhead(std::unique_ptr<VideoReader> reader, std::size_t depth, Prepare prepare = {})
        : reader_(std::move(reader)), depth_(depth), prepare_(std::move(prepare))
    {
        thread_ = std::make_unique<PoolThread>([this] { run(); });
    }
    ~ReadAhead()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.reset();
    }

    // The next sample, or none at the end. Throws the reader's ReaderError where it stopped.
    std::optional<VideoReader::Sample> next()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !samples_.empty() || ended_; });
        if (samples_.empty()) {
            if (error_) std::rethrow_exception(error_);
            return std::nullopt;
        }
        VideoReader::Sample sample = std::move(samples_.front());
        samples_.pop_front();
        changed_.notify_all();
        return sample;
    }

private:
    void run()
    {
        while (true) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || samples_.size() < depth_; });
                if (stopping_) return;
            }
            std::optional<VideoReader::Sample> sample;
            std::exception_ptr error;
            try {
                sample = reader_->next();
                if (sample && prepare_ && !sample->frame.isNull()) sample->frame = prepare_(sample->frame);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(mutex_);
            if (!sample) {
                error_ = error;
                ended_ = true;
                changed_.notify_all();
                return;
            }
            samples_.push_back(std::move(*sample));
            changed_.notify_all();
        }
    }

    std::unique_ptr<VideoReader> reader_;
    std::size_t depth_;
    Prepare prepare_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<VideoReader::Sample> samples_;
    std::exception_ptr error_;
    bool ended_ = false;
    bool stopping_ = false;
    std::unique_ptr<PoolThread> thread_;
};

// One source of pictures: the picture in use and the next sample, read ahead.
struct Feed {
    std::unique_ptr<ReadAhead> reader;
    std::optional<VideoReader::Sample> pending;
    Frame picture;

    // Throws ReaderError when the reader cannot be made or its first sample cannot be read.
    // `threads` decode; a few are enough beside the run's other work, and each holds pictures of its own.
    void open(const std::filesystem::path& file, double from, double to, int threads,
              ReadAhead::Prepare prepare = {}, std::size_t depth = 2)
    {
        close();
        VideoReader::Options options;
        options.threads = threads;
        // Opened on a thread of its own, which the decoder's threads are made from, so that they give way too.
        auto video = std::async(std::launch::async, [&] {
                         GivingWay way(GivingWay::Weight::less);
                         auto opened = std::make_unique<VideoReader>(file, options);
                         opened->setRange(from, to);
                         return opened;
                     }).get();
        reader = std::make_unique<ReadAhead>(std::move(video), depth, std::move(prepare));
        pending = reader->next();
    }
    void close()
    {
        reader.reset();
        pending.reset();
        picture = {};
    }
    // The picture of the last sample due at the target; the first sample is taken whatever its time, and when
    // the reader runs out its last picture stays.
    void choose(double target)
    {
        while (pending && (picture.isNull() || pending->time <= target)) {
            if (!pending->frame.isNull()) picture = pending->frame;
            pending = reader ? reader->next() : std::nullopt;
        }
    }
};

// Another angle's movie the export may show: where it is and where its pictures end.
struct AngleSource {
    std::filesystem::path file;
    double ends = 0;
};

constexpr const char* soundUnreadable = "its sound could not be read";

// Why an export that was to reach `upper` would end at `cut`.
std::string secondsText(double cut, double upper)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "its screen video is damaged: only its first %.2f s can be read, and the export was to reach %.2f s",
                  cut, upper);
    return text;
}

// A camera file ends up to a few of its own pictures before the screen movie it was recorded beside, the more so
// on a busy machine: only a file shorter than this by more is cut short.
constexpr double mediaCutSlack = 0.5;

// Why an export would show a camera or an angle only up to `readable` seconds of its file, of the `needed`.
std::string mediaCutText(const std::string& what, double readable, double needed, const std::string& instead)
{
    char text[200];
    std::snprintf(text, sizeof text, " is damaged: only its first %.2f s can be read, and the export was to reach %.2f s. ",
                  readable, needed);
    return "its " + what + text + instead;
}

// Sound the writer did not take: the writer's own failure, else the sound's.
Exporter::Failure soundFailure(const MediaWriter& writer)
{
    if (auto failure = writer.failure(); failure && !failure->detail().empty()) return Exporter::Failure::writing(failure->detail());
    return Exporter::Failure::reading(soundUnreadable);
}

std::string writerDetail(const MediaWriter& writer, const char* otherwise)
{
    if (auto failure = writer.failure(); failure && !failure->detail().empty()) return failure->detail();
    return otherwise;
}

Exporter::Failure readingFailure(const ReaderError& error)
{
    return Exporter::Failure::reading(error.detail().empty() ? "unknown" : error.detail());
}

} // namespace

int64_t Exporter::frameCount(double reelLength, int fps)
{
    const double n = std::floor(reelLength * (fps < 1 ? 1 : fps));
    return n >= 1 ? static_cast<int64_t>(n) : 1;
}

void Exporter::exportTake(const RodeDid::Take& take, const RodeDid::CursorStyle& style, const Settings& settings,
                          const std::filesystem::path& destination, const Progress& progress, int threads)
{
    const int fps = settings.writtenFps();

    // Screen video. A media name that is not one plain name is read as a missing file.
    const std::string mediaName = take.media.value_or("screen.mov");
    const std::filesystem::path movie =
        FoundationKit::isPlainFileName(mediaName) ? take.folder / mediaName : take.folder / "";
    const MediaReader screen(movie);
    if (screen.videoTracks().empty()) throw Failure::noVideo();
    const Upright::Plan plan = Upright::plan(screen.videoTracks().front());
    const double renderWidth = std::floor(plan.renderSize.width), renderHeight = std::floor(plan.renderSize.height);

    // Kept range and reel.
    const double d = std::max(screen.duration(), 0.02);
    const RodeDid::ClosedRange kept = take.kept();
    const double lower = std::min(std::max(d - 0.02, 0.0), kept.lower);
    const double upper = std::min(std::max(lower + 0.02, kept.upper), d);
    // A movie cut short behind an index that names every sample would end in a repeated picture: say so.
    if (const auto cut = MediaReader::videoCutAt(movie); cut && upper > *cut + 1.0 / fps) {
        throw Failure::reading(secondsText(*cut, upper));
    }
    const RodeDid::Reel reel({lower, upper}, take.cuts.value_or(std::vector<RodeDid::Cut>{}));
    const auto& pieces = reel.pieces();
    const RodeDid::Mix levels = take.levels();
    const bool direct = reel.isWhole() && levels.clips.empty();
    const MediaTime start = direct ? MediaTime::fromSeconds(lower, 600) : MediaTime{0, 600};
    if (renderWidth < 1 || renderHeight < 1) throw Failure::noVideo();
    // Everything was cut away: nothing to show (the reel holds no piece to read).
    if (pieces.empty()) throw Failure::noVideo();

    // The first piece's reader opens (and decodes its first picture) while the rest is set up.
    // Two decoding threads keep ahead of the encoder; each one more holds pictures of its own, and the next
    // piece's reader is open beside this one.
    constexpr int screenThreads = 2;
    std::future<Feed> firstScreen = std::async(std::launch::async, [&movie, &piece = pieces[0]] {
        Feed feed;
        feed.open(movie, piece.from, piece.to, screenThreads);
        return feed;
    });

    // Pointer and zoom.
    std::optional<RodeDid::CursorTrack> read;
    const bool plainTrack = !take.trackFile || FoundationKit::isPlainFileName(*take.trackFile);
    if (plainTrack) read = RodeDid::CursorTrack::read(take.trackURL());
    // A pointer that is to be drawn but whose file cannot be read would vanish without a word.
    std::error_code absent;
    if (!read && plainTrack && style.isVisible && std::filesystem::exists(take.trackURL(), absent)) {
        throw Failure::reading("its pointer file \"" + take.trackURL().filename().string() +
                               "\" is damaged, so the pointer cannot be drawn. Hide the pointer to export without it");
    }
    const RodeDid::CursorTrack track = read.value_or(RodeDid::CursorTrack{});
    const RodeDid::CursorPath::Base base(track, d, reel.cutBreaks(), true, true);
    const RodeDid::CursorPath drawing(base, style.smoothing, true);
    const RodeDid::CursorPath following(base, 0.92, false);
    const RodeDid::Camera camera(track, d, take.zooming(), following, reel.cutBreaks());

    // Output size and the video's place.
    const RodeDid::Backdrop look = take.framing();
    const FoundationKit::Size render{renderWidth, renderHeight};
    const FoundationKit::Size canvas = look.canvas(render);
    const OutputSize output = fit(int(canvas.width), int(canvas.height), settings.height);
    const RodeDid::Placement place = look.place({double(output.width), double(output.height)}, render);
    const bool hasTransitions = std::any_of(pieces.begin(), pieces.end(), [](const RodeDid::Reel::Piece& p) {
        return p.after && p.after->transition;
    });

    // The backdrop is painted while the readers and the writer are set up.
    std::future<FrameComposer::Backdrop> painting;
    if (look.isOn)
        painting = std::async(std::launch::async, [&look, &place, &output, folder = take.folder] {
            CursorImages images(folder);
            return FrameComposer::paintBackdrop(look, place.frame, place.radius, images, output.width, output.height);
        });

    // Camera.
    const std::optional<FaceSource> face = FaceSource::of(take, {double(output.width), double(output.height)});
    const RodeDid::WebcamLook faceLook = take.webcamLook.value_or(RodeDid::WebcamLook());
    // A camera file cut short would leave the camera out of the rest of the export without a word.
    if (face) {
        const double needed = upper - face->offset;
        if (const auto readable = MediaReader::readableLength(face->file);
            readable && needed > *readable + mediaCutSlack && MediaReader::wasCutOff(face->file))
            throw Failure::reading(mediaCutText("camera video", *readable, needed, "Turn the camera off to export without it"));
    }

    // Angles that can be shown: not hidden, showing something, their movie there with a video track.
    std::map<std::string, AngleSource> angleTable;
    std::vector<RodeDid::Angle> angles;
    for (const RodeDid::Angle& angle : take.angleList()) {
        if (angle.isHidden || angle.pieces.empty() || !FoundationKit::isPlainFileName(angle.file)) continue;
        const std::filesystem::path file = take.folder / angle.file;
        std::error_code missing;
        if (!std::filesystem::is_regular_file(file, missing)) continue;
        const MediaReader info(file);
        if (info.videoTracks().empty()) continue;
        // An angle's file cut short would leave its pieces to the screen without a word.
        double needed = 0;
        for (const auto& span : angle.spans)
            if (span.start < upper) needed = std::max(needed, span.from + std::min(span.end, upper) - span.start);
        if (const auto readable = MediaReader::readableLength(file);
            readable && needed > *readable + mediaCutSlack && MediaReader::wasCutOff(file))
            throw Failure::reading(mediaCutText("angle \"" + angle.file + "\"", *readable, needed,
                                                "Hide the angle to export without it"));
        angleTable[angle.file] = {file, info.videoTracks().front().duration};
        angles.push_back(angle);
    }

    // Sound: straight from the movie when the take needs no bed, else from the bed, as the player plays it (a
    // whole reel read directly still fades in and out), laid from the run's timeline start.
    std::optional<ExportSound> sound;
    const double length = reel.length();
    const bool anySound = !screen.soundTracks().empty() || (!direct && !levels.clips.empty());
    if (settings.sound && anySound) {
        std::vector<ExportSound::Track> tracks;
        if (direct && !TakeBed::isNeeded(take)) {
            const AudioMix mix = audioMix(levels, screen.soundTracks(), take.soundKinds(), take.duration);
            for (std::size_t i = 0; i < screen.soundTracks().size(); ++i)
                tracks.push_back({movie, int(i), {{lower, upper, lower}},
                                  [p = mix.inputParameters[i]](double t) { return p.gain(t); }});
        } else {
            const TakeBed bed = TakeBed::make(take, false, reel);
            const auto envelopes = bed.mix(levels, take.soundKinds(), take.duration);
            const double origin = start.seconds();
            for (std::size_t i = 0; i < bed.tracks.size(); ++i) {
                ExportSound::Track t{bed.tracks[i].file, bed.tracks[i].fileTrack, {}, {}};
                for (const auto& s : bed.tracks[i].segments) t.segments.push_back({s.from, s.to, origin + s.at});
                t.gain = [e = envelopes[i], origin](double at) { return e.gain(at - origin); };
                tracks.push_back(std::move(t));
            }
        }
        if (!tracks.empty()) sound.emplace(std::move(tracks), start.seconds(), start.seconds() + length);
        // Asked for sound that cannot be read: fail rather than write a silent file.
        if (sound && !sound->readable()) throw Failure::reading(soundUnreadable);
    }

    // The first piece's reader: when it does not start, nothing has been written.
    Feed screenFeed;
    try {
        screenFeed = firstScreen.get();
    } catch (const ReaderError& error) {
        throw readingFailure(error);
    }

    // Written beside the destination and moved over it only once complete.
    const std::filesystem::path folder = destination.parent_path().empty() ? "." : destination.parent_path();
    // What earlier exports here left when they were killed goes first.
    PartialFile::removeStale(folder);
    const PartialFile partialFile(destination);
    const std::filesystem::path& partial = partialFile.path();
    std::unique_ptr<MediaWriter> writer;
    try {
        writer = std::make_unique<MediaWriter>(partial, writerSettings(settings, output, sound.has_value()));
    } catch (const WriterError& error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        if (error.kind() == WriterError::Kind::videoSetUp) throw Failure::writing("the file could not be set up");
        throw;
    }

    FrameComposer::Backdrop backdrop;
    if (painting.valid()) {
        backdrop = painting.get();
        if (backdrop.picture.isNull()) throw Failure::writing("there is no room to draw the backdrop");
    }
    const std::optional<FaceOverlay> overlay =
        face ? FaceOverlay::make(face->spot, face->radius, output.width, output.height) : std::nullopt;

    writer->startSession(start);
    const int64_t frames = frameCount(length, fps);
    // Half the cores draw: that keeps ahead of the encoder, which wants the rest, and holds fewer frames.
    const int crewSize = threads > 0 ? threads : std::max(2, AsyncKit::usableCores() / 2);
    const double sourceWidth = std::max(take.source.width, 1.0);
    const double unit = FrameComposer::pointerUnit(place.frame.width(), sourceWidth);
    const double half = 0.5 / fps;
    const bool sizeDiffers = output.width != int(renderWidth) || output.height != int(renderHeight);
    const auto pieceAt = [&](int64_t n) {
        const double t = double(n) / fps;
        for (std::size_t k = pieces.size(); k-- > 0;)
            if (pieces[k].at <= t + 0.000001) return k;
        return std::size_t(0);
    };

    // Reading runs on a thread of its own: it picks each frame's pictures and hands the frame to the crew,
    // whose threads draw several frames at once; this thread appends them in order with the sound, so
    // decoding, drawing and encoding all go on side by side.
    const auto readAhead = [&](Handoff& handoff, DrawingCrew& crew) {
        Feed faceFeed, angleFeed;
        std::optional<std::string> angleKey;
        AnglePictures anglePictures;
        // Camera pictures are shrunk to the spot and made into the overlay's tile once each as they are
        // decoded, not for every frame they show in (the camera has fewer pictures a second than the export).
        const ReadAhead::Prepare shrinkFace = [&overlay, spot = face ? face->spot : FoundationKit::Rect(),
                                               mirrored = faceLook.mirrored](const Frame& picture) {
            const double k = std::max(spot.width() / picture.width(), spot.height() / picture.height());
            Frame shrunk = picture;
            if (k < 1) {
                const int w = std::max(1, int(std::lround(picture.width() * k)));
                const int h = std::max(1, int(std::lround(picture.height() * k)));
                shrunk = Frame::fromImage(picture.image().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            }
            return overlay->tile(shrunk, spot, mirrored);
        };
        const auto faceFor = [&](const RodeDid::Reel::Piece& piece) {
            Feed feed;
            if (!face || !overlay) return feed;
            const auto range = face->cameraRange(piece.from, piece.to);
            if (!range) return feed;
            try {
                feed.open(face->file, range->lower, range->upper, 2, shrinkFace);
            } catch (const ReaderError&) {
                feed.close();  // the frame is drawn without the camera
            }
            return feed;
        };
        // The next piece's readers are opened (and seek, decoding from the key frame before it) while this
        // piece is drawn, so a cut does not leave the encoder waiting for them.
        struct Upcoming {
            std::size_t index = 0;
            std::future<Feed> screen, face;
        };
        std::optional<Upcoming> upcoming;
        const auto prepareAfter = [&](std::size_t index) {
            upcoming.reset();
            if (index + 1 >= pieces.size()) return;
            Upcoming next;
            next.index = index + 1;
            const RodeDid::Reel::Piece& piece = pieces[index + 1];
            next.screen = std::async(std::launch::async, [&movie, &piece] {
                Feed feed;
                feed.open(movie, piece.from, piece.to, screenThreads);
                return feed;
            });
            next.face = std::async(std::launch::async, [&faceFor, &piece] { return faceFor(piece); });
            upcoming = std::move(next);
        };
        // The angle's picture for source time s, or a null frame where the screen is shown.
        const auto anglePicture = [&](double s, std::size_t index) -> Frame {
            const std::optional<RodeDid::Angle> angle = RodeDid::AngleList::shown(angles, s);
            const auto entry = angle ? angleTable.find(angle->file) : angleTable.end();
            std::optional<AnglePictures::Reading> reading;
            if (entry != angleTable.end()) reading = AnglePictures::reading(*angle, s, pieces[index], index, entry->second.ends);
            if (!reading) {
                angleFeed.close();
                angleKey.reset();
                return {};
            }
            if (angleKey != reading->key) {
                // A reader that cannot be opened is not tried again for the same stretch.
                angleFeed.close();
                angleKey = reading->key;
                try {
                    angleFeed.open(entry->second.file, reading->from, reading->to, 2);
                } catch (const ReaderError&) {
                    angleFeed.close();
                }
            }
            try {
                angleFeed.choose(reading->at + half);
            } catch (const ReaderError&) {
                angleFeed.reader.reset();  // keeps its last picture
            }
            if (angleFeed.picture.isNull()) return {};
            return anglePictures.shown(angleFeed.picture, int(renderWidth), int(renderHeight)).value_or(Frame());
        };

        try {
            faceFeed = faceFor(pieces[0]);
            prepareAfter(0);
        } catch (...) {
            handoff.push({{}, std::current_exception()});
            return;
        }
        std::size_t current = 0;
        Drawing previous, parting;
        for (int64_t n = 0; n < frames && !handoff.stopped(); ++n) {
            try {
                const double t = double(n) / fps;
                const std::size_t index = pieceAt(n);
                const RodeDid::Reel::Piece& piece = pieces[index];
                const double s = piece.from + std::min(piece.to - piece.from, std::max(t - piece.at, 0.0));
                if (index != current) {
                    parting = previous;
                    screenFeed.close();
                    faceFeed.close();
                    try {
                        if (upcoming && upcoming->index == index) {
                            faceFeed = upcoming->face.get();
                            screenFeed = upcoming->screen.get();
                        } else {
                            faceFeed = faceFor(piece);
                            screenFeed.open(movie, piece.from, piece.to, screenThreads);
                        }
                    } catch (const ReaderError& error) {
                        throw readingFailure(error);
                    }
                    prepareAfter(index);
                    current = index;
                }
                Frame facePicture;
                if (faceFeed.reader || !faceFeed.picture.isNull()) {
                    try {
                        faceFeed.choose(s - face->offset + half);
                    } catch (const ReaderError&) {
                        faceFeed.reader.reset();  // keeps its last picture
                    }
                    facePicture = faceFeed.picture;
                }
                try {
                    screenFeed.choose(s + half);
                } catch (const ReaderError& error) {
                    // A movie cut short by a crash ends in a damaged stretch: its last good picture stays.
                    if (screenFeed.picture.isNull()) throw readingFailure(error);
                    screenFeed.reader.reset();
                }
                if (screenFeed.picture.isNull()) throw Failure::reading("it has no frames");
                Frame shown = angles.empty() ? Frame() : anglePicture(s, index);
                const bool angleShown = !shown.isNull();
                if (!angleShown) shown = screenFeed.picture;

                // Only the frames inside a transition wait for the picture they cross from, and only the
                // last frame of a piece before a transition keeps its picture apart for it.
                const auto window = FrameComposer::transitionWindow(piece);
                const Drawing from = hasTransitions && window && t - piece.at < *window ? parting : Drawing();
                const std::size_t following = n + 1 < frames ? pieceAt(n + 1) : index;
                const bool keepsLast =
                    following != index && FrameComposer::transitionWindow(pieces[following]).has_value();
                auto job = [&, shown, angleShown, facePicture, from, keepsLast, s, t,
                            index](CursorImages& images) -> std::optional<Painted> {
                    Frame partingPicture;
                    if (from.valid())
                        if (const auto& before = from.get()) partingPicture = before->drawn.last;
                    FrameComposer::Inputs in;
                    in.width = output.width;
                    in.height = output.height;
                    in.shown = &shown;
                    in.angleShown = angleShown;
                    in.zoom = [&camera](double at) { return camera.view(at); };
                    in.sizeDiffers = sizeDiffers;
                    in.backdrop = look.isOn ? &backdrop : nullptr;
                    in.place = place.frame;
                    in.source = s;
                    in.output = t;
                    in.pointer = {&drawing, &track.images, &style, &images, unit};
                    in.hasTransitions = hasTransitions;
                    in.keepsLast = keepsLast;
                    in.parting = partingPicture.isNull() ? nullptr : &partingPicture;
                    in.reel = &reel;
                    in.piece = index;
                    in.introFade = take.introFade;
                    in.outroFade = take.outroFade;
                    in.face = {face ? &*face : nullptr, facePicture.isNull() ? nullptr : &facePicture,
                               overlay ? &*overlay : nullptr, faceLook.mirrored, true};
                    std::optional<FrameComposer::Drawn> drawn = FrameComposer::draw(in);
                    if (!drawn) return std::nullopt;
                    Painted painted{std::move(*drawn), {}};
                    painted.converted = writer->convert(painted.drawn.frame);
                    // Only what is still to be used is held while the frame waits its turn.
                    if (!painted.converted.isNull()) painted.drawn.frame = {};
                    if (!keepsLast) painted.drawn.last = {};
                    return painted;
                };
                previous = crew.submit(std::move(job));
                if (!handoff.push({previous, nullptr})) return;
            } catch (...) {
                handoff.push({{}, std::current_exception()});
                return;
            }
        }
    };

    // From here on a failure cancels the writer, which removes the partial file.
    try {
        if (isCancelled()) throw Failure::cancelled();
        // The crew outlives the reading thread, which hands it work, and both stop before anything they use.
        DrawingCrew crew(crewSize, take.folder);
        Handoff handoff(std::size_t(crewSize) + 2);
        std::thread reading([&] {
            GivingWay way(GivingWay::Weight::same);
            readAhead(handoff, crew);
        });
        struct Join {
            Handoff& handoff;
            std::thread& thread;
            ~Join()
            {
                handoff.stop();
                thread.join();
            }
        } join{handoff, reading};

        for (int64_t n = 0; n < frames; ++n) {
            Handoff::Item item = handoff.pop();
            if (item.failure) std::rethrow_exception(item.failure);
            const std::optional<Painted>& painted = item.drawing.get();
            if (!painted) throw Failure::writing("a frame was refused");
            const MediaTime at{start.value * fps + n * 600, 600 * fps};
            const bool taken = painted->converted.isNull() ? writer->appendVideo(painted->drawn.frame, at)
                                                           : writer->appendVideo(painted->converted, at);
            if (!taken) throw Failure::writing(writerDetail(*writer, "a frame was refused"));
            // Sound runs a second ahead of the pictures, so the writer can interleave them.
            if (sound && !sound->pour(*writer, 0, start.seconds() + double(n + 1) / fps + 1))
                throw soundFailure(*writer);
            if (n % 6 == 0 && progress) progress(double(n) / double(frames));
            if (n + 1 < frames && isCancelled()) throw Failure::cancelled();
        }
    } catch (const ReaderError&) {
        // The pictures' reading errors are turned into failures where they happen: this is the sound's.
        writer->cancel();
        throw Failure::reading(soundUnreadable);
    } catch (...) {
        writer->cancel();
        throw;
    }
    try {
        if (sound && !sound->pour(*writer, 0, start.seconds() + length)) throw soundFailure(*writer);
        screenFeed.close();
        writer->endSession(MediaTime{start.value * fps + frames * 600, 600 * fps});
        try {
            writer->finish();
        } catch (const WriterError& error) {
            throw Failure::writing(error.detail().empty() ? "unknown" : error.detail());
        }
    } catch (const ReaderError&) {
        writer->cancel();
        throw Failure::reading(soundUnreadable);
    } catch (...) {
        writer->cancel();
        throw;
    }

    std::error_code renamed;
    std::filesystem::rename(partial, destination, renamed);
    if (renamed) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw Failure::writing(renamed.message());
    }
    if (progress) progress(1.0);
}

} // namespace MediaKit

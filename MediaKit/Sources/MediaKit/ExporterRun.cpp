#include <MediaKit/Exporter.h>

#include <MediaKit/AudioMix.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/ExportSound.h>
#include <MediaKit/FaceOverlay.h>
#include <MediaKit/FaceSource.h>
#include <MediaKit/FrameComposer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/TakeBed.h>
#include <MediaKit/Upright.h>
#include <MediaKit/VideoReader.h>

#include <RodeDid/Camera.h>
#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Reel.h>
#include <RodeDid/Take.h>

#include <FoundationKit/FileName.h>
#include <FoundationKit/Uuid.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <thread>

namespace MediaKit {

namespace {

// Threads that draw frames, each with its own pointer-pictures reader (the reader is not shared).
class DrawingCrew {
public:
    using Job = std::function<std::optional<FrameComposer::Drawn>(CursorImages&)>;

    DrawingCrew(int threads, const std::filesystem::path& folder)
    {
        for (int i = 0; i < threads; ++i)
            workers_.emplace_back([this, folder] {
                CursorImages images(folder);
                while (true) {
                    std::packaged_task<std::optional<FrameComposer::Drawn>(CursorImages&)> task;
                    {
                        std::unique_lock lock(mutex_);
                        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                        if (queue_.empty()) return;
                        task = std::move(queue_.front());
                        queue_.pop_front();
                    }
                    task(images);
                }
            });
    }
    ~DrawingCrew()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (auto& w : workers_) w.join();
    }

    std::future<std::optional<FrameComposer::Drawn>> submit(Job job)
    {
        std::packaged_task<std::optional<FrameComposer::Drawn>(CursorImages&)> task(std::move(job));
        auto future = task.get_future();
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
    std::deque<std::packaged_task<std::optional<FrameComposer::Drawn>(CursorImages&)>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// One source of pictures read ahead by one sample: the picture in use and the next one.
struct Feed {
    std::unique_ptr<VideoReader> reader;
    std::optional<VideoReader::Sample> pending;
    Frame picture;

    void open(const std::filesystem::path& file, double from, double to)
    {
        picture = {};
        pending.reset();
        reader = std::make_unique<VideoReader>(file);
        reader->setRange(from, to);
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

constexpr const char* soundUnreadable = "its sound could not be read";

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
    const RodeDid::Reel reel({lower, upper}, take.cuts.value_or(std::vector<RodeDid::Cut>{}));
    const auto& pieces = reel.pieces();
    const RodeDid::Mix levels = take.levels();
    const bool direct = reel.isWhole() && levels.clips.empty();
    const MediaTime start = direct ? MediaTime::fromSeconds(lower, 600) : MediaTime{0, 600};
    if (renderWidth < 1 || renderHeight < 1) throw Failure::noVideo();
    // Everything was cut away: nothing to show (the reel holds no piece to read).
    if (pieces.empty()) throw Failure::noVideo();

    // Pointer and zoom.
    std::optional<RodeDid::CursorTrack> read;
    if (!take.trackFile || FoundationKit::isPlainFileName(*take.trackFile)) read = RodeDid::CursorTrack::read(take.trackURL());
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

    // Camera.
    const std::optional<FaceSource> face = FaceSource::of(take, {double(output.width), double(output.height)});
    const RodeDid::WebcamLook faceLook = take.webcamLook.value_or(RodeDid::WebcamLook());

    // Sound: straight from the movie when it is read directly, else from the bed.
    std::optional<ExportSound> sound;
    const double length = reel.length();
    const bool anySound = !screen.soundTracks().empty() || (!direct && !levels.clips.empty());
    if (settings.sound && anySound) {
        std::vector<ExportSound::Track> tracks;
        if (direct) {
            const AudioMix mix = audioMix(levels, screen.soundTracks(), take.soundKinds(), take.duration);
            for (std::size_t i = 0; i < screen.soundTracks().size(); ++i)
                tracks.push_back({movie, int(i), {{lower, upper, lower}},
                                  [p = mix.inputParameters[i]](double t) { return p.gain(t); }});
        } else {
            const TakeBed bed = TakeBed::make(take, false, reel);
            const auto envelopes = bed.mix(levels, take.soundKinds(), take.duration);
            for (std::size_t i = 0; i < bed.tracks.size(); ++i) {
                ExportSound::Track t{bed.tracks[i].file, bed.tracks[i].fileTrack, {}, {}};
                for (const auto& s : bed.tracks[i].segments) t.segments.push_back({s.from, s.to, s.at});
                t.gain = [e = envelopes[i]](double at) { return e.gain(at); };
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
        screenFeed.open(movie, pieces[0].from, pieces[0].to);
    } catch (const ReaderError& error) {
        throw Failure::reading(error.detail().empty() ? "unknown" : error.detail());
    }

    // Written beside the destination and moved over it only once complete.
    const std::filesystem::path folder = destination.parent_path().empty() ? "." : destination.parent_path();
    const std::filesystem::path partial =
        folder / ("." + destination.filename().string() + "." + FoundationKit::Uuid::random().toString() + ".part");
    std::unique_ptr<MediaWriter> writer;
    try {
        writer = std::make_unique<MediaWriter>(partial, writerSettings(settings, output, sound.has_value()));
    } catch (const WriterError& error) {
        if (error.kind() == WriterError::Kind::videoSetUp) throw Failure::writing("the file could not be set up");
        throw;
    }

    FrameComposer::Backdrop backdrop;
    {
        CursorImages images(take.folder);
        if (look.isOn) {
            backdrop = FrameComposer::paintBackdrop(look, place.frame, place.radius, images, output.width, output.height);
            if (backdrop.picture.isNull()) throw Failure::writing("there is no room to draw the backdrop");
        }
    }
    const std::optional<FaceOverlay> overlay =
        face ? FaceOverlay::make(face->spot, face->radius, output.width, output.height) : std::nullopt;

    writer->startSession(start);
    const int64_t frames = frameCount(length, fps);

    // From here on a failure cancels the writer, which removes the partial file.
    const auto abandon = [&] { writer->cancel(); };
    try {
        if (isCancelled()) throw Failure::cancelled();

        const int crewSize = threads > 0 ? threads : std::max(1, int(std::thread::hardware_concurrency()));
        DrawingCrew crew(crewSize, take.folder);
        const double sourceWidth = std::max(take.source.width, 1.0);
        const double unit = FrameComposer::pointerUnit(place.frame.width(), sourceWidth);
        const double half = 0.5 / fps;
        const bool sizeDiffers = output.width != int(renderWidth) || output.height != int(renderHeight);

        Feed faceFeed;
        const auto openFace = [&](const RodeDid::Reel::Piece& piece) {
            faceFeed.close();
            if (!face || !overlay) return;
            const auto range = face->cameraRange(piece.from, piece.to);
            if (!range) return;
            try {
                faceFeed.open(face->file, range->lower, range->upper);
            } catch (const ReaderError&) {
                faceFeed.close();  // the frame is drawn without the camera
            }
        };
        openFace(pieces[0]);

        std::deque<std::pair<int64_t, std::future<std::optional<FrameComposer::Drawn>>>> inflight;
        Frame parting;
        Frame lastDrawn;
        const auto appendFront = [&] {
            auto [n, future] = std::move(inflight.front());
            inflight.pop_front();
            std::optional<FrameComposer::Drawn> drawn = future.get();
            if (!drawn) throw Failure::writing("a frame was refused");
            lastDrawn = drawn->last;
            const MediaTime at{start.value * fps + n * 600, 600 * fps};
            if (!writer->appendVideo(drawn->frame, at)) throw Failure::writing(writerDetail(*writer, "a frame was refused"));
            // Sound runs a second ahead of the pictures, so the writer can interleave them.
            if (sound && !sound->pour(*writer, 0, start.seconds() + double(n + 1) / fps + 1))
                throw soundFailure(*writer);
            if (n % 6 == 0 && progress) progress(double(n) / double(frames));
            if (n + 1 < frames && isCancelled()) throw Failure::cancelled();
        };

        std::size_t current = 0;
        for (int64_t n = 0; n < frames; ++n) {
            const double t = double(n) / fps;
            std::size_t index = 0;
            for (std::size_t k = pieces.size(); k-- > 0;)
                if (pieces[k].at <= t + 0.000001) {
                    index = k;
                    break;
                }
            const RodeDid::Reel::Piece& piece = pieces[index];
            const double s = piece.from + std::min(piece.to - piece.from, std::max(t - piece.at, 0.0));
            if (index != current) {
                // A transition starts from the last frame drawn of the piece before: wait for it.
                if (FrameComposer::transitionWindow(piece))
                    while (!inflight.empty()) appendFront();
                parting = lastDrawn;
                try {
                    screenFeed.open(movie, piece.from, piece.to);
                } catch (const ReaderError& error) {
                    throw Failure::reading(error.detail().empty() ? "unknown" : error.detail());
                }
                openFace(piece);
                current = index;
            }
            Frame facePicture;
            if (faceFeed.reader) {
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
                throw Failure::reading(error.detail().empty() ? "unknown" : error.detail());
            }
            if (screenFeed.picture.isNull()) throw Failure::reading("it has no frames");

            Frame shown = screenFeed.picture;
            const Frame partingNow = parting;
            auto job = [&, shown, facePicture, partingNow, s, t, index](CursorImages& images) {
                FrameComposer::Inputs in;
                in.width = output.width;
                in.height = output.height;
                in.shown = &shown;
                in.zoom = [&camera](double at) { return camera.view(at); };
                in.sizeDiffers = sizeDiffers;
                in.backdrop = look.isOn ? &backdrop : nullptr;
                in.place = place.frame;
                in.source = s;
                in.output = t;
                in.pointer = {&drawing, &track.images, &style, &images, unit};
                in.hasTransitions = hasTransitions;
                in.parting = partingNow.isNull() ? nullptr : &partingNow;
                in.reel = &reel;
                in.piece = index;
                in.introFade = take.introFade;
                in.outroFade = take.outroFade;
                in.face = {face ? &*face : nullptr, facePicture.isNull() ? nullptr : &facePicture,
                           overlay ? &*overlay : nullptr, faceLook.mirrored};
                return FrameComposer::draw(in);
            };
            inflight.emplace_back(n, crew.submit(std::move(job)));
            if (int(inflight.size()) > crewSize + 1) appendFront();
        }
        while (!inflight.empty()) appendFront();

        if (sound && !sound->pour(*writer, 0, start.seconds() + length)) throw soundFailure(*writer);
        screenFeed.close();
        faceFeed.close();
        writer->endSession(MediaTime{start.value * fps + frames * 600, 600 * fps});
        try {
            writer->finish();
        } catch (const WriterError& error) {
            throw Failure::writing(error.detail().empty() ? "unknown" : error.detail());
        }
    } catch (const ReaderError&) {
        // The pictures' reading errors are turned into failures where they happen: this is the sound's.
        abandon();
        throw Failure::reading(soundUnreadable);
    } catch (...) {
        abandon();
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

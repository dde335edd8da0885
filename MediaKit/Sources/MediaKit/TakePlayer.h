#pragma once

#include <MediaKit/Broadcast.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/EnginePlayer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/TakeBed.h>
#include <MediaKit/Upright.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/Camera.h>
#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Reel.h>
#include <RodeDid/SoundKind.h>
#include <RodeDid/Take.h>

#include <QImage>
#include <QObject>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace AsyncKit { class Clock; }

namespace MediaKit {

// The player of one take as the editor shows it: the main player over the take's movie (source time), the
// camera, angle and reel players kept in step, the pointer paths, the playhead, and two broadcasts carrying
// the play position and the track pictures to any number of readers.
//
// Lives on the GUI thread, owned by a shared_ptr: engine handlers, timers and tasks hold it weakly and do
// nothing once it is gone. All waits and timers run on the clock it is given. One Qt signal per observable
// property: simple values notify when they change, players and pictures by identity, and filmstrip,
// angleStrips, path, camera and holds on every assignment. A standing is sent after every assignment of time
// or playing, the pictures after every assignment of filmstrip, angleStrips, waveforms or clipWaveforms.
class TakePlayer final : public QObject, public std::enable_shared_from_this<TakePlayer> {
    Q_OBJECT

public:
    using Image = std::shared_ptr<const QImage>;
    using Range = RodeDid::ClosedRange;

    // One filmstrip picture, shown for the source stretch from … to.
    struct Still {
        double from = 0;
        double to = 0;
        Image image;
        bool operator==(const Still&) const = default;
    };

    // The play position as the streams carry it.
    struct Standing {
        double time = 0;
        bool playing = false;
        bool operator==(const Standing&) const = default;
    };

    // Everything the editor's tracks draw from the player.
    struct Pictures {
        std::vector<Still> filmstrip;
        std::map<std::string, std::vector<Still>> angleStrips;
        std::map<RodeDid::SoundKind, std::vector<float>> waveforms;
        std::map<FoundationKit::Uuid, std::vector<float>> clipWaveforms;
        std::vector<RodeDid::CursorTrack::Click> clicks;
        bool operator==(const Pictures&) const = default;
    };

    // What a player hands to the successor that replaces it.
    struct Legacy {
        double time = 0;
        Image picture;
        std::vector<Still> filmstrip;
        std::map<RodeDid::SoundKind, std::vector<float>> waveforms;
        std::map<FoundationKit::Uuid, std::vector<float>> clipWaveforms;
        std::map<std::string, std::vector<Still>> angleStrips;
    };

    // A picture held at a cut with a transition: the source time it stands for, what was seen there.
    struct Hold {
        double at = 0;
        std::string of;
        Image image;
    };

    // What the stage sees at a source time: the file, the time inside it, and the label of that source.
    struct Seen {
        std::filesystem::path url;
        double time = 0;
        std::string of;
    };

    // The engine the player plays on: its clock and a maker of players on that clock.
    struct Engine {
        AsyncKit::Clock* clock = nullptr;
        std::function<std::shared_ptr<EnginePlayer>()> makePlayer;
        // Lays out a take's bed, on a pool thread; none: TakeBed::make with the video.
        std::function<TakeBed(const RodeDid::Take&)> makeBed;
        // Makes still pictures of a file within a box (none: full size); none: Upright's generators.
        std::function<std::unique_ptr<Upright::Generator>(const std::filesystem::path&,
                                                          std::optional<FoundationKit::Size>)>
            makeGenerator;
    };

    // What moves with a stretch put into the recording: the playhead, the filmstrip and the sound peaks.
    struct Tracks {
        double time = 0;
        std::vector<Still> filmstrip;
        std::map<RodeDid::SoundKind, std::vector<float>> waveforms;
        double duration = 0;
        bool operator==(const Tracks&) const = default;

        // The same after `length` seconds were put in at source time `at`, the put-in recording shown over
        // its stretch by `standing` (when given and the length is positive).
        Tracks moved(double length, double at, Image standing) const;
    };

    // Stills of the filmstrips for a duration: one every 1.5 s, at least 6 and at most 40.
    static int stripCount(double duration);

    static std::shared_ptr<TakePlayer> make(const RodeDid::Take& take, std::optional<Legacy> after, Engine engine);
    // Runs the closing steps when close() was not called, so no engine thread or reader outlives the player.
    ~TakePlayer() override;

    const std::shared_ptr<EnginePlayer>& player() const { return player_; }
    const std::shared_ptr<EnginePlayer>& webcam() const { return webcam_; }
    const std::vector<Range>& webcamSpans() const { return webcamSpans_; }
    const std::map<std::string, std::shared_ptr<EnginePlayer>>& anglePlayers() const { return anglePlayers_; }
    const std::map<std::string, std::vector<Still>>& angleStrips() const { return angleStrips_; }
    const std::shared_ptr<EnginePlayer>& reelPlayer() const { return reelPlayer_; }
    bool showsReel() const { return showsReel_; }
    const RodeDid::CursorTrack& track() const { return track_; }
    const std::shared_ptr<CursorImages>& images() const { return images_; }
    double duration() const { return duration_; }
    const RodeDid::CursorPath& path() const { return *path_; }
    // The same path, for a view that keeps it: made anew on each change, never changed in place.
    const std::shared_ptr<const RodeDid::CursorPath>& sharedPath() const { return path_; }
    const RodeDid::Camera& camera() const { return camera_; }
    double time() const { return time_; }
    bool playing() const { return playing_; }
    const Range& kept() const { return kept_; }
    const RodeDid::Reel& reel() const { return reel_; }
    const std::map<RodeDid::SoundKind, std::vector<float>>& waveforms() const { return waveforms_; }
    const std::map<FoundationKit::Uuid, std::vector<float>>& clipWaveforms() const { return clipWaveforms_; }
    const std::vector<Still>& filmstrip() const { return filmstrip_; }
    const Image& bridge() const { return bridge_; }
    const std::map<FoundationKit::Uuid, Hold>& holds() const { return holds_; }

    // The position shown now; while paused, time().
    double now() const;
    // The position shown at a host time of the engine's clock (a picture drawn for the next refresh).
    double now(double hostTime) const;
    // The host clock the engine plays on.
    AsyncKit::Clock& clock() const { return *engine_.clock; }
    // Whether the camera video has a picture at a source time.
    bool sees(double at) const;
    // The current standing first, then every standing sent, until the player is closed.
    AsyncKit::AsyncStream<Standing> standing() const;
    // The current pictures first, then every pictures value sent, until the player is closed.
    AsyncKit::AsyncStream<Pictures> pictures() const;
    // Stops everything and ends both streams. A second call changes nothing.
    void close();

    // Transport.
    void play();
    void pause();
    void toggle();
    void rest();
    // Pauses if playing and moves the playhead (clamped to the recording); a time that is not finite is ignored.
    void scrub(double to);
    // Plays the cut result from output time `from` and stops at `to`; times that are not finite are ignored.
    void previewRange(double fromOutput, double toOutput);

    // What the stage sees at a source time: an angle with a player, else the take's movie.
    Seen seen(double at) const;

    // Takes a changed take over, doing only what the difference from the last one asks for (TakePlayerApply.cpp).
    void apply(const RodeDid::Take& take);
    // A new drawn pointer path from the current base.
    void smooth(double smoothing);
    // A new zoom camera over the current follow path and cut breaks.
    void zoom(const RodeDid::ZoomStyle& style);
    // The text naming everything a take's bed is made of; empty when the take plays from its movie.
    static std::string bedKey(const RodeDid::Take& take);

    // Called on the GUI thread; the pictures are made on the pool. The picture seen at the playhead, at full
    // size: exact, else the nearest the file has.
    AsyncKit::Task<Image> still();
    // The movie's picture at a time (limited to the recording) within 640 × 640.
    AsyncKit::Task<Image> picture(double at);
    // The hand-over to a successor after `length` seconds were put in at source time `at`: `picture` is its
    // bridge, `standing` shows the put-in recording in its filmstrip. Changes nothing here.
    Legacy legacy(double length, double at, Image picture, Image standing) const;
    // Waits (about 2.4 s at most) until the movie can be shown, then seeks it exactly to the playhead.
    AsyncKit::Task<void> ready();
    // The main player's picture is on screen: the bridge picture goes 0.08 s later.
    void shown();

    // Installs a bed and its reel player as applying a change does: the bed key wanted and the one made, and
    // the task putting it together (if any). For tests that stand a bed in without building one.
    void installBed(std::optional<TakeBed> bed, std::string wanted, std::string made,
                    AsyncKit::TaskHandle<void> puttingTogether = {});

signals:
    void webcamChanged();
    void webcamSpansChanged();
    void anglePlayersChanged();
    void angleStripsChanged();
    void reelPlayerChanged();
    void showsReelChanged(bool showsReel);
    void pathChanged();
    void cameraChanged();
    void timeChanged(double time);
    void playingChanged(bool playing);
    void keptChanged();
    void reelChanged();
    void waveformsChanged();
    void clipWaveformsChanged();
    void filmstripChanged();
    void bridgeChanged();
    void holdsChanged();

private:
    struct Key {};

public:
    TakePlayer(Key, const RodeDid::Take& take, Engine engine);

private:
    void build(std::optional<Legacy> after);

    // Setters of the observable properties.
    void setTime(double time);
    void setPlaying(bool playing);
    void setShowsReel(bool shows);
    void setBridge(Image bridge);
    void setFilmstrip(std::vector<Still> filmstrip);
    void setAngleStrips(std::map<std::string, std::vector<Still>> strips);
    void setWaveforms(std::map<RodeDid::SoundKind, std::vector<float>> waveforms);
    void setClipWaveforms(std::map<FoundationKit::Uuid, std::vector<float>> waveforms);
    void setReelPlayer(std::shared_ptr<EnginePlayer> player);
    void sendStanding();
    void sendPictures();
    Pictures picturesNow() const;

    void observe(const std::shared_ptr<EnginePlayer>& player);
    void tick(const std::shared_ptr<EnginePlayer>& player);
    void itemEnded(const std::shared_ptr<EnginePlayer>& player);
    bool cameraIsOn() const;
    double cameraTarget(double time) const;

    // Where the main player stands to show the playhead's picture at source time `at`.
    double pictureTime(double at) const;
    void requestScrubSeek(double to);
    void performScrubSeek(double to, bool exact);
    void startPlayTask();
    void follow();

    // Filled in by the Parts on angles, held pictures, changes, pictures and sound.
    void edit(const RodeDid::Take& take);
    void reangle(const RodeDid::Take& take);
    void rewebcam(const RodeDid::Take& take);
    void setLevels();
    void repath(const RodeDid::Take& take);
    void putTogether(const RodeDid::Take& take, const std::string& key, bool waits);
    void installPutTogether(TakeBed bed, const std::string& key);
    void dropReel();
    void forget(const std::shared_ptr<EnginePlayer>& player);
    void hold();
    void draw(const RodeDid::Mix::Clip& clip, const std::filesystem::path& file);
    void look(const std::filesystem::path& file, double offset);
    void listen(const std::filesystem::path& file);
    void picture(const std::filesystem::path& file, bool aside);
    void picture(const std::string& angle, const std::filesystem::path& at, double lasting);
    // The maker of still generators, to be carried off the GUI thread.
    decltype(Engine::makeGenerator) generators() const;
    void followAngles();
    void placeAngles(bool onlyVisible, bool exact);
    void angleCaughtUp(const std::string& file);

    Engine engine_;
    std::shared_ptr<EnginePlayer> player_;
    std::shared_ptr<EnginePlayer> webcam_;
    std::vector<Range> webcamSpans_;
    double webcamOffset_ = 0;
    AsyncKit::TaskHandle<void> webcamTask_;
    bool catchingUp_ = false;
    std::map<std::string, std::shared_ptr<EnginePlayer>> anglePlayers_;
    std::map<std::string, std::vector<Still>> angleStrips_;
    std::set<std::string> anglesCatchingUp_;
    std::shared_ptr<EnginePlayer> reelPlayer_;
    bool showsReel_ = false;
    RodeDid::CursorTrack track_;
    std::shared_ptr<CursorImages> images_;
    double duration_ = 0;
    // Shared with the stage and the camera: a long take's paths are megabytes, copied per edit otherwise.
    std::shared_ptr<const RodeDid::CursorPath> path_ = std::make_shared<const RodeDid::CursorPath>();
    RodeDid::Camera camera_;
    double time_ = 0;
    bool playing_ = false;
    Range kept_;
    RodeDid::Reel reel_;
    std::map<RodeDid::SoundKind, std::vector<float>> waveforms_;
    std::map<FoundationKit::Uuid, std::vector<float>> clipWaveforms_;
    std::vector<Still> filmstrip_;
    Broadcast<Standing> standingTold_;
    Broadcast<Pictures> picturesTold_;
    Image bridge_;
    // Take the bridge away at the latest time and once the video shows; cancelled as the player closes, so
    // no sleep outlives it.
    AsyncKit::TaskHandle<void> bridgeTask_;
    AsyncKit::TaskHandle<void> bridgeShownTask_;
    std::map<FoundationKit::Uuid, Hold> holds_;
    std::set<FoundationKit::Uuid> holding_;
    RodeDid::Take latest_;
    RodeDid::Take applied_;
    std::vector<std::shared_ptr<EnginePlayer>> observed_;
    bool closed_ = false;
    std::vector<MediaReader::SoundTrack> soundTracks_;
    std::vector<RodeDid::SoundKind> soundKinds_;
    RodeDid::Mix levels_;
    std::optional<TakeBed> bed_;
    std::string wanted_;
    std::string made_;
    AsyncKit::TaskHandle<void> puttingTogether_;
    bool rolling_ = false;
    std::set<FoundationKit::Uuid> drawnClips_;
    RodeDid::CursorPath::Base cursorBase_;
    std::shared_ptr<const RodeDid::CursorPath> followPath_;
    std::vector<double> activeCutBreaks_;
    // The cut breaks of the paths being built on the pool, the task building them, and what it reads.
    std::optional<std::vector<double>> pathBreaks_;
    AsyncKit::TaskHandle<void> pathsTask_;
    std::shared_ptr<const RodeDid::CursorTrack> pathsTrack_;
    double smoothing_ = 0;
    RodeDid::ZoomStyle zooming_;
    bool isScrubbingSeekInFlight_ = false;
    std::optional<double> pendingScrubTime_;
    AsyncKit::TaskHandle<void> exactScrubTask_;
    std::optional<double> stopPreviewAt_;
};

} // namespace MediaKit

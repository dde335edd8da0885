#pragma once

#include "EditorFeature/Data/LocalDataSource/MediaLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/PicturesLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/PointerTracksLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/RememberedLooksLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/SoundFilesLocalDataSourcing.h"
#include "EditorFeature/Data/Model/PointerTrackDataModel.h"
#include "EditorFeature/Data/Repository/EditReaders.h"
#include "EditorFeature/Data/Repository/EditsComputing.h"
#include "EditorFeature/Domain/Model/CameraValues.h"
#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Clock.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/Take.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace EditorFeature {

// The editor's one edit engine. It keeps no take of its own: the keeper holds the current take of every
// recording; the engine computes a change on it, hands the keeper the new take, and keeps the takes before
// and after for undo and redo, in memory for the life of the process.
//
// One undo step is one gesture (every change carrying the same gesture), or a run of gesture-less changes of
// one kind on one recording, each within `window` of the one before. A change that leaves the take as it was
// records nothing. A refused change leaves the take, the history and the remembered looks untouched.
//
// Screens read from it too: the edited recording with its undo and redo availability, angle candidates,
// stills, the work under way and notices. No reader ever waits on a file: pointer files are summarised once
// each in the background, stills made once per video, both kept for the life of the process (a changed video
// or pointer file gets a new name, so nothing kept goes stale).
//
// GUI thread only, held in a shared_ptr (its expiry task and its feeding tasks hold it weakly).
class EditsRepository : public EditsComputing, public std::enable_shared_from_this<EditsRepository> {
public:
    using Compute = std::function<Computed(const RecordingChange&, const RodeDid::Take&,
                                           const std::optional<PointerTrackDataModel>&)>;
    using History = std::deque<RodeDid::Take>;

    // The undo step still open for joining.
    struct OpenStep {
        FoundationKit::Uuid recording;
        EditKind kind = EditKind::zoom;
        // None for changes made one at a time.
        std::optional<FoundationKit::Uuid> gesture;

        bool operator==(const OpenStep&) const = default;
    };

    // How long a gesture-less step waits for the next change of its kind, in seconds.
    static constexpr double window = 0.7;
    // Undo steps kept per recording; the two arrays of one recording never hold more together.
    static constexpr std::size_t most = 200;

    // `compute` is the change computation; tests may put another in its place.
    static std::shared_ptr<EditsRepository> make(std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                                                 std::shared_ptr<MediaLocalDataSourcing> media,
                                                 std::shared_ptr<RememberedLooksLocalDataSourcing> remembered,
                                                 std::shared_ptr<PointerTracksLocalDataSourcing> tracks,
                                                 std::shared_ptr<PicturesLocalDataSourcing> pictures,
                                                 std::shared_ptr<SoundFilesLocalDataSourcing> soundFiles,
                                                 std::shared_ptr<AsyncKit::Clock> clock,
                                                 std::function<FoundationKit::Uuid()> uuid = &FoundationKit::Uuid::random,
                                                 Compute compute = &EditsComputing::compute);

    EditsRepository(const EditsRepository&) = delete;
    EditsRepository& operator=(const EditsRepository&) = delete;

    ChangeOutcome apply(const RecordingChange& change, const FoundationKit::Uuid& recording, const EditStep& step);
    // False, changing nothing, while a recording is being put into another or with nothing to go to.
    bool undo(const FoundationKit::Uuid& recording);
    bool redo(const FoundationKit::Uuid& recording);
    // Not an undo step: restoring an older take keeps the name the recording has now.
    void rename(const FoundationKit::Uuid& recording, const std::string& name);
    // A failure becomes a notice.
    void trash(const FoundationKit::Uuid& recording);

    // Records `old` (the take before a change) as an undo step, or joins the open step.
    void remember(RodeDid::Take old, EditKind kind, bool alone, const EditStep& step);
    void close();

    const EditWork& busy() const { return busy_; }
    // Tells the work readers when the value differs from the one held.
    void setBusy(EditWork work);

    // Puts the whole guest into the host at `at` seconds as one undo step. Refused while another put-in runs or
    // an angle of the host is being added or lined up. The host comes out whole whatever happens.
    AsyncKit::Task<PutInOutcome> putIn(Guest guest, FoundationKit::Uuid host, double at);
    // Copies the guest's video into the host's folder as a new first angle, lined up by sound or placed at
    // `at`, as one undo step. Refused while other angle work or a put-in runs.
    AsyncKit::Task<AngleOutcome> addAngle(Guest guest, FoundationKit::Uuid host, std::optional<double> at,
                                          bool showImmediately);
    // Lines the host's angle in that file up again by sound; a failure becomes a notice.
    AsyncKit::Task<void> lineUp(std::string file, FoundationKit::Uuid host);

    // Adding media files (EditsRepositoryAdding.cpp). Each copies its files into the recording's folder and
    // records one undo step. Copies run on the pool and never replace a file; files copied before a later step
    // fails stay. A clip recorded in the editor is never dropped without a word: the three wait for a put-in
    // into the recording to end before they read it for the last time (the joined take would otherwise wipe
    // what they stored), and the angle attach waits for other angle work instead of refusing. A wait ended by
    // cancellation answers as for a recording that is gone.
    //
    // A sound file as a new clip of its own lane, starting at `at` (at 0 when `at` is within the recording's
    // last half second, past its end or not above 0). Unreadable, soundless or too short: told, nothing copied.
    AsyncKit::Task<ChangeOutcome> addSound(std::filesystem::path file, FoundationKit::Uuid recording, double at);
    // The clip as the recording's camera, switched on in the look it had (or the default), its voice as a
    // "Camera Voice" clip. False when the recording is gone or the movie could not be copied (told).
    AsyncKit::Task<bool> attachRecordedWebcam(RecordedCameraClip clip, FoundationKit::Uuid recording);
    // The clip as a new first angle shown wherever it reaches, not lined up by sound, its voice as a clip.
    AsyncKit::Task<AngleOutcome> attachRecordedAngle(RecordedCameraClip clip, std::string name,
                                                     FoundationKit::Uuid recording);

    // The recording as the editor shows it, with its undo and redo availability: the value now, ready before
    // the call returns, then each time it differs (none once the keeper no longer holds the recording). A slow
    // reader finds only the newest; an equal value is never sent twice in a row.
    AsyncKit::AsyncStream<std::optional<EditedRecording>> recording(const FoundationKit::Uuid& id);
    // The other recordings of the library as angles of the open one: the list now, then each time it differs.
    AsyncKit::AsyncStream<std::vector<AngleCandidate>> candidates(const FoundationKit::Uuid& open);
    // A still of the recording's video, made once per video file and shared by every caller (none included).
    AsyncKit::Task<std::optional<Picture>> picture(FoundationKit::Uuid id);

    // The cached summary of the take's pointer file, never read here.
    std::optional<PointerTrackDataModel> summary(const RodeDid::Take& take) const;

    // The work under way: the current value first, then each change; a slow reader finds only the newest.
    AsyncKit::AsyncStream<EditWork> work() const;
    // Every notice sent after the call.
    AsyncKit::AsyncStream<EditNotice> notices() const;
    void tell(const EditNotice& notice) const { noticeReaders.send(notice); }

    // Oldest first; empty for a recording without history.
    const History& before(const FoundationKit::Uuid& recording) const;
    const History& after(const FoundationKit::Uuid& recording) const;
    const std::optional<OpenStep>& openStep() const { return openStep_; }
    std::int64_t expiryNumber() const { return expiryNumber_; }

    const std::shared_ptr<RecordingsLocalDataSourcing> recordings;
    const std::shared_ptr<MediaLocalDataSourcing> media;
    const std::shared_ptr<RememberedLooksLocalDataSourcing> remembered;
    const std::shared_ptr<PointerTracksLocalDataSourcing> tracks;
    const std::shared_ptr<PicturesLocalDataSourcing> pictures;
    const std::shared_ptr<SoundFilesLocalDataSourcing> soundFiles;
    const std::shared_ptr<AsyncKit::Clock> clock;
    const std::function<FoundationKit::Uuid()> uuid;
    const Compute computing;
    const EditReaders<EditWork> workReaders;
    const EditReaders<EditNotice> noticeReaders;

protected:
    EditsRepository(std::shared_ptr<RecordingsLocalDataSourcing> recordings, std::shared_ptr<MediaLocalDataSourcing> media,
                    std::shared_ptr<RememberedLooksLocalDataSourcing> remembered,
                    std::shared_ptr<PointerTracksLocalDataSourcing> tracks, std::shared_ptr<PicturesLocalDataSourcing> pictures,
                    std::shared_ptr<SoundFilesLocalDataSourcing> soundFiles, std::shared_ptr<AsyncKit::Clock> clock,
                    std::function<FoundationKit::Uuid()> uuid, Compute compute);

private:
    enum class Making { puttingIn, angling };

    // One reader of recording(): what it was last shown and sent.
    struct RecordingReader {
        AsyncKit::AsyncStream<std::optional<EditedRecording>>::Continuation continuation;
        // The take last shown; none before the first, or while the recording is gone.
        std::optional<RodeDid::Take> latest;
        // Outer none: nothing sent yet (the first show always sends); inner none: the recording was gone.
        std::optional<std::optional<EditedRecording>> sent;
    };

    void show(std::optional<RodeDid::Take> take, std::uint64_t reader);
    // Shows the keeper's take again to the readers of the recording, after its history moved without the take.
    void showAgain(const FoundationKit::Uuid& recording);
    // The keeper's take, without a copy; valid until the keeper next changes.
    const RodeDid::Take* listed(const FoundationKit::Uuid& recording) const;
    // Starts reading the take's pointer file unless it is read or being read.
    void readPointer(const RodeDid::Take& take);
    void summarised(const std::filesystem::path& file, std::optional<PointerTrackDataModel> summary);
    // Starts looking, once per screen video, for samples its index names but the file no longer holds.
    void checkScreen(const RodeDid::Take& take);
    // Says each other media file of the take (camera, angles, sound clips) that reads shorter than needed.
    void checkMedia(const RodeDid::Take& take);
    // The recording's screen video can be read only up to `cut`: the recording is made that long, and told.
    void screenCut(const FoundationKit::Uuid& recording, double cut);

    AsyncKit::Task<std::optional<RodeDid::Take>> make(std::filesystem::path file, Making making);
    void importProgress(double fraction, Making making);
    void splicing(double fraction, const FoundationKit::Uuid& host);
    std::string whyNotPutIn(const FoundationKit::Uuid& host) const;
    std::string whyNoAngle() const;
    AsyncKit::Task<AngleOutcome> angle(RodeDid::Take guest, FoundationKit::Uuid host, std::optional<double> at,
                                       bool showImmediately);
    // A progress function for work off the GUI thread: each report is posted back, holding this weakly.
    std::function<void(double)> reporting(std::function<void(EditsRepository&, double)> report);
    // The text of a failure for a notice: a system error's own message, else what() of the error.
    static std::string reasonOf(const std::exception& error);
    // The name of a movie copied into a take's folder: the prefix, 8 characters of the identifier in lower case,
    // ".mov".
    static std::string movieName(const std::string& prefix, const FoundationKit::Uuid& id);

    // Copies the voice into the take's "audio" folder; its file name and seconds, or none (a failed copy told).
    AsyncKit::Task<std::optional<std::pair<std::string, double>>>
    copyVoiceover(std::optional<std::filesystem::path> voice, std::optional<double> durationHint, RodeDid::Take into);
    // Copies a movie with the media source on the pool.
    AsyncKit::Task<void> copyMovie(std::filesystem::path from, std::filesystem::path to);
    // Waits while `busy` holds, reading the work readers; false when the wait was cancelled.
    AsyncKit::Task<bool> waitWhile(std::function<bool(const EditWork&)> busy);
    // Waits for a put-in into the recording to end.
    AsyncKit::Task<bool> putInEnded(FoundationKit::Uuid recording);

    bool step(const FoundationKit::Uuid& recording, std::map<FoundationKit::Uuid, History>& from,
              std::map<FoundationKit::Uuid, History>& keeping);
    static bool joins(const OpenStep& open, const FoundationKit::Uuid& recording, EditKind kind,
                      const std::optional<FoundationKit::Uuid>& gesture);
    void hold(OpenStep step);
    void rememberLook(EditKind kind, const RodeDid::Take& take) const;

    std::map<FoundationKit::Uuid, History> before_;
    std::map<FoundationKit::Uuid, History> after_;
    std::optional<OpenStep> openStep_;
    AsyncKit::TaskHandle<void> expiry_;
    std::int64_t expiryNumber_ = 0;
    // Keyed by pointer file; never emptied.
    std::map<std::filesystem::path, PointerTrackDataModel> summaries_;
    std::set<std::filesystem::path> reading_;
    // Screen videos looked at for missing samples; never emptied.
    std::set<std::filesystem::path> screensChecked_;
    std::set<std::filesystem::path> mediaChecked_;
    // Keyed by a number of the reader's own, counting up.
    std::map<std::uint64_t, RecordingReader> recordingReaders_;
    std::uint64_t lastReader_ = 0;
    // One still task per video file; never emptied.
    std::map<std::filesystem::path, AsyncKit::TaskHandle<std::optional<Picture>>> pictureTasks_;
    EditWork busy_ = EditWork::idle();
};

} // namespace EditorFeature

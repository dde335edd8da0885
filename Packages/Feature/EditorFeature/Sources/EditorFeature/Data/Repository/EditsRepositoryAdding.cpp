// The edit engine's adding of media files: sounds the user picks, and camera clips recorded in the editor.
#include "EditorFeature/Data/Repository/EditsRepository.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace EditorFeature {

namespace fs = std::filesystem;
using FoundationKit::Uuid;

namespace {

// A sound is named by a fresh identifier and keeps its extension as written.
std::string soundName(const Uuid& id, const fs::path& file)
{
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    return id.toString() + "." + (extension.empty() ? std::string("m4a") : extension);
}

// Where a camera clip starts in a recording: its offset, within the recording's first duration − 0.1 s.
double placed(double offset, double duration)
{
    if (!std::isfinite(offset)) offset = 0;
    return std::min(std::max(duration - 0.1, 0.0), std::max(offset, 0.0));
}

// A whole file at full volume, on a lane of its own.
RodeDid::Mix::Clip soundClip(const Uuid& id, std::string file, std::string name, double start, double duration)
{
    RodeDid::Mix::Clip clip;
    clip.id = id;
    clip.file = std::move(file);
    clip.name = std::move(name);
    clip.start = start;
    clip.duration = duration;
    return clip;
}

void append(RodeDid::Take& take, RodeDid::Mix::Clip clip)
{
    RodeDid::Mix mix = take.levels();
    mix.clips.push_back(std::move(clip));
    take.mix = std::move(mix);
}

bool isFull(const RodeDid::Take& take)
{
    return take.angleList().size() >= std::size_t(RodeDid::Angle::most);
}

const char* const cameraVoice = "Camera Voice";

} // namespace

std::string EditsRepository::movieName(const std::string& prefix, const Uuid& id)
{
    std::string eight = id.toString().substr(0, 8);
    std::transform(eight.begin(), eight.end(), eight.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return prefix + eight + ".mov";
}

AsyncKit::Task<bool> EditsRepository::waitWhile(std::function<bool(const EditWork&)> busy)
{
    auto self = shared_from_this();
    if (!busy(self->busy_)) co_return true;
    AsyncKit::AsyncStream<EditWork> news = self->work();
    // The stream only wakes the wait; the work is read where it is kept, so work begun meanwhile counts too.
    while (busy(self->busy_)) {
        if (!co_await news.next()) co_return false;
    }
    co_return true;
}

AsyncKit::Task<bool> EditsRepository::putInEnded(Uuid recording)
{
    auto self = shared_from_this();
    const std::function<bool(const EditWork&)> puttingIn = [recording](const EditWork& work) {
        return work.puttingIn && work.puttingIn->host == recording;
    };
    co_return co_await self->waitWhile(puttingIn);
}

AsyncKit::Task<void> EditsRepository::copyMovie(fs::path from, fs::path to)
{
    // A camera movie runs to hundreds of megabytes: never copied on the GUI thread.
    auto copy = [media = media, from = std::move(from), to = std::move(to)]() -> AsyncKit::Task<void> {
        media->copyFile(from, to);
        co_return;
    };
    auto copying = AsyncKit::spawn(AsyncKit::poolExecutor(), std::move(copy));
    co_await copying;
}

AsyncKit::Task<ChangeOutcome> EditsRepository::addSound(fs::path file, Uuid recording, double at)
{
    auto self = shared_from_this();
    const std::optional<RodeDid::Take> take = self->recordings->take(recording);
    if (!take) co_return ChangeOutcome::refused(ChangeRefusal::nothingThere);
    const std::string shown = file.filename().string();
    const std::optional<SoundFileDataModel> facts = co_await self->soundFiles->read(file);
    if (!facts || !facts->hasSound || !(facts->duration > 0.05)) {
        self->tell(EditNotice{EditNotice::NotASound{shown}});
        co_return ChangeOutcome::refused(ChangeRefusal::told);
    }

    const std::string name = soundName(self->uuid(), file);
    std::optional<std::string> failure;
    try {
        co_await self->soundFiles->copy(file, take->soundsURL(), name);
    } catch (const std::exception& error) {
        failure = reasonOf(error);
    }
    if (failure) {
        self->tell(EditNotice{EditNotice::SoundNotAdded{shown, *failure}});
        co_return ChangeOutcome::refused(ChangeRefusal::told);
    }

    if (!co_await self->putInEnded(recording)) co_return ChangeOutcome::refused(ChangeRefusal::told);
    std::optional<RodeDid::Take> now = self->recordings->take(recording);
    if (!now) co_return ChangeOutcome::refused(ChangeRefusal::told);
    // A sound added in the last half second, or past the end, starts at the beginning.
    const double start = at > 0 && at < now->duration - 0.5 ? at : 0;
    const Uuid id = self->uuid();
    RodeDid::Take next = *now;
    append(next, soundClip(id, name, file.stem().string(), start, facts->duration));
    self->remember(std::move(*now), EditKind::sound, false, EditStep::single());
    self->recordings->change(recording, std::move(next));
    const Placed clip{Placed::Clip{id}};
    co_return ChangeOutcome::done(clip);
}

AsyncKit::Task<std::optional<std::pair<std::string, double>>>
EditsRepository::copyVoiceover(std::optional<fs::path> voice, std::optional<double> durationHint, RodeDid::Take into)
{
    auto self = shared_from_this();
    if (!voice) co_return std::nullopt;
    const std::optional<SoundFileDataModel> facts = co_await self->soundFiles->read(*voice);
    // Whether the file has a sound track is not asked: the recorder made it of the microphone alone.
    const double duration = durationHint ? *durationHint : facts ? facts->duration : 0;
    // A recorded voice is never left out without a word.
    if (!(duration > 0.05)) {
        self->tell(EditNotice{EditNotice::VoiceLeftOut{voice->string()}});
        co_return std::nullopt;
    }

    const std::string name = soundName(self->uuid(), *voice);
    std::optional<std::string> failure;
    try {
        co_await self->soundFiles->copy(*voice, into.soundsURL(), name);
    } catch (const std::exception& error) {
        failure = reasonOf(error);
    }
    if (failure) {
        self->tell(EditNotice{EditNotice::SoundNotAdded{voice->filename().string(), *failure}});
        co_return std::nullopt;
    }
    co_return std::pair{name, duration};
}

AsyncKit::Task<bool> EditsRepository::attachRecordedWebcam(RecordedCameraClip clip, Uuid recording)
{
    auto self = shared_from_this();
    const std::optional<RodeDid::Take> take = self->recordings->take(recording);
    // The recorded movie stays where it was written, and the person hears where.
    const EditNotice goneNotice{EditNotice::CameraNotAttached{clip.videoURL.string(), std::nullopt}};
    if (!take) {
        self->tell(goneNotice);
        co_return false;
    }
    // Held to the end on every path: the folder gains files the keeper must not read half-written.
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold = self->recordings->hold();
    self->recordings->saveNow();

    const std::string movie = movieName("camera-", self->uuid());
    std::optional<std::string> failure;
    try {
        co_await self->copyMovie(clip.videoURL, take->folder / movie);
    } catch (const std::exception& error) {
        failure = reasonOf(error);
    }
    if (failure) {
        self->tell(EditNotice{EditNotice::CameraNotSaved{*failure}});
        co_return false;
    }
    const auto voice = co_await self->copyVoiceover(clip.voiceoverURL, clip.voiceoverDuration, *take);

    if (!co_await self->putInEnded(recording)) co_return false;
    std::optional<RodeDid::Take> now = self->recordings->take(recording);
    if (!now) {
        self->tell(goneNotice);
        co_return false;
    }
    const double start = placed(clip.offset, now->duration);
    RodeDid::Take next = *now;
    // An earlier camera is replaced; its file stays for undo.
    next.webcam = RodeDid::Webcam{movie, start};
    RodeDid::WebcamLook look = now->facing();
    look.isOn = true;
    next.webcamLook = look;
    if (voice) append(next, soundClip(self->uuid(), voice->first, cameraVoice, start, voice->second));
    self->remember(std::move(*now), EditKind::camera, true, EditStep::single());
    self->recordings->change(recording, std::move(next));
    self->remembered->rememberWebcamLook(look);
    self->recordings->save(recording);
    co_return true;
}

AsyncKit::Task<AngleOutcome> EditsRepository::attachRecordedAngle(RecordedCameraClip clip, std::string name,
                                                                  Uuid recording)
{
    auto self = shared_from_this();
    // Refusing here would lose a recorded moment: the capture screen deletes a clip nobody took.
    const std::function<bool(const EditWork&)> angleWork = [](const EditWork& work) {
        return work.angling.has_value() || work.puttingIn.has_value();
    };
    if (!co_await self->waitWhile(angleWork)) co_return AngleOutcome::notAdded;
    const std::optional<RodeDid::Take> take = self->recordings->take(recording);
    const EditNotice goneNotice{EditNotice::CameraNotAttached{clip.videoURL.string(), name}};
    if (!take) {
        self->tell(goneNotice);
        co_return AngleOutcome::notAdded;
    }
    if (isFull(*take)) {
        self->tell(EditNotice{EditNotice::AnglesFull{name}});
        co_return AngleOutcome::notAdded;
    }
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold = self->recordings->hold();
    self->recordings->saveNow();

    const std::string movie = movieName("angle-", self->uuid());
    std::optional<std::string> failure;
    try {
        co_await self->copyMovie(clip.videoURL, take->folder / movie);
    } catch (const std::exception& error) {
        failure = reasonOf(error);
    }
    if (failure) {
        self->tell(EditNotice{EditNotice::AngleNotCopied{name, *failure}});
        co_return AngleOutcome::notAdded;
    }
    const auto voice = co_await self->copyVoiceover(clip.voiceoverURL, clip.voiceoverDuration, *take);

    if (!co_await self->putInEnded(recording)) co_return AngleOutcome::notAdded;
    std::optional<RodeDid::Take> now = self->recordings->take(recording);
    if (!now) {
        self->tell(goneNotice);
        co_return AngleOutcome::notAdded;
    }
    // Filled while the movie was copied: the copy stays in the folder.
    if (isFull(*now)) {
        self->tell(EditNotice{EditNotice::AnglesFull{name}});
        co_return AngleOutcome::notAdded;
    }
    const double start = placed(clip.offset, now->duration);
    RodeDid::Angle added(movie, name, std::max(clip.duration, 0.1), clip.pixelWidth, clip.pixelHeight, start, false,
                         false, std::nullopt);
    added.activateReach(now->duration);
    RodeDid::Take next = *now;
    std::vector<RodeDid::Angle> angles = now->angleList();
    angles.insert(angles.begin(), std::move(added));
    next.angles = std::move(angles);
    if (voice) append(next, soundClip(self->uuid(), voice->first, cameraVoice, start, voice->second));
    self->remember(std::move(*now), EditKind::angle, true, EditStep::single());
    self->recordings->change(recording, std::move(next));
    self->recordings->save(recording);
    // Not lined up by sound: the clip was recorded against this recording's own clock.
    co_return AngleOutcome::linedUp;
}

} // namespace EditorFeature

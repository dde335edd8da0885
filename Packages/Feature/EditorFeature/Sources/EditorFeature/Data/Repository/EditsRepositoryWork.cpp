// The edit engine's long work: putting one recording into another, adding angles and lining them up.
#include "EditorFeature/Data/Repository/EditsRepository.h"

#include <AsyncKit/CancellationError.h>

#include <AsyncKit/Executor.h>
#include <FoundationKit/Log.h>
#include <FoundationKit/NumberText.h>
#include <MediaKit/Importer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace EditorFeature {

namespace fs = std::filesystem;
using FoundationKit::Uuid;

namespace {

const QLoggingCategory& drag()
{
    return FoundationKit::logCategory("drag");
}

// The text is read as UTF-8. The callers add `noquote()`, since QDebug would otherwise put a
// QString in quotes and escape it.
QString editsRepositoryWorkText(const std::string& value)
{
    return QString::fromStdString(value);
}

// How a recording is named in log lines.
std::string shortId(const Uuid& id)
{
    return id.toString().substr(0, 8);
}

// Progress is kept in steps of 0.01, so 0.1234 and 0.1249 both become 0.12. Callers compare the
// result with `==`, which works because the stored value went through this same rounding; without
// it the work would be announced again for each tiny step.
double hundredths(double fraction)
{
    return std::round(fraction * 100) / 100;
}

// Runs `end` when the work leaves its scope by any path, a throw included.
class AtEnd {
public:
    // Declare it after whatever `end` refers to: locals are destroyed in reverse order, so those
    // objects still live when `end` runs. `end` is called from a destructor, so it must not throw.
    explicit AtEnd(std::function<void()> end) : end_(std::move(end)) {}
    ~AtEnd() { end_(); }
    // A copy would run `end` a second time.
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;

private:
    std::function<void()> end_;
};

} // namespace

// For a `std::system_error`, filesystem errors included, the message of its code is used alone,
// since `what()` may add paths and call names that do not belong in a notice.
std::string EditsRepository::reasonOf(const std::exception& error)
{
    if (auto* system = dynamic_cast<const std::system_error*>(&error)) return system->code().message();
    return error.what();
}

// Wraps `report` for media work that may call back from another thread: each fraction is posted to
// the main executor, where `busy_` is kept. Only a weak pointer is held, so a pending report does
// not keep the repository alive. A report can arrive after its work has ended, so `splicing` and
// `importProgress` check that the work is still there.
std::function<void(double)> EditsRepository::reporting(std::function<void(EditsRepository&, double)> report)
{
    std::weak_ptr<EditsRepository> weak = weak_from_this();
    return [weak, report = std::move(report)](double fraction) {
        AsyncKit::mainExecutor().post([weak, report, fraction] {
            if (auto self = weak.lock()) report(*self, fraction);
        });
    };
}

// Must be asked before `busy_` changes, as it works out the reason from the present state. The
// tests follow the order of the refusal in `putIn`; the last answer is what remains when neither
// kind of work is in the way.
std::string EditsRepository::whyNotPutIn(const Uuid& host) const
{
    if (busy_.puttingIn) return "another is being put in";
    if (busy_.angling && busy_.angling->host == host) return "an angle of it is being lined up";
    return "one of the two is gone";
}

void EditsRepository::splicing(double fraction, const Uuid& host)
{
    // A report posted late by an earlier put-in must not move the progress of one into another
    // host.
    if (!busy_.puttingIn || busy_.puttingIn->host != host) return;
    const double value = hundredths(fraction);
    if (busy_.puttingIn->progress == value) return;
    EditWork work = busy_;
    work.puttingIn->progress = value;
    setBusy(std::move(work));
}

void EditsRepository::importProgress(double fraction, Making making)
{
    const double value = hundredths(fraction);
    EditWork work = busy_;
    if (making == Making::puttingIn) {
        // Once `importing` is cleared, a late import report is dropped here. Otherwise it could
        // overwrite the progress that `putIn` set back to 0 for the splice.
        if (!work.puttingIn || !work.puttingIn->importing || work.puttingIn->progress == value) return;
        work.puttingIn->progress = value;
    } else {
        if (!work.angling || !work.angling->importing || work.angling->progress == value) return;
        work.angling->progress = value;
    }
    setBusy(std::move(work));
}

// Makes a recording of a media file and adds it to the keeper. Empty means cancelled, which is
// silent, or failed, which has already been told, so callers add no notice of their own.
AsyncKit::Task<std::optional<RodeDid::Take>> EditsRepository::make(fs::path file, Making making)
{
    auto self = shared_from_this();
    auto progress = reporting([making](EditsRepository& edits, double fraction) { edits.importProgress(fraction, making); });
    std::optional<RodeDid::Take> made;
    std::string failure;
    try {
        made = co_await self->media->makeRecording(file, progress);
    } catch (const AsyncKit::CancellationError&) {
        // Stopped by the person: nothing to tell.
        qCInfo(drag()).noquote() << editsRepositoryWorkText("bringing the file in was cancelled");
        co_return std::nullopt;
    } catch (const std::exception& error) {
        failure = reasonOf(error);
    }
    if (!made) {
        self->tell(EditNotice{EditNotice::NotMade{failure}});
        co_return std::nullopt;
    }
    // Added before the caller goes on, so the new recording stays in the keeper even if the put-in
    // or the angle it was made for then fails.
    self->recordings->add(*made, true);
    co_return made;
}

// Joins a recording or a file into `host` at `at` seconds. The host is replaced only once the
// splice has succeeded, so a cancelled or failed splice leaves it as it was. A guest file is first
// made into a recording of its own.
AsyncKit::Task<PutInOutcome> EditsRepository::putIn(Guest guest, Uuid host, double at)
{
    auto self = shared_from_this();
    std::optional<RodeDid::Take> guestTake;
    const auto* fromRecording = std::get_if<Guest::Recording>(&guest.value);
    if (fromRecording) guestTake = self->recordings->take(fromRecording->id);
    // Angle work stands in the way only when it is on this same host. There is no `co_await`
    // between this test and `setBusy` below, so a second call on the same thread cannot slip in
    // between.
    const bool refused = self->busy_.puttingIn || (self->busy_.angling && self->busy_.angling->host == host) ||
                         !self->recordings->take(host) || (fromRecording && !guestTake);
    if (refused) {
        qCInfo(drag()).noquote() << editsRepositoryWorkText("not put in: " + self->whyNotPutIn(host));
        co_return PutInOutcome::notPutIn();
    }

    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold = self->recordings->hold();
    PutInWork work{host, std::nullopt, {}, false, 0};
    if (fromRecording) {
        work.guest = guestTake->id;
        work.name = guestTake->name;
    } else {
        work.name = std::get<Guest::File>(guest.value).file.stem().string();
        work.importing = true;
    }
    // Angle work on another recording may be running, so its half of the work is carried over
    // unchanged.
    self->setBusy(EditWork{work, self->busy_.angling});
    // The work is cleared before the keeper is let go, on every path.
    AtEnd end([self, &hold] {
        self->setBusy(EditWork{std::nullopt, self->busy_.angling});
        hold.reset();
    });

    if (!fromRecording) {
        guestTake = co_await self->make(std::get<Guest::File>(guest.value).file, Making::puttingIn);
        if (!guestTake) co_return PutInOutcome::failed();
        // Three steps, each told when it changes the work.
        for (int field = 0; field < 3 && self->busy_.puttingIn; ++field) {
            // Read afresh on each round, so that a step never writes back an older copy of the
            // work. `importing` is cleared before the progress returns to 0, because the splice
            // counts from the start again.
            EditWork next = self->busy_;
            if (field == 0) next.puttingIn->guest = guestTake->id;
            if (field == 1) next.puttingIn->importing = false;
            if (field == 2) next.puttingIn->progress = 0;
            self->setBusy(std::move(next));
        }
    }

    // The import may have taken long, and the host can have been changed or removed meanwhile. The
    // splice needs the host as it is now.
    const std::optional<RodeDid::Take> hostTake = self->recordings->take(host);
    if (!guestTake || !hostTake) {
        qCInfo(drag()).noquote() << editsRepositoryWorkText("not put in: one of the two is gone");
        co_return PutInOutcome::notPutIn();
    }
    qCInfo(drag()).noquote() << editsRepositoryWorkText("putting " + shortId(guestTake->id) + " into " + shortId(host) + " at " +
                                     FoundationKit::fixedText(at, 6) + " s");
    self->recordings->saveNow();

    auto progress = reporting([host](EditsRepository& edits, double fraction) { edits.splicing(fraction, host); });
    std::optional<RodeDid::Take> joined;
    std::string failure;
    try {
        // The joined take is built from `hostTake` as read above. Changes made to the host during
        // this wait are not in it, which is why added sounds and camera clips first wait in
        // `putInEnded`.
        joined = co_await self->media->splice(*guestTake, *hostTake, at, progress);
    } catch (const AsyncKit::CancellationError&) {
        // The splice leaves no file of its own behind, and the recording was not changed.
        qCInfo(drag()).noquote() << editsRepositoryWorkText("put-in cancelled: the recording stays as it was");
        co_return PutInOutcome::notPutIn();
    } catch (const std::exception& error) {
        failure = reasonOf(error);
    }
    if (!joined) {
        qCCritical(drag()).noquote() << editsRepositoryWorkText("could not be put in: " + failure);
        self->tell(EditNotice{EditNotice::NotPutIn{guestTake->name, failure}});
        co_return PutInOutcome::failed();
    }

    // Read again so that undo returns to the host as it was just before the replacement, not as it
    // was when the splice began.
    std::optional<RodeDid::Take> current = self->recordings->take(host);
    if (!current) co_return PutInOutcome::notPutIn();
    // The movies it replaces are then mostly in the joined ones: kept for undo as stretches of those.
    self->media->keepReplaced(*current, *joined);
    self->remember(std::move(*current), EditKind::putIn, true, EditStep::single());
    // Read before `joined` is moved from; the log line and the outcome still need it.
    const double joinedDuration = joined->duration;
    self->recordings->restore(host, std::move(*joined));
    self->recordings->save(host);
    qCInfo(drag()).noquote() << editsRepositoryWorkText("put in: now " + FoundationKit::fixedText(joinedDuration, 6) + " s long");
    // The outcome is the stretch the guest now fills. A host of 60 s that became 72.5 s with the
    // guest put in at 10 gives 10 to 22.5.
    co_return PutInOutcome::joined(at, at + joinedDuration - hostTake->duration);
}

std::string EditsRepository::whyNoAngle() const
{
    if (busy_.angling) return "another is being lined up";
    if (busy_.puttingIn) return "a recording is being put in";
    return "one of the two is gone, or it has all its angles";
}

// Checks and announces the work, makes a recording of a guest file if need be, and leaves the
// copying and matching to `angle`. Unlike `putIn`, it refuses while any recording is being put in,
// whichever the host.
AsyncKit::Task<AngleOutcome> EditsRepository::addAngle(Guest guest, Uuid host, std::optional<double> at,
                                                       bool showImmediately)
{
    auto self = shared_from_this();
    std::optional<RodeDid::Take> guestTake;
    const auto* fromRecording = std::get_if<Guest::Recording>(&guest.value);
    if (fromRecording) guestTake = self->recordings->take(fromRecording->id);
    const std::optional<RodeDid::Take> hostTake = self->recordings->take(host);
    const bool refused = self->busy_.angling || self->busy_.puttingIn || !hostTake ||
                         hostTake->angleList().size() > std::size_t(RodeDid::Angle::most - 1) ||
                         (fromRecording && !guestTake);
    if (refused) {
        qCInfo(drag()).noquote() << editsRepositoryWorkText("not made an angle: " + self->whyNoAngle());
        co_return AngleOutcome::notAdded;
    }
    if (!fromRecording) {
        const fs::path& file = std::get<Guest::File>(guest.value).file;
        // Tested before the work is announced, so a sound or a picture is turned away without the
        // editor showing any progress.
        if (MediaKit::Importer::kind(file) != MediaKit::Importer::Kind::video) {
            self->tell(EditNotice{EditNotice::NotAVideo{file.filename().string()}});
            co_return AngleOutcome::notAdded;
        }
    }

    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold = self->recordings->hold();
    if (fromRecording) {
        qCInfo(drag()).noquote() << editsRepositoryWorkText("making " + shortId(guestTake->id) + " an angle of " + shortId(host));
    }
    AngleWork work{host, {}, false, 0};
    if (fromRecording) {
        work.name = guestTake->name;
    } else {
        work.name = std::get<Guest::File>(guest.value).file.stem().string();
        work.importing = true;
    }
    self->setBusy(EditWork{self->busy_.puttingIn, work});
    AtEnd end([self, &hold] {
        // `putIn` may have begun on another host since, so the other half of the work is read now
        // and not remembered from the start.
        self->setBusy(EditWork{self->busy_.puttingIn, std::nullopt});
        hold.reset();
    });

    if (!fromRecording) {
        guestTake = co_await self->make(std::get<Guest::File>(guest.value).file, Making::angling);
        if (!guestTake) co_return AngleOutcome::notAdded;
        if (self->busy_.angling) {
            EditWork next = self->busy_;
            next.angling->importing = false;
            self->setBusy(std::move(next));
        }
    }
    // Awaited here, not handed on: `end` and `hold` live in this coroutine and must last until the
    // angle is stored.
    co_return co_await self->angle(std::move(*guestTake), host, at, showImmediately);
}

AsyncKit::Task<AngleOutcome> EditsRepository::angle(RodeDid::Take guest, Uuid host, std::optional<double> at, bool showImmediately)
{
    auto self = shared_from_this();
    std::optional<RodeDid::Take> hostTake = self->recordings->take(host);
    if (!hostTake) co_return AngleOutcome::notAdded;
    self->recordings->saveNow();

    const std::string file = movieName("angle-", self->uuid());
    const fs::path copy = hostTake->folder / file;
    try {
        self->media->copyVideo(guest, copy);
    } catch (const std::exception& error) {
        self->tell(EditNotice{EditNotice::AngleNotCopied{guest.name, reasonOf(error)}});
        co_return AngleOutcome::notAdded;
    }
    // Matched against the copy in the host's folder, the same file that the angle will play.
    const std::optional<SoundMatchDataModel> found = co_await self->media->matchSound(copy, hostTake->videoURL());

    // The host may have changed or gone during the matching. The number of angles is tested again
    // too, since a recorded camera clip may have taken the last place.
    hostTake = self->recordings->take(host);
    if (!hostTake) co_return AngleOutcome::notAdded;
    std::vector<RodeDid::Angle> angles = hostTake->angleList();
    if (angles.size() > std::size_t(RodeDid::Angle::most - 1)) {
        qCInfo(drag()).noquote() << editsRepositoryWorkText("not made an angle: the recording has all its angles");
        self->tell(EditNotice{EditNotice::AnglesFull{guest.name}});
        co_return AngleOutcome::notAdded;
    }
    // Used only when no sound match was found. It is held between 0 and 0.1 s before the host's
    // end: in a host of 20 s, a drop at 25 becomes 19.9 and one at −3 becomes 0. Without `at` the
    // angle starts at 0.
    const double drop = at ? std::min(std::max(hostTake->duration - 0.1, 0.0), std::max(*at, 0.0)) : 0;
    RodeDid::Angle added(file, guest.name, guest.duration, guest.source.pixelWidth, guest.source.pixelHeight,
                         found ? found->offset : drop, found.has_value(), false, guest.id);
    if (showImmediately) added.activateReach(hostTake->duration);
    // The sureness is cut, not rounded: 7.9 is logged as 7.
    const std::string description =
        found ? "lined up by sound, sureness " + FoundationKit::fixedText(std::trunc(found->sureness), 0)
              : "its sound could not be matched";
    // Counted before the new angle joins the list, so the first one added is logged as angle 2.
    qCInfo(drag()).noquote() << editsRepositoryWorkText("angle added as angle " + std::to_string(angles.size() + 2) + " of " +
                                     shortId(host) + ": " + description);

    RodeDid::Take next = *hostTake;
    // Last, as the topmost track: the number its drop mark named, and the older angles keep theirs.
    angles.push_back(std::move(added));
    next.angles = std::move(angles);
    self->remember(std::move(*hostTake), EditKind::angle, true, EditStep::single());
    self->recordings->change(host, std::move(next));
    self->recordings->save(host);
    // The angle has been added in both cases; the outcome only says whether its sound placed it.
    co_return found ? AngleOutcome::linedUp : AngleOutcome::notLinedUp;
}

// Matches an angle already in `host` again by its sound, `file` being its name in the host's
// folder. Without a match the angle keeps its place and the person is told.
AsyncKit::Task<void> EditsRepository::lineUp(std::string file, Uuid host)
{
    auto self = shared_from_this();
    if (self->busy_.angling) co_return;
    std::optional<RodeDid::Take> hostTake = self->recordings->take(host);
    if (!hostTake) co_return;
    // Captures `file` by reference, which holds across the waits because the parameter was passed
    // by value and lives in the coroutine's frame.
    auto findAngle = [&file](const RodeDid::Take& take) -> std::optional<RodeDid::Angle> {
        for (const RodeDid::Angle& angle : take.angleList())
            if (angle.file == file) return angle;
        return std::nullopt;
    };
    const std::optional<RodeDid::Angle> angle = findAngle(*hostTake);
    if (!angle) co_return;
    // The splice of a put-in into this host would bring back the take it started from, undoing the line-up
    // without a word.
    if (self->busy_.puttingIn && self->busy_.puttingIn->host == host) {
        qCInfo(drag()).noquote() << editsRepositoryWorkText("not lined up: a recording is being put into it");
        co_return;
    }

    self->setBusy(EditWork{self->busy_.puttingIn, AngleWork{host, angle->name, false, 0}});
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold = self->recordings->hold();
    AtEnd end([self, &hold] {
        self->setBusy(EditWork{self->busy_.puttingIn, std::nullopt});
        hold.reset();
    });

    const std::optional<SoundMatchDataModel> found =
        co_await self->media->matchSound(hostTake->folder / file, hostTake->videoURL());
    hostTake = self->recordings->take(host);
    if (!hostTake) co_return;
    // The angle may have been removed while its sound was being matched; there is then nothing to
    // move.
    if (!findAngle(*hostTake)) co_return;
    if (!found) {
        self->tell(EditNotice{EditNotice::NotLinedUp{angle->name}});
        co_return;
    }
    RodeDid::Take next = *hostTake;
    for (RodeDid::Angle& each : *next.angles) {
        if (each.file != file) continue;
        each.lineUp(found->offset, next.duration);
        each.matched = true;
    }
    // If the angle was already matched at this place, nothing is stored, so undo gains no step
    // that changes nothing.
    if (next == *hostTake) co_return;
    self->remember(std::move(*hostTake), EditKind::angle, true, EditStep::single());
    self->recordings->change(host, std::move(next));
    self->recordings->save(host);
}

} // namespace EditorFeature

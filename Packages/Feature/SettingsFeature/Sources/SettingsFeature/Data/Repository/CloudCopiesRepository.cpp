/*
 * Runs the passes that find brought-in recordings without a copy, copy them and follow the copies
 * afterwards. Each public coroutine takes a strong reference to the keeper, moves to context_ and
 * then changes flags or calls tend(), which starts a pass or marks the running one to go round
 * again. A round in rounds() goes from folder to room, recordings, looks and copying, and
 * publish() sends the standing along the way. Other calls can run in the context at every
 * co_await, so members may have changed after it, and running() is checked again before work goes
 * on.
 */
#include "SettingsFeature/Data/Repository/CloudCopiesRepository.h"

#include "SettingsFeature/Data/LocalDataSource/CloudCopiesPreferenceLocalDataSource.h"
#include "SettingsFeature/Data/LocalDataSource/CloudDriveLocalDataSource.h"
#include "SettingsFeature/Data/LocalDataSource/RecordingsLocalDataSource.h"
#include "SettingsFeature/Data/Mapper/CloudCopyMapper.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <FoundationKit/Date.h>
#include <FoundationKit/FileName.h>
#include <FoundationKit/Log.h>

#include <algorithm>
#include <limits>

namespace SettingsFeature {

using AsyncKit::AsyncStream;
using AsyncKit::Task;
using CloudDriveKit::CopyOutcome;
using CloudDriveKit::Standing;
using FoundationKit::Uuid;
using SettingsFeatureInterface::SettingsRecording;
using SettingsFeatureInterface::SettingsRecordingsChange;

namespace {

const QLoggingCategory& log() { return FoundationKit::logCategory("cloud"); }

// As the time of the last room question it makes the answer infinitely old, so the next
// askRoomIfOld() is sure to ask.
constexpr double distantPast = -std::numeric_limits<double>::infinity();

// A note that is not one plain name would reach outside the folder: it counts as no note.
bool hasNote(const CopyRecording& recording)
{
    return recording.cloudCopy && FoundationKit::isPlainFileName(*recording.cloudCopy);
}

} // namespace

std::shared_ptr<CloudCopiesRepository> CloudCopiesRepository::buildDefault(const SettingsFeatureInterface::SettingsDependencies& dependencies)
{
    const auto drive = dependencies.cloudDrive();
    const auto suite = dependencies.defaultsSuiteName();
    const auto atLaunch = dependencies.copiesSwitchedAtLaunch();
    auto recordings = dependencies.recordings();
    auto noteCloudCopy = dependencies.noteCloudCopy();
    auto changed = dependencies.recordingsChanged();
    Parts parts;
    parts.drive = std::make_shared<CloudDriveLocalDataSource>(drive);
    parts.recordings = std::make_shared<RecordingsLocalDataSource>(std::move(recordings), std::move(noteCloudCopy), std::move(changed));
    parts.preference = std::make_shared<CloudCopiesPreferenceLocalDataSource>(suite);
    parts.makerDrive = std::make_shared<CloudDriveLocalDataSource>(drive);
    parts.switchedAtLaunch = atLaunch;
    parts.clock = std::make_shared<AsyncKit::ContinuousClock>();
    parts.now = [] { return FoundationKit::Date::now().secondsSince1970; };
    return make(std::move(parts));
}

// The constructor is private, out of reach of std::make_shared. The result must be owned by a
// shared_ptr, since the coroutines call shared_from_this().
std::shared_ptr<CloudCopiesRepository> CloudCopiesRepository::make(Parts parts)
{
    return std::shared_ptr<CloudCopiesRepository>(new CloudCopiesRepository(std::move(parts)));
}

// isOn_ is read through preference_, which must not be null and must stay declared before it,
// because members are initialised in order of declaration.
CloudCopiesRepository::CloudCopiesRepository(Parts parts)
    : context_(std::make_shared<AsyncKit::SerialExecutor>()), drive_(parts.drive), recordings_(parts.recordings),
      preference_(parts.preference), maker_(parts.makerDrive ? parts.makerDrive : parts.drive),
      switchedAtLaunch_(parts.switchedAtLaunch), clock_(parts.clock), now_(parts.now),
      isOn_(preference_->isOn()), roomAskedAt_(distantPast)
{
}

CloudCopiesRepository::~CloudCopiesRepository()
{
    // The look-ahead's sleep ends with it; a copy still under way stops at its next block.
    lookAhead_.cancel();
    copyStop_.request_stop();
}

Task<void> CloudCopiesRepository::run()
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    // Comes before the first read, so that a switch changed at launch is already stored and in
    // force when the first pass starts.
    if (switchedAtLaunch_) switchTo(*switchedAtLaunch_);
    co_await readRecordings();
    tend(true);
    auto changes = recordings_->recordingsChanged();
    for (;;) {
        const auto change = co_await changes.next();
        if (!change) break;
        co_await readRecordings();
        // The list is read even while the switch is off, which keeps the wanted count right;
        // tend() then does nothing. A reread asks for a quiet pass, any other change for one that
        // may send a notice.
        tend(*change == SettingsRecordingsChange::reread);
    }
}

Task<AsyncStream<CloudCopies>> CloudCopiesRepository::updates()
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    // Each value is a whole standing, so a slow reader loses nothing by skipping the ones in
    // between.
    co_return updates_.stream(AsyncKit::BufferingPolicy::newest(1), current());
}

Task<AsyncStream<NoRoomNotice>> CloudCopiesRepository::notices()
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    co_return notices_.stream(AsyncKit::BufferingPolicy::unbounded());
}

Task<void> CloudCopiesRepository::setOn(bool on)
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    switchTo(on);
}

Task<void> CloudCopiesRepository::measure()
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    // Forgets the age of the last answer, so the pass asks for room again even if it did so a
    // second ago. With the switch off there is no pass, and the question is asked directly. The
    // pass itself is not waited for.
    roomAskedAt_ = distantPast;
    if (isOn_) tend(true);
    else co_await askRoomWhileOff();
    co_await readRecordings();
    const auto weight = co_await maker_.weight(brought_);
    weight_ = weight;
    publish();
}

Task<void> CloudCopiesRepository::stop()
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    // Set before anything else, so every running() check from here on fails. Nothing sets it back:
    // a stopped keeper stays stopped.
    stopped_ = true;
    cancelLookAhead();
    copyStop_.request_stop();
    // A copy of the handle is awaited, because the pass empties round_ as it ends.
    const auto round = round_;
    if (round.isValid()) co_await round;
}

Task<void> CloudCopiesRepository::passDone()
{
    auto self = shared_from_this();
    co_await AsyncKit::on(*context_);
    // Looks again after each wait, since another pass may have been started by the time this one
    // resumes.
    for (;;) {
        const auto round = round_;
        if (!round.isValid()) co_return;
        co_await round;
    }
}

void CloudCopiesRepository::switchTo(bool on)
{
    // Setting the switch to what it already is neither writes the preference nor starts a pass.
    if (on == isOn_) return;
    isOn_ = on;
    preference_->setOn(on);
    qCInfo(log(), "copies switched %s", on ? "on" : "off");
    cancelLookAhead();
    publish();
    if (on) {
        // Must be set before tend(), so that the pass it asks for makes vanished copies again. The
        // room is asked anew too, as the last answer may date from before the switch went off.
        renewing_ = true;
        roomAskedAt_ = distantPast;
        tend(false);
    } else {
        // A copy the user no longer wants is not let land: it stops within a block and leaves nothing.
        copyStop_.request_stop();
    }
}

void CloudCopiesRepository::cancelLookAhead()
{
    if (lookAhead_.isValid()) lookAhead_.cancel();
    lookAhead_ = {};
}

// A quiet request never takes back a loud one: if either of two folded requests was loud, the pass
// may send a notice. again_ is a flag and not a count, so five requests during a round add one
// more round, not five.
void CloudCopiesRepository::tend(bool quietly)
{
    if (!running()) return;
    if (!quietly) aloud_ = true;
    if (round_.isValid()) {
        again_ = true;
        return;
    }
    // The pass holds the keeper strongly until it ends. round_ is emptied as soon as rounds()
    // returns, so a later request starts a new pass instead of setting again_ for a loop that no
    // longer reads it.
    round_ = AsyncKit::spawn(*context_, [self = shared_from_this()]() -> Task<void> {
        co_await self->rounds();
        self->round_ = {};
        self->publish();
        self->scheduleLookAhead();
    });
}

Task<void> CloudCopiesRepository::rounds()
{
    for (;;) {
        // Cleared at the start of the round and read at its end, so a request that arrives
        // anywhere in between is seen.
        again_ = false;
        if (!running()) co_return;
        const auto folder = drive_->folder();
        if (!folder) {
            trouble_ = CopiesTrouble::noCloudDrive;
            publish();
            co_return;
        }
        // Each check clears only its own kind of trouble; a refusal stands until reach() gives
        // another answer.
        if (trouble_ == CopiesTrouble::noCloudDrive) trouble_.reset();
        const auto reach = co_await drive_->reach(*folder);
        if (!running()) co_return;
        folderIsThere_ = reach == CloudDriveKit::Reach::there;
        if (reach == CloudDriveKit::Reach::refused) {
            qCWarning(log(), "the system did not let the app look into the folder");
            trouble_ = CopiesTrouble::refused;
            publish();
            co_return;
        }
        if (trouble_ == CopiesTrouble::refused) trouble_.reset();
        const bool asked = co_await askRoomIfOld();
        if (!asked) co_return;
        // Taken only once the folder and the room question are behind. A pass that ends earlier,
        // for want of a folder say, leaves the wish standing for the next one.
        const bool renew = renewing_;
        renewing_ = false;
        co_await readRecordings();
        if (!running()) co_return;
        const auto renewed = co_await lookAtCopies(*folder, renew);
        if (!renewed) co_return;
        // Usually still fresh from the question above; it asks again when the looks found a copy
        // that finished rising, or took longer than the answer keeps.
        const bool askedAgain = co_await askRoomIfOld();
        if (!askedAgain) co_return;
        const bool done = co_await copyWhatIsMissing(*folder, *renewed);
        if (!done) co_return;
        publish();
        tell();
        if (!again_) co_return;
    }
}

// False means the keeper was switched off or stopped meanwhile, not that there was no answer: an
// unknown room is stored as none and gives true. With roomKeptFor at 30, an answer from second 100
// still serves at 130 and is asked anew at 131.
Task<bool> CloudCopiesRepository::askRoomIfOld()
{
    if (now_() - roomAskedAt_ <= roomKeptFor) co_return true;
    const auto room = co_await drive_->roomLeft();
    if (!running()) co_return false;
    roomLeft_ = room;
    roomAskedAt_ = now_();
    co_return true;
}

// Gives the recordings whose vanished copy is to be made again; an empty set means there are none,
// and no value means the keeper no longer runs.
Task<std::optional<std::set<Uuid>>> CloudCopiesRepository::lookAtCopies(std::filesystem::path folder, bool renew)
{
    // The paths are gathered before the first await, because readRecordings() can rebuild brought_
    // while a look is under way.
    std::vector<std::pair<Uuid, std::filesystem::path>> copies;
    for (const auto& recording : brought_)
        if (hasNote(recording)) copies.emplace_back(recording.id, folder / *recording.cloudCopy);
    std::vector<std::pair<Uuid, CloudDriveKit::Seen>> looks;
    for (const auto& [id, path] : copies) {
        const auto seen = co_await drive_->look(path);
        looks.emplace_back(id, seen);
    }
    if (!running()) co_return std::nullopt;

    std::set<Uuid> renewed;
    bool rose = false;
    for (const auto& [id, seen] : looks) {
        const bool gone = std::holds_alternative<Standing::Gone>(seen.standing.value);
        if (gone && renew) {
            // The note is taken off the recording, but brought_ still holds the old name. The id
            // goes into the result so that copyWhatIsMissing() does not skip it as already noted.
            const std::optional<std::string> forgotten;
            co_await recordings_->noteCloudCopy(forgotten, id);
            if (!running()) co_return std::nullopt;
            states_.erase(id);
            sizes_.erase(id);
            renewed.insert(id);
            continue;
        }
        const bool kept = std::holds_alternative<Standing::Kept>(seen.standing.value);
        // The former state has to be read before it is overwritten below; only the step from
        // rising to kept counts as having risen.
        const auto was = states_.find(id);
        if (kept && was != states_.end() && was->second.is<CopyState::Rising>()) rose = true;
        states_.insert_or_assign(id, CloudCopyMapper::map(seen.standing));
        // Kept and gone copies claim no further room. For the rest the bytes are remembered and
        // taken off the free room before the next copy.
        if (kept || gone) sizes_.erase(id);
        else sizes_.insert_or_assign(id, seen.bytes);
    }
    // A copy that finished going up took room: the next question is asked at once.
    if (rose) roomAskedAt_ = distantPast;
    publish();
    co_return renewed;
}

Task<bool> CloudCopiesRepository::copyWhatIsMissing(std::filesystem::path folder, std::set<Uuid> renewed)
{
    // A copy of the list, since brought_ may be rebuilt during the awaits in this loop.
    const auto list = brought_;
    for (const auto& recording : list) {
        if (hasNote(recording) && !renewed.contains(recording.id)) continue;
        if (!running()) co_return false;
        std::optional<std::int64_t> room;
        // The room answer does not yet count copies still going up. With 1000 bytes left and
        // copies of 300 and 500 pending, 200 are offered; with 300 and 900 pending the result is
        // held at 0. Without an answer, room stays empty.
        if (roomLeft_) {
            std::int64_t taken = 0;
            for (const auto& [id, bytes] : sizes_) taken += bytes;
            room = std::max<std::int64_t>(0, *roomLeft_ - taken);
        }
        const auto state = states_.find(recording.id);
        // A recording already marked as without room keeps that mark while it is tried again, so
        // the standing does not flip to on its way and back in every pass.
        if (state == states_.end() || !state->second.is<CopyState::NoRoom>())
            states_.insert_or_assign(recording.id, CopyState::copying());
        publish();

        // A requested stop cannot be withdrawn, so each copy gets a source of its own.
        copyStop_ = std::stop_source();
        const auto stop = copyStop_.get_token();
        const auto outcome = co_await maker_.copy(recording, folder, room, stop);
        // The token is checked besides running(), because a switch turned off and on again during
        // the copy leaves running() true. Only a copying mark is removed; a no-room mark stays.
        if (!running() || stop.stop_requested()) {
            const auto mark = states_.find(recording.id);
            if (mark != states_.end() && mark->second.is<CopyState::Copying>()) states_.erase(mark);
            if (!running()) co_return false;
            // Switched off and on again meanwhile: the pass that switching on asked for copies it.
            publish();
            continue;
        }

        if (const auto* kept = std::get_if<CopyOutcome::Kept>(&outcome.value)) {
            qCInfo(log(), "%s: %lld bytes", kept->made ? "a copy was made" : "its copy was there already",
                   static_cast<long long>(kept->seen.bytes));
            co_await noteIfStillThere(recording, kept->name, kept->seen);
            if (!running()) co_return false;
            publish();
        } else if (const auto* noRoom = std::get_if<CopyOutcome::NoRoom>(&outcome.value)) {
            qCInfo(log(), "no room for a copy: %lld bytes wanted, %lld free", static_cast<long long>(noRoom->bytes),
                   static_cast<long long>(room.value_or(-1)));
            states_.insert_or_assign(recording.id, CopyState::noRoom());
            publish();
        } else if (std::holds_alternative<CopyOutcome::Failed>(outcome.value)) {
            qCWarning(log(), "a copy could not be made");
            states_.insert_or_assign(recording.id, *CloudCopyMapper::map(outcome));
            publish();
        } else {
            // A refusal concerns the folder and not this recording, so its mark is dropped and the
            // pass ends without trying the others.
            qCWarning(log(), "the system did not let the app into the folder");
            states_.erase(recording.id);
            trouble_ = CopiesTrouble::refused;
            publish();
            co_return false;
        }
    }
    co_return true;
}

Task<void> CloudCopiesRepository::noteIfStillThere(CopyRecording recording, std::string copy, CloudDriveKit::Seen seen)
{
    // The list is read afresh, as brought_ may be out of date after a long copy. The parameters
    // are taken by value so that they live across the awaits.
    const auto list = co_await recordings_->recordings();
    const bool stillThere = std::any_of(list.begin(), list.end(), [&](const SettingsRecording& r) { return r.id == recording.id; });
    if (!stillThere) {
        // Trashed or gone from the library while it was copied: the copy stays, unnoted.
        states_.erase(recording.id);
        co_return;
    }
    states_.insert_or_assign(recording.id, CloudCopyMapper::map(seen.standing));
    if (std::holds_alternative<Standing::Kept>(seen.standing.value)) sizes_.erase(recording.id);
    else sizes_.insert_or_assign(recording.id, seen.bytes);
    // The copy has landed, so a later want of room for the same recording may be told again.
    told_.erase(recording.id);
    const std::optional<std::string> noted = copy;
    co_await recordings_->noteCloudCopy(noted, recording.id);
}

void CloudCopiesRepository::tell()
{
    // With another round to come the notice waits for its end, and aloud_ stays set until then.
    if (!aloud_ || again_) return;
    aloud_ = false;
    NoRoomNotice notice;
    std::vector<Uuid> named;
    for (const auto& recording : brought_) {
        const auto state = states_.find(recording.id);
        // Each recording is named once until a copy of it lands. A quiet pass does not add to
        // told_, so a recording it found without room is still named by the next loud one.
        if (state == states_.end() || !state->second.is<CopyState::NoRoom>() || told_.contains(recording.id)) continue;
        notice.names.push_back(recording.name);
        named.push_back(recording.id);
    }
    if (named.empty()) return;
    told_.insert(named.begin(), named.end());
    notice.roomLeft = roomLeft_;
    notices_.send(notice);
}

void CloudCopiesRepository::scheduleLookAhead()
{
    cancelLookAhead();
    if (!running()) return;
    const auto any = [this](auto test) {
        return std::any_of(states_.begin(), states_.end(), [&](const auto& entry) { return test(entry.second); });
    };
    double delay = 0;
    // The shorter wait wins: one rising copy beside ten stuck ones gives 5 seconds, stuck ones
    // alone 60. If the states are only kept, failed or gone, nothing is scheduled.
    if (any([](const CopyState& s) { return s.is<CopyState::Copying>() || s.is<CopyState::Rising>(); })) delay = soonAgain;
    else if (any([](const CopyState& s) { return s.is<CopyState::Stuck>() || s.is<CopyState::NoRoom>(); })) delay = laterAgain;
    else return;
    // The deadline is fixed now: a sleeping machine only delays it.
    const double deadline = clock_->now() + delay;
    std::weak_ptr<CloudCopiesRepository> weak = weak_from_this();
    // The clock and the context are captured on their own, so the sleep needs nothing from the
    // keeper and does not keep it alive.
    lookAhead_ = AsyncKit::spawn(AsyncKit::poolExecutor(), [weak, clock = clock_, context = context_, deadline]() -> Task<void> {
        const bool due = co_await clock->sleepUntil(deadline);
        if (!due) co_return;
        if (weak.expired()) co_return;
        co_await AsyncKit::on(*context);
        auto self = weak.lock();
        // Checked after the move to the context, as the look-ahead may have been cancelled between
        // waking and getting here.
        if (!self || AsyncKit::isCancelled()) co_return;
        // Drops the handle to this very task, so that a later cancelLookAhead() does not cancel
        // it.
        self->lookAhead_ = {};
        self->tend(true);
    });
}

Task<void> CloudCopiesRepository::readRecordings()
{
    const auto list = co_await recordings_->recordings();
    // No await follows from here on, so other calls in the context never see a half-built list.
    // States and sizes of recordings no longer listed go with it, and their bytes stop counting
    // against the room.
    brought_.clear();
    for (const auto& r : list)
        if (r.isBroughtIn) brought_.push_back({r.id, r.name, r.isBroughtIn, r.originalPath, r.madeVideoPath, r.cloudCopy});
    const auto listed = [this](const Uuid& id) {
        return std::any_of(brought_.begin(), brought_.end(), [&](const CopyRecording& r) { return r.id == id; });
    };
    std::erase_if(states_, [&](const auto& entry) { return !listed(entry.first); });
    std::erase_if(sizes_, [&](const auto& entry) { return !listed(entry.first); });
    publish();
}

Task<void> CloudCopiesRepository::askRoomWhileOff()
{
    const auto folder = drive_->folder();
    if (!folder) trouble_ = CopiesTrouble::noCloudDrive;
    else if (trouble_ == CopiesTrouble::noCloudDrive) trouble_.reset();
    const auto room = co_await drive_->roomLeft();
    // Switched on meanwhile: the pass asks for itself, and this answer is dropped.
    if (isOn_) co_return;
    roomLeft_ = room;
    publish();
}

CloudCopies CloudCopiesRepository::current() const
{
    CloudCopies value;
    value.isOn = isOn_;
    value.roomLeft = roomLeft_;
    value.trouble = trouble_;
    value.states = states_;
    value.weight = weight_;
    value.counts.wanted = std::int64_t(brought_.size());
    for (const auto& recording : brought_) {
        const auto state = states_.find(recording.id);
        // Counted as wanted only, so the other counts can add up to less. Five recordings with two
        // kept, one rising, one stuck and one without a state give wanted 5, kept 2, onItsWay 1
        // and failed 1.
        if (state == states_.end()) continue;
        const auto& s = state->second;
        if (s.is<CopyState::Kept>()) ++value.counts.kept;
        else if (s.is<CopyState::Copying>() || s.is<CopyState::Rising>()) ++value.counts.onItsWay;
        else if (s.is<CopyState::NoRoom>()) {
            ++value.counts.noRoom;
            value.withoutRoom.push_back(recording.name);
        }
        else if (s.is<CopyState::Stuck>() || s.is<CopyState::Failed>()) ++value.counts.failed;
        else if (s.is<CopyState::Gone>()) ++value.counts.gone;
    }
    if (const auto folder = drive_->folder()) value.folder = CopiesFolder{folder->string(), folderIsThere_};
    return value;
}

void CloudCopiesRepository::publish()
{
    auto value = current();
    // An unchanged standing is not sent again, so callers may publish after any step without
    // checking whether it altered something.
    if (lastSent_ && *lastSent_ == value) return;
    lastSent_ = value;
    updates_.send(value);
}

} // namespace SettingsFeature

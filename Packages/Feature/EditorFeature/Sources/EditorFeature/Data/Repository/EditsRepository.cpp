/*
 * Applies changes to the takes the keeper holds and maintains the undo and redo histories around
 * them. A change is computed on the current take, the result goes to the keeper, and the take it
 * displaced becomes a snapshot unless the change joins the open step. Undo and redo share one
 * routine that passes a take from one history through the keeper while the current one enters the
 * other. The open step links these paths: recording a change renews it, while its timer, a
 * stand-alone change, an undo or a redo ends it.
 */
#include "EditorFeature/Data/Repository/EditsRepository.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Log.h>

#include <exception>
#include <system_error>
#include <variant>

namespace EditorFeature {

using FoundationKit::Uuid;

namespace {

const EditsRepository::History& noHistory()
{
    // One static empty history lets before() and after() return a reference that outlives the call
    // even for a recording with no entry.
    static const EditsRepository::History empty;
    return empty;
}

// Only spaces and tabs: a name may keep its line breaks.
std::string trimmedName(const std::string& name)
{
    // For " \tDemo " the first kept index is 2 and the last is 5, so 5 - 2 + 1 = 4 characters
    // remain. A name of nothing but spaces and tabs has no first index and comes back empty.
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = name.find_last_not_of(" \t");
    return name.substr(first, last - first + 1);
}

} // namespace

std::shared_ptr<EditsRepository> EditsRepository::make(std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                                                       std::shared_ptr<MediaLocalDataSourcing> media,
                                                       std::shared_ptr<RememberedLooksLocalDataSourcing> remembered,
                                                       std::shared_ptr<PointerTracksLocalDataSourcing> tracks,
                                                       std::shared_ptr<PicturesLocalDataSourcing> pictures,
                                                       std::shared_ptr<SoundFilesLocalDataSourcing> soundFiles,
                                                       std::shared_ptr<AsyncKit::Clock> clock,
                                                       std::function<Uuid()> uuid, Compute compute)
{
    // The constructor is protected, so std::make_shared cannot reach it. The object must still be
    // owned by a shared_ptr, because hold() takes a weak pointer to it through weak_from_this().
    return std::shared_ptr<EditsRepository>(new EditsRepository(
        std::move(recordings), std::move(media), std::move(remembered), std::move(tracks), std::move(pictures),
        std::move(soundFiles), std::move(clock), std::move(uuid), std::move(compute)));
}

EditsRepository::EditsRepository(std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                                 std::shared_ptr<MediaLocalDataSourcing> media,
                                 std::shared_ptr<RememberedLooksLocalDataSourcing> remembered,
                                 std::shared_ptr<PointerTracksLocalDataSourcing> tracks,
                                 std::shared_ptr<PicturesLocalDataSourcing> pictures,
                                 std::shared_ptr<SoundFilesLocalDataSourcing> soundFiles,
                                 std::shared_ptr<AsyncKit::Clock> clock, std::function<Uuid()> uuid, Compute compute)
    : recordings(std::move(recordings))
    , media(std::move(media))
    , remembered(std::move(remembered))
    , tracks(std::move(tracks))
    , pictures(std::move(pictures))
    , soundFiles(std::move(soundFiles))
    , clock(std::move(clock))
    , uuid(std::move(uuid))
    , computing(std::move(compute))
{
}

ChangeOutcome EditsRepository::apply(const RecordingChange& change, const Uuid& recording, const EditStep& step)
{
    // Computed on the keeper's own take: the only whole copy an apply makes is the computation's.
    const RodeDid::Take* current = listed(recording);
    if (!current) return ChangeOutcome::refused(ChangeRefusal::nothingThere);
    // A recording keeps at least one piece: leaving out the only one is refused with its reason said.
    if (std::holds_alternative<RecordingChange::RemovePiece>(change.value) && current->reel().pieces().size() <= 1) {
        tell(EditNotice{EditNotice::OnlyPieceKept{}});
        return ChangeOutcome::refused(ChangeRefusal::told);
    }
    // The summary passed along is the cached one and may be none, so a computation must cope
    // without pointer data.
    Computed computed = computing(change, *current, summary(*current));
    // This return comes before the keeper, the history or the remembered looks are touched.
    if (auto* refused = std::get_if<Computed::Refused>(&computed.value)) return ChangeOutcome::refused(refused->refusal);
    auto& changed = std::get<Computed::Changed>(computed.value);
    // An equal take is not replaced and hands nothing back: no step, nothing remembered.
    TakeKeeperKit::TakeKeeper::Replacement replacement =
        recordings->replace(recording, std::move(changed.take), changed.differs);
    // An equal result skips this block but still answers done below, so the caller gets its placed
    // item and look-at time even when nothing moved.
    if (replacement.replaced) {
        const EditKind changeKind = kind(change);
        // The keeper's readers are fed on the GUI thread after this returns, so they find the step recorded.
        remember(std::move(*replacement.replaced), changeKind, isAlone(change), step);
        // The take is looked up again because the earlier pointer is only good until the keeper
        // changes. The look comes from the new take, and is stored for joined changes too.
        if (const RodeDid::Take* now = listed(recording)) rememberLook(changeKind, *now);
    }
    return ChangeOutcome::done(std::move(changed.placed), changed.lookAt);
}

const RodeDid::Take* EditsRepository::listed(const Uuid& recording) const
{
    for (const RodeDid::Take& take : recordings->takes()) {
        if (take.id == recording) return &take;
    }
    return nullptr;
}

void EditsRepository::rememberLook(EditKind kind, const RodeDid::Take& take) const
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added. Undo and redo do not come through here: a look that is undone stays
    // the remembered one.
    switch (kind) {
    case EditKind::cursorStyle: remembered->rememberCursor(take.style); return;
    case EditKind::zoom: remembered->rememberZoom(take.zooming()); return;
    case EditKind::camera: remembered->rememberWebcamLook(take.facing()); return;
    case EditKind::backdrop: remembered->rememberBackdrop(take.framing()); return;
    case EditKind::sound:
    case EditKind::trim:
    case EditKind::split:
    case EditKind::removePiece:
    case EditKind::pieceEnd:
    case EditKind::join:
    case EditKind::transition:
    case EditKind::angle:
    case EditKind::angleEnd:
    case EditKind::angleMoved:
    case EditKind::putIn: return;
    }
}

void EditsRepository::remember(RodeDid::Take old, EditKind kind, bool alone, const EditStep& step)
{
    const Uuid recording = old.id;
    // A stand-alone change ends the open step, takes its own snapshot and opens nothing, so
    // neither the change before it nor the one after can merge with it.
    if (alone) {
        close();
    } else if (openStep_ && joins(*openStep_, recording, kind, step.gesture)) {
        // A joined change takes no snapshot, so one undo goes back past the whole step.
        hold(*openStep_);
        return;
    }
    History& back = before_[recording];
    back.push_back(std::move(old));
    // With 200 steps held, the 201st pushes out the oldest.
    if (back.size() > most) back.pop_front();
    // A new step makes the redo takes unreachable. The joining path above needs no such clearing:
    // the step it joins cleared them when it opened, and an undo closes the open step.
    after_[recording].clear();
    if (alone) return;
    hold(OpenStep{recording, kind, step.gesture});
}

bool EditsRepository::joins(const OpenStep& open, const Uuid& recording, EditKind kind,
                            const std::optional<Uuid>& gesture)
{
    if (open.recording != recording) return false;
    // One gesture may change several kinds and stays one step.
    if (gesture) return open.gesture == gesture;
    // A gesture-less change never joins a gesture's step, even of the same kind; two gesture-less
    // changes join when recording and kind both match.
    return !open.gesture && open.kind == kind;
}

void EditsRepository::hold(OpenStep step)
{
    // A step with a gesture gets no timer and stays open until another step replaces it or close()
    // runs. A gesture-less one gets a fresh 0.7 seconds at each change: zoom changes at 0, 0.5 and
    // 1.0 move the deadline to 0.7, 1.2 and 1.7 and make one undo step.
    const bool timed = !step.gesture;
    openStep_ = std::move(step);
    if (expiry_.isValid()) expiry_.cancel();
    expiry_ = {};
    if (!timed) return;
    const std::int64_t number = ++expiryNumber_;
    // The window starts now, not when the task first runs.
    const double deadline = clock->now() + window;
    // Holding the repository weakly keeps a sleeping timer from prolonging its life; the clock is
    // held strongly because the sleep itself needs it.
    std::weak_ptr<EditsRepository> weak = weak_from_this();
    std::shared_ptr<AsyncKit::Clock> sleeping = clock;
    expiry_ = AsyncKit::spawn(AsyncKit::mainExecutor(), [weak, sleeping, deadline, number]() -> AsyncKit::Task<void> {
        if (!co_await sleeping->sleepUntil(deadline)) co_return;
        auto self = weak.lock();
        // A newer hold has moved the number: the step open now is not this task's.
        if (!self || self->expiryNumber_ != number) co_return;
        // Only the joining ends here. The snapshot stays in the history, and the next change of
        // this kind takes one of its own.
        self->openStep_.reset();
    });
}

void EditsRepository::close()
{
    openStep_.reset();
    if (expiry_.isValid()) expiry_.cancel();
    expiry_ = {};
}

bool EditsRepository::undo(const Uuid& recording)
{
    return step(recording, before_, after_);
}

bool EditsRepository::redo(const Uuid& recording)
{
    return step(recording, after_, before_);
}

// With A and B in `from` and C current, B becomes current, A stays and C is added to `keeping`.
// Redo runs the same code with the maps swapped. The two histories together do not grow, which is
// how the limit applied in remember() covers both.
bool EditsRepository::step(const Uuid& recording, std::map<Uuid, History>& from, std::map<Uuid, History>& keeping)
{
    // Putting in restores a take spliced from the host as it was; angle work does not.
    if (busy_.puttingIn) return false;
    if (!listed(recording)) return false;
    auto found = from.find(recording);
    if (found == from.end() || found->second.empty()) return false;
    RodeDid::Take earlier = std::move(found->second.back());
    found->second.pop_back();
    // A movie a put-in replaced may be kept as stretches of the one that took its place.
    if (media && !media->bringBack(earlier))
        qCWarning(FoundationKit::logCategory("drag")).noquote()
            << QString::fromStdString("a movie of the earlier take could not be written out again");
    // The media is asked to bring files back before the keeper gets the take that refers to them.
    // A failure there is only logged, and the restore goes ahead.
    TakeKeeperKit::TakeKeeper::Replacement replacement = recordings->restore(recording, std::move(earlier));
    History& kept = keeping[recording];
    if (replacement.replaced) {
        kept.push_back(std::move(*replacement.replaced));
    } else if (const RodeDid::Take* now = listed(recording)) {
        // The earlier take equals the current one, so the keeper tells no reader; the arrays moved all the same.
        kept.push_back(*now);
        showAgain(recording);
    }
    // Without this, a following change could join the step opened before the undo, taking no
    // snapshot and leaving the redo takes in place.
    close();
    return true;
}

void EditsRepository::rename(const Uuid& recording, const std::string& name)
{
    // A name that is blank after trimming, or equal to the current one, changes nothing. The
    // rename bypasses remember(), so an open step stays open across it.
    const std::string trimmed = trimmedName(name);
    if (trimmed.empty()) return;
    const RodeDid::Take* take = listed(recording);
    if (!take || take->name == trimmed) return;
    recordings->rename(recording, trimmed);
}

void EditsRepository::trash(const Uuid& recording)
{
    try {
        recordings->trash(recording);
    } catch (const std::system_error& error) {
        // std::system_error derives from std::exception, so its handler has to come first; it
        // gives the code's message alone rather than the full what() text.
        tell(EditNotice{EditNotice::NotTrashed{error.code().message()}});
    } catch (const std::exception& error) {
        tell(EditNotice{EditNotice::NotTrashed{error.what()}});
    }
}

void EditsRepository::setBusy(EditWork work)
{
    if (work == busy_) return;
    // The value is stored before it is sent, so a reader that calls busy() in response sees the
    // new one.
    busy_ = std::move(work);
    workReaders.send(busy_);
}

AsyncKit::AsyncStream<EditWork> EditsRepository::work() const
{
    // The stream starts with the current work and buffers one value, so a slow reader skips
    // intermediate progress.
    return workReaders.stream(AsyncKit::BufferingPolicy::newest(1), busy_);
}

AsyncKit::AsyncStream<EditNotice> EditsRepository::notices() const
{
    // Notices are buffered without limit, since each is a separate message and a newer one does
    // not replace it.
    return noticeReaders.stream(AsyncKit::BufferingPolicy::unbounded());
}

const EditsRepository::History& EditsRepository::before(const Uuid& recording) const
{
    // find() is used because operator[] would insert an empty history and is not available on a
    // const map.
    auto found = before_.find(recording);
    return found == before_.end() ? noHistory() : found->second;
}

const EditsRepository::History& EditsRepository::after(const Uuid& recording) const
{
    auto found = after_.find(recording);
    return found == after_.end() ? noHistory() : found->second;
}

} // namespace EditorFeature

// What the edit engine streams and answers to the editor's screens.
#include "EditorFeature/Data/Mapper/AngleCandidatesMapper.h"
#include "EditorFeature/Data/Mapper/EditorRecordingMapper.h"
#include "EditorFeature/Data/Repository/EditsRepository.h"

#include <AsyncKit/Executor.h>
#include <FoundationKit/FileName.h>
#include <MediaKit/MediaReader.h>

#include <algorithm>
#include <vector>

namespace EditorFeature {

namespace fs = std::filesystem;
using FoundationKit::Uuid;

namespace {

// The candidates of a list of takes (the keeper's own list or its shared one) for the open recording.
template <class List, class Get>
std::vector<AngleCandidate> candidatesIn(const List& takes, const Uuid& open, Get get)
{
    auto found = std::find_if(takes.begin(), takes.end(), [&](const auto& take) { return get(take).id == open; });
    if (found == takes.end()) return {};
    return AngleCandidatesMapper::map(takes, get(*found));
}

using SharedTakes = TakeKeeperKit::TakeKeeper::SharedTakes;

// A candidate reads of the open recording only its id and which recordings its angles show.
bool sameForCandidates(const RodeDid::Take& one, const RodeDid::Take& other)
{
    if (one.id != other.id) return false;
    const auto first = one.angleList(), second = other.angleList();
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const auto& a, const auto& b) { return a.recording == b.recording; });
}

// The candidates of the keeper's next list, given the last one and what it gave; empty when no candidate changed.
// The keeper shares each take that did not change between its lists, so a take whose pointer stays keeps its
// candidate: mapping every take of a large library again at each change of one was the GUI thread's largest cost
// of a rename there. `beforeOpen` is where the last list held the open recording when it held it there alone
// (else npos): a take kept from it elsewhere is then not the open one, and is not read at all. `nowOpen` is set
// to the same for this list.
std::optional<std::vector<AngleCandidate>> changedCandidates(const SharedTakes& now, const SharedTakes* before,
                                                             std::size_t beforeOpen,
                                                             const std::vector<AngleCandidate>& sent, const Uuid& open,
                                                             std::size_t& nowOpen)
{
    constexpr std::size_t npos = std::size_t(-1);
    nowOpen = npos;
    const auto isOpenTake = [&](const auto& take) { return take && take->id == open; };
    const auto atOnce = [&]() -> std::optional<std::vector<AngleCandidate>> {
        const auto opened = std::find_if(now.begin(), now.end(), isOpenTake);
        if (opened == now.end()) return sent.empty() ? std::nullopt : std::optional(std::vector<AngleCandidate>{});
        if (std::count_if(opened, now.end(), isOpenTake) == 1) nowOpen = std::size_t(opened - now.begin());
        auto all = AngleCandidatesMapper::map(now, **opened);
        if (all == sent) return std::nullopt;
        return all;
    };
    const std::size_t at = beforeOpen;
    if (!before || before->size() != now.size() || at >= now.size() || !isOpenTake(now[at]) || !(*before)[at] ||
        !sameForCandidates(*(*before)[at], *now[at]))
        return atOnce();
    // Walked in step: the same takes stand apart as the open one in both lists.
    std::vector<std::pair<std::size_t, AngleCandidate>> changed;
    std::size_t k = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool kept = now[i] == (*before)[i];
        if (kept && i != at) {
            if (!now[i] || k >= sent.size()) return atOnce();
            ++k;
            continue;
        }
        const bool isOpen = isOpenTake(now[i]);
        if (isOpen != (i == at) || !now[i]) return atOnce();
        if (isOpen) continue;
        if (k >= sent.size()) return atOnce();
        AngleCandidate fresh = AngleCandidatesMapper::candidate(*now[i], *now[at]);
        if (!(fresh == sent[k])) changed.emplace_back(k, std::move(fresh));
        ++k;
    }
    if (k != sent.size()) return atOnce();
    nowOpen = at;
    if (changed.empty()) return std::nullopt;
    std::vector<AngleCandidate> next = sent;
    for (auto& [index, candidate] : changed) next[index] = std::move(candidate);
    return next;
}

AsyncKit::Task<std::optional<double>> cutOf(fs::path movie)
{
    co_return MediaKit::MediaReader::videoCutAt(movie);
}

// The still task shared by every caller asking for the video.
AsyncKit::Task<std::optional<Picture>> making(std::shared_ptr<PicturesLocalDataSourcing> pictures, fs::path video,
                                              double moment)
{
    co_return co_await pictures->picture(std::move(video), moment);
}

} // namespace

AsyncKit::AsyncStream<std::optional<EditedRecording>> EditsRepository::recording(const Uuid& id)
{
    auto [stream, continuation] =
        AsyncKit::AsyncStream<std::optional<EditedRecording>>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    const std::uint64_t key = ++lastReader_;
    recordingReaders_.emplace(key, RecordingReader{continuation, std::nullopt, std::nullopt});
    show(recordings->take(id), key);

    // The keeper's stream starts with the take just shown, which then maps to the value sent and is not sent again.
    std::weak_ptr<EditsRepository> weak = weak_from_this();
    auto feeding = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                   [weak, key, takes = recordings->takeStream(id)]() mutable -> AsyncKit::Task<void> {
                                       while (auto take = co_await takes.next()) {
                                           auto self = weak.lock();
                                           if (!self) co_return;
                                           self->show(std::move(*take), key);
                                       }
                                   });
    continuation.onTermination([feeding, weak, key] {
        feeding.cancel();
        // Any thread may end the stream; the table is the GUI thread's.
        AsyncKit::mainExecutor().post([weak, key] {
            if (auto self = weak.lock()) self->recordingReaders_.erase(key);
        });
    });
    return std::move(stream);
}

void EditsRepository::show(std::optional<RodeDid::Take> take, std::uint64_t key)
{
    auto found = recordingReaders_.find(key);
    if (found == recordingReaders_.end()) return;
    RecordingReader& reader = found->second;
    reader.latest = std::move(take);
    std::optional<EditedRecording> value;
    if (reader.latest) {
        const RodeDid::Take& shown = *reader.latest;
        value = EditorRecordingMapper::map(shown, summary(shown), !before(shown.id).empty(), !after(shown.id).empty());
    }
    if (reader.sent && *reader.sent == value) return;
    reader.sent = value;
    reader.continuation.yield(std::move(value));
    if (reader.latest) {
        readPointer(*reader.latest);
        checkScreen(*reader.latest);
        checkMedia(*reader.latest);
    }
}

void EditsRepository::showAgain(const Uuid& recording)
{
    std::vector<std::uint64_t> keys;
    for (const auto& [key, reader] : recordingReaders_) {
        if (reader.latest && reader.latest->id == recording) keys.push_back(key);
    }
    if (keys.empty()) return;
    const std::optional<RodeDid::Take> now = recordings->take(recording);
    for (std::uint64_t key : keys) show(now, key);
}

std::optional<PointerTrackDataModel> EditsRepository::summary(const RodeDid::Take& take) const
{
    auto found = summaries_.find(take.trackURL());
    if (found == summaries_.end()) return std::nullopt;
    return found->second;
}

void EditsRepository::readPointer(const RodeDid::Take& take)
{
    fs::path file = take.trackURL();
    if (summaries_.contains(file) || reading_.contains(file)) return;
    reading_.insert(file);
    // Holds the repository until the summary is stored, so no read is wasted.
    AsyncKit::spawn(AsyncKit::mainExecutor(), [self = shared_from_this(), file]() -> AsyncKit::Task<void> {
        std::optional<PointerTrackDataModel> read = co_await self->tracks->pointer(file);
        self->summarised(file, std::move(read));
    });
}

void EditsRepository::checkScreen(const RodeDid::Take& take)
{
    if (!FoundationKit::isPlainFileName(take.media.value_or("screen.mov"))) return;
    const fs::path movie = take.videoURL();
    if (!screensChecked_.insert(movie).second) return;
    std::weak_ptr<EditsRepository> weak = weak_from_this();
    AsyncKit::spawn(AsyncKit::mainExecutor(), [weak, movie, id = take.id]() -> AsyncKit::Task<void> {
        // Opening a long movie reads its whole index: never on the GUI thread.
        auto looking = AsyncKit::spawn(AsyncKit::poolExecutor(), cutOf(movie));
        const std::optional<double> cut = co_await looking;
        if (!cut) co_return;
        if (auto self = weak.lock()) self->screenCut(id, *cut);
    });
}

namespace {

// The other media files of a take and how many seconds of each it needs: the camera for the whole take after
// its offset, an angle up to the end of its last span in the file, a sound clip up to the end of what is heard.
std::vector<std::pair<EditNotice::MediaCutShort, fs::path>> mediaNeeds(const RodeDid::Take& take)
{
    using Kind = EditNotice::MediaCutShort::Kind;
    std::vector<std::pair<EditNotice::MediaCutShort, fs::path>> needs;
    const auto need = [&](Kind kind, const std::string& file, double seconds) {
        if (!FoundationKit::isPlainFileName(file) || !(seconds > 0)) return;
        needs.push_back({EditNotice::MediaCutShort{kind, file, seconds, 0}, take.folder / file});
    };
    if (take.webcam) need(Kind::camera, take.webcam->file, take.duration - take.webcam->offset);
    for (const RodeDid::Angle& angle : take.angleList()) {
        double end = 0;
        for (const auto& span : angle.spans) end = std::max(end, span.from + std::min(span.end, take.duration) - span.start);
        need(Kind::angle, angle.file, end);
    }
    if (take.mix) {
        for (const RodeDid::Mix::Clip& clip : take.mix->clips)
            need(Kind::clip, clip.file, clip.length ? clip.from.value_or(0) + *clip.length : clip.duration);
    }
    return needs;
}

AsyncKit::Task<std::vector<EditNotice::MediaCutShort>> cutsOf(std::vector<std::pair<EditNotice::MediaCutShort, fs::path>> needs)
{
    std::vector<EditNotice::MediaCutShort> cut;
    for (auto& [notice, file] : needs) {
        std::error_code absent;
        if (!fs::is_regular_file(file, absent)) continue;
        const auto readable = MediaKit::MediaReader::readableLength(file);
        // A camera file ends up to a few of its own pictures before the screen movie it was recorded beside, the
        // more so on a busy machine: only a file shorter than that by more is cut short.
        if (!readable || *readable >= notice.stated - 0.5 || !MediaKit::MediaReader::wasCutOff(file)) continue;
        notice.readable = *readable;
        cut.push_back(notice);
    }
    co_return cut;
}

} // namespace

void EditsRepository::checkMedia(const RodeDid::Take& take)
{
    auto needs = mediaNeeds(take);
    std::erase_if(needs, [&](const auto& need) { return !mediaChecked_.insert(need.second).second; });
    if (needs.empty()) return;
    std::weak_ptr<EditsRepository> weak = weak_from_this();
    AsyncKit::spawn(AsyncKit::mainExecutor(), [weak, needs = std::move(needs)]() mutable -> AsyncKit::Task<void> {
        auto looking = AsyncKit::spawn(AsyncKit::poolExecutor(), cutsOf(std::move(needs)));
        const auto cuts = co_await looking;
        auto self = weak.lock();
        if (!self) co_return;
        for (const auto& cut : cuts) self->tell(EditNotice{cut});
    });
}

void EditsRepository::screenCut(const Uuid& recording, double cut)
{
    std::optional<RodeDid::Take> take = recordings->take(recording);
    // Within a picture of the end: the last picture shows until the end anyway.
    if (!take || cut >= take->duration - 0.04) return;
    const double stated = take->duration;
    take->duration = std::max(cut, 0.05);
    recordings->change(recording, *take);
    tell(EditNotice{EditNotice::ScreenCutShort{stated, cut}});
}

void EditsRepository::summarised(const fs::path& file, std::optional<PointerTrackDataModel> read)
{
    std::error_code absent;
    // A pointer file that is there but cannot be read is damaged, not absent: the pointer is gone, and said so.
    if (!read && fs::exists(file, absent)) tell(EditNotice{EditNotice::PointerUnreadable{file.filename().string()}});
    // An unreadable file stays summarised as empty.
    summaries_[file] = read.value_or(PointerTrackDataModel{});
    reading_.erase(file);
    std::vector<std::uint64_t> keys;
    for (const auto& [key, reader] : recordingReaders_) {
        if (reader.latest && reader.latest->trackURL() == file) keys.push_back(key);
    }
    for (std::uint64_t key : keys) {
        auto found = recordingReaders_.find(key);
        if (found != recordingReaders_.end()) show(found->second.latest, key);
    }
}

AsyncKit::AsyncStream<std::vector<AngleCandidate>> EditsRepository::candidates(const Uuid& open)
{
    auto [stream, continuation] =
        AsyncKit::AsyncStream<std::vector<AngleCandidate>>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    std::vector<AngleCandidate> sent =
        candidatesIn(recordings->takes(), open, [](const RodeDid::Take& take) -> const RodeDid::Take& { return take; });
    continuation.yield(sent);

    std::weak_ptr<EditsRepository> weak = weak_from_this();
    auto feeding = AsyncKit::spawn(
        AsyncKit::mainExecutor(),
        [weak, open, continuation, sent = std::move(sent), lists = recordings->takesStream()]() mutable
        -> AsyncKit::Task<void> {
            std::shared_ptr<const SharedTakes> last;
            std::size_t lastOpen = std::size_t(-1);
            while (auto list = co_await lists.next()) {
                if (weak.expired()) co_return;
                // The keeper's list changes far more often than the candidates.
                std::size_t nowOpen = std::size_t(-1);
                auto next = *list ? changedCandidates(**list, last.get(), lastOpen, sent, open, nowOpen) : std::nullopt;
                last = *list;
                lastOpen = nowOpen;
                if (!next) continue;
                sent = *next;
                continuation.yield(std::move(*next));
            }
        });
    continuation.onTermination([feeding] { feeding.cancel(); });
    return std::move(stream);
}

AsyncKit::Task<std::optional<Picture>> EditsRepository::picture(Uuid id)
{
    AsyncKit::TaskHandle<std::optional<Picture>> shared;
    {
        auto self = shared_from_this();
        std::optional<RodeDid::Take> take = self->recordings->take(id);
        if (!take) co_return std::nullopt;
        fs::path video = take->videoURL();
        auto found = self->pictureTasks_.find(video);
        if (found == self->pictureTasks_.end()) {
            const double moment = std::min(take->duration / 2, 1.0);
            auto still = AsyncKit::spawn(AsyncKit::mainExecutor(), making(self->pictures, video, moment));
            found = self->pictureTasks_.emplace(std::move(video), std::move(still)).first;
        }
        shared = found->second;
    }
    co_return co_await shared;
}

} // namespace EditorFeature

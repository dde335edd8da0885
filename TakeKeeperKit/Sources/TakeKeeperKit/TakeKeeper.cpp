#include "TakeKeeperKit/TakeKeeper.h"

#include <AsyncKit/Executor.h>
#include <FoundationKit/Log.h>
#include <RodeDid/TakeLibrary.h>

#include <QPointer>
#include <QString>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace fs = std::filesystem;
using FoundationKit::Uuid;
using RodeDid::Take;
using RodeDid::TakeLibrary;

namespace TakeKeeperKit {

namespace {

const QLoggingCategory& keeperLog()
{
    return FoundationKit::logCategory("keeper");
}

QString text(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Under any of these the program runs against a library of its own and must not react to the folder.
bool environmentForbidsWatching(const TakeKeeper::Environment& environment)
{
    for (const char* name : {"VANTREL_LIBRARY", "VANTREL_SELFTEST", "VANTREL_SNAPSHOT", "VANTREL_ANGLES",
                             "VANTREL_MATCH"}) {
        if (environment.contains(name)) return true;
    }
    return false;
}

// Spaces (every Unicode space separator) and tabs go from both ends; line breaks stay.
std::string trimmedName(const std::string& name)
{
    const QString whole = QString::fromStdString(name);
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = whole.size();
    while (start < end && blank(whole[start])) ++start;
    while (end > start && blank(whole[end - 1])) --end;
    return whole.mid(start, end - start).toStdString();
}

} // namespace

TakeKeeper::TakeKeeper(const Environment& environment, Now now, std::optional<bool> watchesLibrary, double settling,
                       QObject* parent)
    : QObject(parent)
    , root_(TakeLibrary::root(environment))
    , now_(now ? std::move(now) : Now(&FoundationKit::Date::now))
{
    AsyncKit::expectMainThread("TakeKeeper");
    startReading();
    const bool watching = watchesLibrary.value_or(!environmentForbidsWatching(environment));
    if (watching) {
        QPointer<TakeKeeper> keeper(this);
        watch_ = LibraryWatch::make(root_, settling, [keeper] {
            if (keeper) keeper->newcomers();
        });
    }
}

TakeKeeper::~TakeKeeper() = default;

std::optional<Take> TakeKeeper::take(const Uuid& id) const
{
    const int index = indexOf(id);
    if (index < 0) return std::nullopt;
    return takes_[index];
}

AsyncKit::AsyncStream<std::shared_ptr<const TakeKeeper::SharedTakes>> TakeKeeper::takesStream() const
{
    return takesHub_.stream(AsyncKit::BufferingPolicy::newest(1), shared());
}

AsyncKit::AsyncStream<TakeKeeper::Listing> TakeKeeper::listingStream() const
{
    // The pick runs where the list is sent, on the GUI thread, as the keeper's reading stands then.
    return takesHub_.stream<Listing>(AsyncKit::BufferingPolicy::newest(1), Listing{shared(), isReading()},
                                     [this](const std::shared_ptr<const SharedTakes>& takes) {
                                         return std::optional<Listing>(Listing{takes, isReading()});
                                     });
}

std::shared_ptr<const TakeKeeper::SharedTakes> TakeKeeper::shared() const
{
    if (sharing_.size() != takes_.size()) {
        sharing_.clear();
        sharing_.resize(takes_.size());
    }
    // The copies made at once share one block and its count: handing out or letting go of a list of thousands
    // then counts on one cache line, not on one line per take spread over the heap. A block lives while any of
    // its takes is still listed or held by a reader.
    std::vector<std::size_t> missing;
    for (std::size_t index = 0; index < takes_.size(); ++index) {
        if (!sharing_[index]) missing.push_back(index);
    }
    if (!missing.empty()) {
        auto block = std::make_shared<std::vector<Take>>();
        block->reserve(missing.size());
        for (std::size_t index : missing) block->push_back(takes_[index]);
        for (std::size_t k = 0; k < missing.size(); ++k)
            sharing_[missing[k]] = std::shared_ptr<const Take>(block, &(*block)[k]);
    }
    return std::make_shared<const SharedTakes>(sharing_);
}

AsyncKit::AsyncStream<std::optional<Take>> TakeKeeper::takeStream(const Uuid& id) const
{
    // The pick runs on the sending thread; the last value given is this reader's own.
    struct LastGiven {
        std::mutex mutex;
        std::optional<Take> take;
    };
    auto last = std::make_shared<LastGiven>();
    last->take = take(id);
    std::optional<std::optional<Take>> starting(std::in_place, last->take);
    return takesHub_.stream<std::optional<Take>>(
        AsyncKit::BufferingPolicy::newest(1), std::move(starting),
        [last, id](const std::shared_ptr<const SharedTakes>& takes) -> std::optional<std::optional<Take>> {
            auto found = std::find_if(takes->begin(), takes->end(),
                                      [&id](const std::shared_ptr<const Take>& take) { return take->id == id; });
            std::optional<Take> candidate;
            if (found != takes->end()) candidate = **found;
            std::lock_guard lock(last->mutex);
            if (candidate == last->take) return std::nullopt;
            last->take = candidate;
            return std::optional<std::optional<Take>>(std::in_place, std::move(candidate));
        });
}

AsyncKit::AsyncStream<TakeFact> TakeKeeper::facts() const
{
    return factsHub_.stream(AsyncKit::BufferingPolicy::unbounded());
}

AsyncKit::AsyncStream<TrashReceipt> TakeKeeper::receipts() const
{
    return receiptsHub_.stream(AsyncKit::BufferingPolicy::unbounded());
}

void TakeKeeper::add(Take take, bool broughtIn)
{
    const bool unchanged = !takes_.empty() && takes_.front() == take &&
                           std::count_if(takes_.begin(), takes_.end(), [&take](const Take& listed) {
                               return listed.id == take.id;
                           }) == 1;
    std::erase_if(takes_, [&take](const Take& listed) { return listed.id == take.id; });
    takes_.insert(takes_.begin(), take);
    sharing_.clear();
    // A take that cannot be written now is marked, so the next save tries again.
    if (!write(take)) unsaved_.insert(take.id);
    tell(TakeFact{TakeFact::Added{take.id, broughtIn}}, !unchanged);
}

std::optional<Take> TakeKeeper::change(const Uuid& id, const std::function<void(Take&)>& edit)
{
    const int index = indexOf(id);
    if (index < 0) return std::nullopt;
    Take& listed = takes_[index];
    const Take before = listed;
    edit(listed);
    if (listed != before) {
        if (std::size_t(index) < sharing_.size()) sharing_[std::size_t(index)].reset();
        unsaved_.insert(id);
        broadcast(true);
    }
    return takes_[index];
}

TakeKeeper::Replacement TakeKeeper::replace(const Uuid& id, Take take, std::optional<bool> differs)
{
    const int index = indexOf(id);
    if (index < 0) return {};
    Take& listed = takes_[std::size_t(index)];
    if (!(differs ? *differs : !(listed == take))) return {true, std::nullopt};
    Replacement done{true, std::exchange(listed, std::move(take))};
    if (std::size_t(index) < sharing_.size()) sharing_[std::size_t(index)].reset();
    unsaved_.insert(id);
    broadcast(true);
    return done;
}

TakeKeeper::Replacement TakeKeeper::restore(const Uuid& id, Take earlier)
{
    const int index = indexOf(id);
    if (index < 0) return {};
    const Take& listed = takes_[std::size_t(index)];
    earlier.name = listed.name;
    earlier.folder = listed.folder;
    earlier.original = listed.original;
    earlier.cloudCopy = listed.cloudCopy;
    return replace(id, std::move(earlier));
}

void TakeKeeper::rename(const Uuid& id, const std::string& name)
{
    std::string trimmed = trimmedName(name);
    if (trimmed.empty()) return;
    const int index = indexOf(id);
    if (index >= 0 && takes_[index].name == trimmed) return;
    change(id, [&trimmed](Take& take) { take.name = trimmed; });
}

void TakeKeeper::noteCloudCopy(std::optional<std::string> path, const Uuid& id)
{
    const int index = indexOf(id);
    if (index < 0) return;
    Take& listed = takes_[index];
    if (listed.cloudCopy == path) return;
    listed.cloudCopy = std::move(path);
    if (std::size_t(index) < sharing_.size()) sharing_[std::size_t(index)].reset();
    if (!write(listed)) unsaved_.insert(id);
    broadcast(true);
}

void TakeKeeper::trash(const Uuid& id)
{
    const int index = indexOf(id);
    if (index < 0) return;
    // A second press for the same recording right after the first is swallowed; another recording is
    // trashed at once.
    if (trashedAt_ && lastTrashedId_ == id && now_().secondsSince1970 - trashedAt_->secondsSince1970 <= 0.7) return;
    saveNow();
    const Take leaving = takes_[index];
    const std::optional<fs::path> place = TakeLibrary::trash(leaving); // a failure leaves everything as it was
    trashedAt_ = now_();
    lastTrashedId_ = id;
    takes_.erase(takes_.begin() + index);
    sharing_.clear();
    std::optional<TrashReceipt> receipt;
    if (place) {
        inTrash_[id] = TrashedPlace{*place, leaving.folder};
        receipt = TrashReceipt{id, leaving.name, lastTrashed_ ? lastTrashed_->number + 1 : 1};
        lastTrashed_ = receipt;
    }
    tell(TakeFact{TakeFact::Trashed{id, index}}, true);
    if (receipt) {
        receiptsHub_.send(*receipt);
        emit lastTrashedChanged();
    }
}

void TakeKeeper::putBack(const Uuid& id)
{
    auto entry = inTrash_.find(id);
    if (entry == inTrash_.end()) return;
    if (indexOf(id) >= 0) return;
    Take back;
    try {
        back = TakeLibrary::putBack(entry->second.place, entry->second.folder);
    } catch (const TakeLibrary::Failure& failure) {
        // The folder did move back but cannot be read: it is no longer in the Trash, so a second try must
        // not find its own folder in the way.
        if (failure.kind() == TakeLibrary::Failure::Kind::unreadable) inTrash_.erase(entry);
        throw;
    }
    inTrash_.erase(entry);
    std::vector<Take> takes = takes_;
    takes.insert(takes.begin() + std::ptrdiff_t(TakeLibrary::place(back, takes)), std::move(back));
    takes_ = TakeLibrary::linkingAngles(std::move(takes));
    sharing_.clear();
    tell(TakeFact{TakeFact::PutBack{id}}, true);
}

void TakeKeeper::save(const Uuid& id)
{
    if (!unsaved_.contains(id)) return;
    const int index = indexOf(id);
    if (index < 0 || write(takes_[index])) unsaved_.erase(id);
}

AsyncKit::TaskHandle<void> TakeKeeper::saveSoon(const Uuid& id)
{
    const int index = indexOf(id);
    std::optional<Take> taken;
    std::uint64_t turn = 0;
    if (index >= 0 && unsaved_.contains(id)) {
        taken = takes_[index];
        std::lock_guard lock(writes_->mutex);
        turn = writes_->latest[id] = ++writes_->count;
    }
    return AsyncKit::spawn(AsyncKit::poolExecutor(), [self = QPointer<TakeKeeper>(this), writes = writes_,
                                                      taken = std::move(taken), turn]() -> AsyncKit::Task<void> {
        if (!taken) co_return;
        bool written = false;
        std::string why;
        {
            std::lock_guard lock(writes->mutex);
            if (writes->latest[taken->id] != turn) co_return; // a later write of the take came first
            written = writeNow(*taken, &why);
        }
        co_await AsyncKit::onMain();
        if (!self) co_return;
        if (!written) {
            self->failures_[taken->id] = why;
            co_return;
        }
        self->failures_.erase(taken->id);
        const int now = self->indexOf(taken->id);
        if (now >= 0 && self->takes_[now] == *taken) self->unsaved_.erase(taken->id);
    });
}

std::vector<Uuid> TakeKeeper::saveNow()
{
    std::vector<Uuid> failed;
    std::set<Uuid> stillUnsaved;
    for (const Take& take : takes_) {
        if (!unsaved_.contains(take.id) || stillUnsaved.contains(take.id)) continue;
        if (!write(take)) {
            stillUnsaved.insert(take.id);
            failed.push_back(take.id);
        }
    }
    // Marks of takes that left the list are dropped unwritten.
    unsaved_ = std::move(stillUnsaved);
    return failed;
}

void TakeKeeper::reread()
{
    if (isHeld()) return;
    saveNow();
    // A whole reading now overtakes the one under way.
    const bool wasReading = isReading();
    reading_.reset();
    const bool changed = replaceTakes(loadLibrary());
    tell(TakeFact{TakeFact::Reread{}}, changed);
    if (wasReading) readingHub_.send(false);
}

std::shared_ptr<TakeKeeperHold> TakeKeeper::hold()
{
    return std::make_shared<TakeKeeperHold>(holds_);
}

void TakeKeeper::newcomers()
{
    // A change that settles while held is dropped; the next settled change or reread() picks it up.
    if (isHeld()) return;
    // The list is not whole yet: looked at again once it is.
    if (reading_) {
        reading_->changeSeen = true;
        return;
    }

    std::set<std::string> present;
    std::error_code error;
    fs::directory_iterator entries(root_, error);
    if (!error) {
        for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
            if (error) break;
            present.insert(it->path().filename().string());
        }
    }
    std::set<std::string> listed;
    for (const Take& take : takes_) listed.insert(take.folder.filename().string());
    if (present == listed) return;

    std::set<Uuid> readIds;
    for (const Take& take : loadLibrary()) readIds.insert(take.id);
    std::set<Uuid> listedIds;
    for (const Take& take : takes_) listedIds.insert(take.id);
    if (readIds == listedIds) return;

    saveNow();
    const bool changed = replaceTakes(loadLibrary());
    tell(TakeFact{TakeFact::Reread{}}, changed);
}

void TakeKeeper::startReading()
{
    std::vector<fs::path> folders = TakeLibrary::foldersByLastWrite(root_);
    if (folders.size() <= firstRead) {
        takes_ = loadLibrary();
        return;
    }
    // The folders written last first, until a screenful of takes is read (an unreadable folder does not count).
    std::vector<TakeLibrary::LeftOut> leftOut;
    std::vector<Take> first;
    std::size_t next = 0;
    while (first.size() < firstRead && next < folders.size()) {
        const std::size_t end = std::min(folders.size(), next + (firstRead - first.size()));
        std::vector<Take> read =
            TakeLibrary::read(std::vector<fs::path>(folders.begin() + std::ptrdiff_t(next), folders.begin() + std::ptrdiff_t(end)),
                              &leftOut);
        std::move(read.begin(), read.end(), std::back_inserter(first));
        next = end;
    }
    leftOut_ = std::move(leftOut);
    std::stable_sort(first.begin(), first.end(), [](const Take& a, const Take& b) { return a.created > b.created; });
    // Angles are linked once every take is known: a single fit among the first takes may not be the only one.
    std::unordered_set<Uuid> seen;
    tellApartCopies(first, seen);
    takes_ = std::move(first);
    if (next == folders.size()) {
        takes_ = TakeLibrary::linkingAngles(std::move(takes_));
        return;
    }
    reading_ = Reading{++readingTurns_, false};
    std::vector<fs::path> rest(std::make_move_iterator(folders.begin() + std::ptrdiff_t(next)),
                               std::make_move_iterator(folders.end()));
    AsyncKit::spawn(AsyncKit::utilityExecutor(), [self = QPointer<TakeKeeper>(this), turn = reading_->turn,
                                                   rest = std::move(rest)]() -> AsyncKit::Task<void> {
        std::vector<TakeLibrary::LeftOut> leftOut;
        std::vector<Take> takes = TakeLibrary::read(rest, &leftOut);
        co_await AsyncKit::onMain();
        if (!self || !self->reading_ || self->reading_->turn != turn) co_return;
        self->restRead(std::move(takes), std::move(leftOut));
    });
}

void TakeKeeper::restRead(std::vector<Take> rest, std::vector<TakeLibrary::LeftOut> leftOut)
{
    const bool changeSeen = reading_->changeSeen;
    reading_.reset();
    // A take listed meanwhile from one of these folders (brought in, put back) stays as it is listed.
    std::unordered_set<std::string> listedFolders;
    std::unordered_set<Uuid> seen;
    for (const Take& take : takes_) {
        listedFolders.insert(take.folder.string());
        seen.insert(take.id);
    }
    std::erase_if(rest, [&listedFolders](const Take& take) { return listedFolders.contains(take.folder.string()); });
    tellApartCopies(rest, seen);
    // Both lists are newest first; each later take goes where place() would put it, after every take of its
    // date or newer, and the listed ones keep their order.
    std::vector<Take> whole;
    whole.reserve(takes_.size() + rest.size());
    auto later = rest.begin();
    for (Take& listed : takes_) {
        while (later != rest.end() && listed.created < later->created) whole.push_back(std::move(*later++));
        whole.push_back(std::move(listed));
    }
    std::move(later, rest.end(), std::back_inserter(whole));
    takes_ = TakeLibrary::linkingAngles(std::move(whole));
    sharing_.clear();
    leftOut_.insert(leftOut_.end(), std::make_move_iterator(leftOut.begin()), std::make_move_iterator(leftOut.end()));
    tell(TakeFact{TakeFact::Reread{}}, true);
    readingHub_.send(false);
    if (changeSeen) newcomers();
}

AsyncKit::AsyncStream<bool> TakeKeeper::readingStream() const
{
    return readingHub_.stream(AsyncKit::BufferingPolicy::newest(1), isReading());
}

std::vector<Take> TakeKeeper::loadLibrary()
{
    std::vector<TakeLibrary::LeftOut> leftOut;
    std::vector<Take> takes = TakeLibrary::load(root_, &leftOut);
    leftOut_ = std::move(leftOut);
    std::unordered_set<Uuid> seen;
    tellApartCopies(takes, seen);
    return takes;
}

void TakeKeeper::tellApartCopies(std::vector<Take>& takes, std::unordered_set<Uuid>& seen)
{
    // A take folder copied by hand carries its original's id: the later one found gets an id of its own,
    // written at once, so both stay listed and every lookup by id finds one take.
    for (Take& take : takes) {
        if (seen.insert(take.id).second) continue;
        const Uuid copied = take.id;
        take.id = Uuid::random();
        seen.insert(take.id);
        qCInfo(keeperLog()).noquote() << "The recording in" << text(take.folder) << "had the id"
                                      << QString::fromStdString(copied.toString()) << "of another; it now has"
                                      << QString::fromStdString(take.id.toString());
        if (!write(take)) unsaved_.insert(take.id);
    }
}

bool TakeKeeper::write(const Take& take)
{
    // Asked for now and written now: a write of the take still waiting on the pool is dropped.
    std::lock_guard lock(writes_->mutex);
    writes_->latest[take.id] = ++writes_->count;
    std::string why;
    const bool written = writeNow(take, &why);
    if (written) failures_.erase(take.id);
    else failures_[take.id] = why;
    return written;
}

bool TakeKeeper::writeNow(const Take& take, std::string* why)
{
    try {
        TakeLibrary::save(take);
        return true;
    } catch (const std::exception& e) {
        qCWarning(keeperLog()).noquote() << "The recording" << text(take.folder) << "could not be saved:" << e.what();
        if (why) *why = e.what();
        return false;
    }
}

std::optional<std::string> TakeKeeper::unsavedBecause(const Uuid& id) const
{
    if (!unsaved_.contains(id)) return std::nullopt;
    auto found = failures_.find(id);
    if (found == failures_.end()) return std::nullopt;
    return found->second;
}

int TakeKeeper::indexOf(const Uuid& id) const
{
    for (std::size_t index = 0; index < takes_.size(); ++index) {
        if (takes_[index].id == id) return int(index);
    }
    return -1;
}

bool TakeKeeper::replaceTakes(std::vector<Take> takes)
{
    if (takes == takes_) return false;
    takes_ = std::move(takes);
    sharing_.clear();
    return true;
}

void TakeKeeper::broadcast(bool listChanged)
{
    takesHub_.sendMade([this] { return shared(); });
    if (listChanged) emit takesChanged();
}

void TakeKeeper::tell(const TakeFact& fact, bool listChanged)
{
    if (auto listener = listener_.lock()) listener->keeperDidChange(fact);
    factsHub_.send(fact);
    broadcast(listChanged);
}

} // namespace TakeKeeperKit

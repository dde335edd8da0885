#pragma once

#include "TakeKeeperKit/HoldCounter.h"
#include "TakeKeeperKit/Hub.h"
#include "TakeKeeperKit/LibraryWatch.h"
#include "TakeKeeperKit/TakeFact.h"
#include "TakeKeeperKit/TakeKeeperHold.h"
#include "TakeKeeperKit/TakeKeeperListening.h"
#include "TakeKeeperKit/TrashReceipt.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/TaskHandle.h>
#include <FoundationKit/Date.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <QObject>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace TakeKeeperKit {

// The one in-memory owner of every take of the library folder. The editor, the recorder, the library panel
// and the importer all read and change takes through it; it reaches the disk only through TakeLibrary.
//
// GUI thread only. takesChanged() and lastTrashedChanged() fire only when the value really changed; the
// streams can be read from any task.
class TakeKeeper : public QObject {
    Q_OBJECT

public:
    using Environment = std::map<std::string, std::string>;
    using Now = std::function<FoundationKit::Date()>;
    // The list as its readers get it: one list for all of them, sharing every take that did not change with
    // the lists before, so telling the readers of a change copies only the changed take.
    using SharedTakes = std::vector<std::shared_ptr<const RodeDid::Take>>;

    // What replacing a listed take did.
    struct Replacement {
        // The keeper lists a take with the id.
        bool held = false;
        // The take replaced, when the new one differed from it.
        std::optional<RodeDid::Take> replaced;
    };

    // A library of more folders than this is read in two steps: the takes written last (the newest, which fill
    // the first screen) at once, the rest on the low-priority pool.
    static constexpr std::size_t firstRead = 100;

    // `watchesLibrary` absent lets the environment decide: no watch under VANTREL_LIBRARY, VANTREL_SELFTEST,
    // VANTREL_SNAPSHOT, VANTREL_ANGLES or VANTREL_MATCH (any value, the empty one too).
    explicit TakeKeeper(const Environment& environment, Now now = &FoundationKit::Date::now,
                        std::optional<bool> watchesLibrary = std::nullopt, double settling = 1.5,
                        QObject* parent = nullptr);
    ~TakeKeeper() override;

    // Newest first. The reference stays valid until the keeper next changes its list.
    // While the library is still being read, only the takes read so far, in their order among themselves.
    const std::vector<RodeDid::Take>& takes() const { return takes_; }
    // The rest of a large library is still being read: the list, its order and its counts are not yet whole.
    bool isReading() const { return reading_.has_value(); }
    // Whether the library is still being read now, then at every change of it.
    AsyncKit::AsyncStream<bool> readingStream() const;
    const std::optional<TrashReceipt>& lastTrashed() const { return lastTrashed_; }
    const std::filesystem::path& root() const { return root_; }
    // The folders the last reading of the library could not read, left as they are (while it is still being read,
    // those found so far).
    const std::vector<RodeDid::TakeLibrary::LeftOut>& leftOut() const { return leftOut_; }
    std::shared_ptr<TakeKeeperListening> listener() const { return listener_.lock(); }
    void setListener(std::weak_ptr<TakeKeeperListening> listener) { listener_ = std::move(listener); }
    bool isWatching() const { return bool(watch_); }
    bool isHeld() const { return holds_->isHeld(); }

    // The first listed take with the id.
    std::optional<RodeDid::Take> take(const FoundationKit::Uuid& id) const;

    // The whole list now, then at every broadcast; a slow reader finds only the newest.
    AsyncKit::AsyncStream<std::shared_ptr<const SharedTakes>> takesStream() const;
    // A list with whether the library was still being read when it was sent.
    struct Listing {
        std::shared_ptr<const SharedTakes> takes;
        bool reading = false;
    };
    // As takesStream(), each list with its reading: the last list of a reading comes with reading false.
    AsyncKit::AsyncStream<Listing> listingStream() const;
    // The take now (or none), then only when it differs from what this reader was last given.
    AsyncKit::AsyncStream<std::optional<RodeDid::Take>> takeStream(const FoundationKit::Uuid& id) const;
    // Every fact and receipt after the call; nothing from before.
    AsyncKit::AsyncStream<TakeFact> facts() const;
    AsyncKit::AsyncStream<TrashReceipt> receipts() const;

    // Lists the take first (replacing any entry with its id), writes it and tells `added`.
    void add(RodeDid::Take take, bool broughtIn);
    // Edits the listed take in place; marks it unsaved and broadcasts only when it changed. None, without
    // calling the edit, when the id is not listed.
    std::optional<RodeDid::Take> change(const FoundationKit::Uuid& id, const std::function<void(RodeDid::Take&)>& edit);
    // Puts the take in place of the listed one with its id; marks it unsaved and broadcasts only when the two
    // differ. The take it replaced is handed back, moved out rather than copied, so an undo history keeps it
    // for nothing. `differs` says whether the two differ when the caller knows (an edit that compared the part
    // it changed); absent, they are compared.
    Replacement replace(const FoundationKit::Uuid& id, RodeDid::Take take, std::optional<bool> differs = std::nullopt);
    // Puts an earlier state back, keeping the current name, folder, original and cloud copy, as replace does.
    Replacement restore(const FoundationKit::Uuid& id, RodeDid::Take earlier);
    // Renames to the text without spaces and tabs at its ends; line breaks stay. Blank text does nothing.
    void rename(const FoundationKit::Uuid& id, const std::string& name);
    // Records where the take's cloud copy is and writes the take at once.
    void noteCloudCopy(std::optional<std::string> path, const FoundationKit::Uuid& id);
    // Moves the take to the Trash. Throws what TakeLibrary::trash throws; the take then stays listed.
    void trash(const FoundationKit::Uuid& id);
    // Brings a take this keeper trashed back. Throws TakeLibrary::Failure or std::filesystem::filesystem_error.
    void putBack(const FoundationKit::Uuid& id);
    // Writes the take when it is marked unsaved.
    void save(const FoundationKit::Uuid& id);
    // Why the last write of the take failed, while it is still marked unsaved; none once a write landed.
    std::optional<std::string> unsavedBecause(const FoundationKit::Uuid& id) const;
    // The same write done on the pool: the GUI thread only copies the take. The mark goes once the write has
    // landed (synced) and the take is still as written; a failed write is logged, told by `unsavedBecause` and
    // leaves the mark for the next save. Writes of one take land in the order asked for: one still waiting when
    // any later write of the take is asked for is dropped. The handle ends when the mark is settled. Keep the
    // keeper until then.
    AsyncKit::TaskHandle<void> saveSoon(const FoundationKit::Uuid& id);
    // Writes every marked listed take; answers the ids that could not be written (they stay marked).
    std::vector<FoundationKit::Uuid> saveNow();
    // Reads the whole library folder again, unless held.
    void reread();
    // Holds the keeper (no rereads, no watch) while the token lives.
    std::shared_ptr<TakeKeeperHold> hold();

signals:
    void takesChanged();
    void lastTrashedChanged();

private:
    struct TrashedPlace {
        std::filesystem::path place;
        std::filesystem::path folder;
    };

    // Which write of each take was asked for last; a write holds the mutex while it reaches the disk.
    struct Writes {
        std::mutex mutex;
        std::map<FoundationKit::Uuid, std::uint64_t> latest;
        std::uint64_t count = 0;
    };

    void newcomers();
    // Reads the first takes of a large library now and the rest on the pool; a small library at once.
    void startReading();
    void restRead(std::vector<RodeDid::Take> rest, std::vector<RodeDid::TakeLibrary::LeftOut> leftOut);
    std::vector<RodeDid::Take> loadLibrary();
    void tellApartCopies(std::vector<RodeDid::Take>& takes, std::unordered_set<FoundationKit::Uuid>& seen);
    bool write(const RodeDid::Take& take);
    static bool writeNow(const RodeDid::Take& take, std::string* why = nullptr);
    int indexOf(const FoundationKit::Uuid& id) const;
    // True when the list differs from the one it replaces.
    bool replaceTakes(std::vector<RodeDid::Take> takes);
    void broadcast(bool listChanged);
    std::shared_ptr<const SharedTakes> shared() const;
    void tell(const TakeFact& fact, bool listChanged);

    std::vector<RodeDid::Take> takes_;
    std::vector<RodeDid::TakeLibrary::LeftOut> leftOut_;
    std::weak_ptr<TakeKeeperListening> listener_;
    std::optional<TrashReceipt> lastTrashed_;
    std::filesystem::path root_;
    Now now_;
    std::shared_ptr<HoldCounter> holds_ = std::make_shared<HoldCounter>();
    std::set<FoundationKit::Uuid> unsaved_;
    std::map<FoundationKit::Uuid, std::string> failures_;
    std::shared_ptr<Writes> writes_ = std::make_shared<Writes>();
    std::optional<FoundationKit::Date> trashedAt_;
    std::optional<FoundationKit::Uuid> lastTrashedId_;
    std::map<FoundationKit::Uuid, TrashedPlace> inTrash_;
    std::unique_ptr<LibraryWatch> watch_;
    // The reading of the rest of the library under way: its turn, so a result overtaken by a whole reading is
    // dropped, and whether the folder watch saw a change meanwhile.
    struct Reading {
        std::uint64_t turn = 0;
        bool changeSeen = false;
    };
    std::optional<Reading> reading_;
    std::uint64_t readingTurns_ = 0;
    Hub<bool> readingHub_;
    // The shared copy of each listed take, index for index, made when a list is next handed out; a take's copy
    // goes when the take changes in place, every copy when the list changes otherwise.
    mutable SharedTakes sharing_;
    Hub<std::shared_ptr<const SharedTakes>> takesHub_;
    Hub<TakeFact> factsHub_;
    Hub<TrashReceipt> receiptsHub_;
};

} // namespace TakeKeeperKit

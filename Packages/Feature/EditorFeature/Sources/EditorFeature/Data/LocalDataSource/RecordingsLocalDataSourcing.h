#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/Take.h>
#include <TakeKeeperKit/TakeKeeper.h>
#include <TakeKeeperKit/TakeKeeperHold.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// The editor's way to the take keeper: the keeper's own operations, and storing a whole take. GUI thread.
class RecordingsLocalDataSourcing {
public:
    virtual ~RecordingsLocalDataSourcing() = default;

    virtual std::optional<RodeDid::Take> take(const FoundationKit::Uuid& id) const = 0;
    // The take now, then whenever it differs; none while the keeper does not hold it.
    virtual AsyncKit::AsyncStream<std::optional<RodeDid::Take>> takeStream(const FoundationKit::Uuid& id) const = 0;
    // Newest first. Valid until the keeper's list next changes.
    virtual const std::vector<RodeDid::Take>& takes() const = 0;
    // One list shared by every reader; unchanged takes are shared with the lists before.
    virtual AsyncKit::AsyncStream<std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes>> takesStream() const = 0;
    // Puts the take in place of the stored one; false when the keeper holds no recording with the id.
    virtual bool change(const FoundationKit::Uuid& id, RodeDid::Take take) = 0;
    // The same, handing back the stored take when the two differ (moved out, never copied); `differs` as the
    // keeper takes it.
    virtual TakeKeeperKit::TakeKeeper::Replacement replace(const FoundationKit::Uuid& id, RodeDid::Take take,
                                                           std::optional<bool> differs) = 0;
    // Puts an earlier state back, keeping the current name, folder, original and cloud copy; hands back the
    // take it replaced as replace does.
    virtual TakeKeeperKit::TakeKeeper::Replacement restore(const FoundationKit::Uuid& id, RodeDid::Take earlier) = 0;
    virtual void rename(const FoundationKit::Uuid& id, const std::string& name) = 0;
    // Lists the take first, writes it at once and announces it (brought in from a file, or not).
    virtual void add(RodeDid::Take take, bool broughtIn) = 0;
    // Throws the file system's error; the recording then stays.
    virtual void trash(const FoundationKit::Uuid& id) = 0;
    virtual std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold() = 0;
    virtual void saveNow() = 0;
    virtual void save(const FoundationKit::Uuid& id) = 0;
    // The same, written off the GUI thread; over once the write's outcome is known to `unsavedBecause`.
    virtual AsyncKit::Task<void> saveAside(FoundationKit::Uuid id)
    {
        save(id);
        co_return;
    }
    // Why the recording's last write failed while its change is still unwritten; none otherwise.
    virtual std::optional<std::string> unsavedBecause(const FoundationKit::Uuid&) const { return std::nullopt; }
};

} // namespace EditorFeature

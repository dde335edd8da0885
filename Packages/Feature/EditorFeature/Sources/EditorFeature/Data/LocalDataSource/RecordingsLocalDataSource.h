/*
 * Forwards each call to one take keeper held by reference, so the source has no recordings or
 * cache of its own and its readers see the keeper's state directly. Takes handed in are moved on
 * to the keeper, and what it reports comes back unaltered, except in the whole-take store, which
 * reduces the report to a yes or no.
 */
#pragma once

#include "EditorFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h"

#include <TakeKeeperKit/TakeKeeper.h>

namespace EditorFeature {

// The take keeper, passed through.
class RecordingsLocalDataSource final : public RecordingsLocalDataSourcing {
public:
    // The keeper outlives the source.
    explicit RecordingsLocalDataSource(TakeKeeperKit::TakeKeeper& keeper) : keeper(keeper) {}

    std::optional<RodeDid::Take> take(const FoundationKit::Uuid& id) const override { return keeper.take(id); }
    AsyncKit::AsyncStream<std::optional<RodeDid::Take>> takeStream(const FoundationKit::Uuid& id) const override
    {
        return keeper.takeStream(id);
    }
    // Hands out the keeper's own list without copying it, so a caller that needs it across a
    // change must copy it first.
    const std::vector<RodeDid::Take>& takes() const override { return keeper.takes(); }
    AsyncKit::AsyncStream<std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes>> takesStream() const override
    {
        return keeper.takesStream();
    }
    bool change(const FoundationKit::Uuid& id, RodeDid::Take take) override
    {
        // Only whether the keeper held the id is passed on; a handed-back earlier take is dropped
        // here, so a caller that wants it uses the three-argument replace.
        return keeper.replace(id, std::move(take)).held;
    }
    TakeKeeperKit::TakeKeeper::Replacement replace(const FoundationKit::Uuid& id, RodeDid::Take take,
                                                   std::optional<bool> differs) override
    {
        return keeper.replace(id, std::move(take), differs);
    }
    TakeKeeperKit::TakeKeeper::Replacement restore(const FoundationKit::Uuid& id, RodeDid::Take earlier) override
    {
        return keeper.restore(id, std::move(earlier));
    }
    void rename(const FoundationKit::Uuid& id, const std::string& name) override { keeper.rename(id, name); }
    void add(RodeDid::Take take, bool broughtIn) override { keeper.add(std::move(take), broughtIn); }
    void trash(const FoundationKit::Uuid& id) override { keeper.trash(id); }
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold() override { return keeper.hold(); }
    void saveNow() override { keeper.saveNow(); }
    void save(const FoundationKit::Uuid& id) override { keeper.save(id); }
    // Overrides the base's immediate save: this task finishes only after the keeper's saveSoon
    // does.
    AsyncKit::Task<void> saveAside(FoundationKit::Uuid id) override { co_await keeper.saveSoon(id); }
    std::optional<std::string> unsavedBecause(const FoundationKit::Uuid& id) const override
    {
        return keeper.unsavedBecause(id);
    }

    TakeKeeperKit::TakeKeeper& keeper;
};

} // namespace EditorFeature

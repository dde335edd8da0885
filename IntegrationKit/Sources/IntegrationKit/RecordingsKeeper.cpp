/*
 * Adapts the take keeper to the main window: the list is read from the keeper on demand, and the
 * keeper's facts are translated into recordings changes for a weakly held listener.
 */
#include "IntegrationKit/RecordingsKeeper.h"

#include <optional>

namespace IntegrationKit {

std::shared_ptr<RecordingsKeeper> RecordingsKeeper::make(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper)
{
    // The constructor is private, so make_shared cannot reach it. The object needs a shared owner
    // before it can be handed over as listener.
    std::shared_ptr<RecordingsKeeper> made(new RecordingsKeeper(keeper));
    keeper->setListener(made);
    return made;
}

std::vector<FoundationKit::Uuid> RecordingsKeeper::listedRecordings() const
{
    std::vector<FoundationKit::Uuid> ids;
    ids.reserve(keeper_->takes().size());
    for (const auto& take : keeper_->takes()) ids.push_back(take.id);
    return ids;
}

void RecordingsKeeper::keeperDidChange(const TakeKeeperKit::TakeFact& fact)
{
    using TakeKeeperKit::TakeFact;
    std::optional<RecordingsChange> change;
    if (const auto* trashed = std::get_if<TakeFact::Trashed>(&fact.value)) {
        change = RecordingsChange{RecordingsChange::Trashed{trashed->id, trashed->listedAt}};
    } else if (const auto* putBack = std::get_if<TakeFact::PutBack>(&fact.value)) {
        change = RecordingsChange{RecordingsChange::PutBack{putBack->id}};
    } else if (std::holds_alternative<TakeFact::Reread>(fact.value)) {
        change = RecordingsChange{RecordingsChange::Reread{}};
    }
    // A fact of another kind, such as an added take, leaves change empty and ends here.
    if (!change) return;
    if (auto listener = listener_.lock()) listener->recordingsDidChange(*change);
}

} // namespace IntegrationKit

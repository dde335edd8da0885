/*
 * Stores a whole take by moving it over the keeper's stored one inside its change callback.
 */
#include "EditorFeature/Data/LocalDataSource/RecordingsLocalDataSource.h"

namespace EditorFeature {

bool RecordingsLocalDataSource::change(const FoundationKit::Uuid& id, RodeDid::Take take)
{
    return keeper.change(id, [&take](RodeDid::Take& stored) { stored = std::move(take); }).has_value();
}

} // namespace EditorFeature

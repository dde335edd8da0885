/*
 * Turns library recordings into the candidates offered as angles of the open recording. Both list
 * overloads drop the open recording by id, keep the order of the rest and pass them to candidate,
 * which takes the carrying facts from CarriedMapper and the editor's enumerations from NameMapper.
 */
#include "EditorFeature/Data/Mapper/AngleCandidatesMapper.h"

#include "EditorFeature/Data/Mapper/CarriedMapper.h"
#include "EditorFeature/Data/Mapper/NameMapper.h"

namespace EditorFeature {

AngleCandidate AngleCandidatesMapper::candidate(const RodeDid::Take& take, const RodeDid::Take& open)
{
    // hasSound below is copied out of these facts, so the candidate's own flag and its carried
    // record cannot disagree.
    const Carried::Recording carried = CarriedMapper::map(take, open);
    return AngleCandidate{.id = take.id,
                          .name = take.name,
                          .duration = take.duration,
                          .kind = NameMapper::map<RecordingSourceKind>(take.source.kind),
                          .origin = NameMapper::origin(take.source.origin),
                          .hasSound = carried.hasSound,
                          .carried = carried};
}

std::vector<AngleCandidate> AngleCandidatesMapper::map(const std::vector<RodeDid::Take>& takes,
                                                       const RodeDid::Take& open)
{
    std::vector<AngleCandidate> candidates;
    for (const RodeDid::Take& take : takes) {
        if (take.id != open.id) candidates.push_back(candidate(take, open));
    }
    return candidates;
}

std::vector<AngleCandidate> AngleCandidatesMapper::map(const std::vector<std::shared_ptr<const RodeDid::Take>>& takes,
                                                       const RodeDid::Take& open)
{
    std::vector<AngleCandidate> candidates;
    for (const auto& take : takes) {
        // The list must hold no null entry, since the id is read at once.
        if (take->id != open.id) candidates.push_back(candidate(*take, open));
    }
    return candidates;
}

} // namespace EditorFeature

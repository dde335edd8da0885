#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"

#include <RodeDid/Take.h>

#include <memory>
#include <vector>

namespace EditorFeature {

// The recordings of the library that can become angles of the open one: every one but the open one, in the
// list's order.
struct AngleCandidatesMapper {
    AngleCandidatesMapper() = delete;

    static std::vector<AngleCandidate> map(const std::vector<RodeDid::Take>& takes, const RodeDid::Take& open);
    // The keeper's shared list.
    static std::vector<AngleCandidate> map(const std::vector<std::shared_ptr<const RodeDid::Take>>& takes,
                                           const RodeDid::Take& open);

    static AngleCandidate candidate(const RodeDid::Take& take, const RodeDid::Take& open);
};

} // namespace EditorFeature

#pragma once

#include "EditorFeature/Data/Model/PointerTrackDataModel.h"
#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"

#include <RodeDid/Take.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The pure core of editing: a change on a take gives the new take or a refusal, reading nothing else.
// The edits repository derives from it, so the computation is reached as EditsRepository::compute.
struct EditsComputing {
    struct Computed {
        struct Changed {
            RodeDid::Take take;
            std::optional<Placed> placed;
            std::optional<double> lookAt;
            bool operator==(const Changed&) const = default;
        };
        struct Refused {
            ChangeRefusal refusal = ChangeRefusal::nothingThere;
            bool operator==(const Refused&) const = default;
        };

        std::variant<Changed, Refused> value;

        static Computed changed(RodeDid::Take take, std::optional<Placed> placed = std::nullopt,
                                std::optional<double> lookAt = std::nullopt)
        {
            return {Changed{std::move(take), std::move(placed), lookAt}};
        }
        static Computed refused(ChangeRefusal refusal) { return {Refused{refusal}}; }

        bool operator==(const Computed&) const = default;
    };

    static Computed compute(const RecordingChange& change, const RodeDid::Take& take,
                            const std::optional<PointerTrackDataModel>& pointer);
};

} // namespace EditorFeature

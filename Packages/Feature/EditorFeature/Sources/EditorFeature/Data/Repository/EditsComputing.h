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
            // Whether take differs from the take computed on, where the change itself tells (it compared the
            // part it changed, or added a cut); absent, whoever stores the take compares the two.
            std::optional<bool> differs;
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
            return {Changed{std::move(take), std::move(placed), lookAt, std::nullopt}};
        }
        static Computed changed(RodeDid::Take take, bool differs, std::optional<Placed> placed,
                                std::optional<double> lookAt)
        {
            return {Changed{std::move(take), std::move(placed), lookAt, differs}};
        }
        static Computed refused(ChangeRefusal refusal) { return {Refused{refusal}}; }

        bool operator==(const Computed&) const = default;
    };

    // A pure function of its arguments: it works on a copy of the take and may run on any thread. A change
    // that finds nothing to do answers the take unchanged; a refusal carries no take. A change carrying a
    // number that is not finite is refused, since a take holding one could not be saved.
    static Computed compute(const RecordingChange& change, const RodeDid::Take& take,
                            const std::optional<PointerTrackDataModel>& pointer);

private:
    // Reached only through compute. Types are spelled out: an alias here would shadow names in the
    // derived repository.
    struct Dispatch;

    static bool isFinite(const RecordingChange& change);

    // Pieces, cuts and trims (EditsComputingPieces.cpp).
    static Computed split(const RecordingChange::Split& change, const RodeDid::Take& take);
    static Computed removePiece(int piece, const RodeDid::Take& take);
    static Computed movePieceEnd(const RecordingChange::MovePieceEnd& change, const RodeDid::Take& take);
    static Computed join(const RecordingChange::Join& change, const RodeDid::Take& take);
    static Computed rippleTrim(const RecordingChange::RippleTrim& change, const RodeDid::Take& take);
    static Computed cutRange(const RecordingChange::CutRange& change, const RodeDid::Take& take);
    static Computed trimmed(const RodeDid::Take& take, std::optional<double> start, std::optional<double> end);
    static Computed trimReset(const RodeDid::Take& take);

    // Transitions on cuts (EditsComputingTransitions.cpp).
    static Computed transitionChange(const RecordingChange::PutTransition& change, const RodeDid::Take& take);
    static Computed transitionChange(const RecordingChange::MoveTransition& change, const RodeDid::Take& take);
    static Computed transitionChange(const RecordingChange::TransitionKind& change, const RodeDid::Take& take);
    static Computed transitionChange(const RecordingChange::TransitionLength& change, const RodeDid::Take& take);
    static Computed transitionChange(const RecordingChange::TransitionCurve& change, const RodeDid::Take& take);
    static Computed transitionChange(const RecordingChange::TransitionDirection& change, const RodeDid::Take& take);
    static Computed transitionChange(const RecordingChange::TransitionCrossfadesAudio& change,
                                     const RodeDid::Take& take);
    static Computed transitionChange(const RecordingChange::ApplyTransitionToAll& change, const RodeDid::Take& take);
    static Computed transitionChange(const RecordingChange::RemoveTransition& change, const RodeDid::Take& take);
    static std::optional<double> midpoint(const FoundationKit::Uuid& cut, const RodeDid::Take& take);

    // Zooms (EditsComputingZooms.cpp).
    static Computed zoomChange(const RecordingChange::PlaceZoom& change, const RodeDid::Take& take,
                               const std::optional<PointerTrackDataModel>& pointer);
    static Computed zoomChange(const RecordingChange::MoveZoom& change, const RodeDid::Take& take,
                               const std::optional<PointerTrackDataModel>& pointer);
    static Computed zoomChange(const RecordingChange::RemoveZoom& change, const RodeDid::Take& take,
                               const std::optional<PointerTrackDataModel>& pointer);
    static Computed zoomChange(const RecordingChange::ZoomStyle& change, const RodeDid::Take& take,
                               const std::optional<PointerTrackDataModel>& pointer);
    static Computed zoomChange(const RecordingChange::PlacedZoom& change, const RodeDid::Take& take,
                               const std::optional<PointerTrackDataModel>& pointer);

    // Looks (EditsComputingLooks.cpp).
    static void cursorChange(const CursorChange& change, RodeDid::CursorStyle& style);
    static Computed backdropChange(const BackdropChange& change, const RodeDid::Take& take);
    static Computed cameraChange(const CameraChange& change, const RodeDid::Take& take);
    static void lookPresetChange(LookPreset preset, RodeDid::Take& take);

    // Recorded sounds, added clips and their lanes (EditsComputingSounds.cpp).
    static Computed soundChange(OwnSoundKind sound, const OwnSoundChange& change, const RodeDid::Take& take);
    static Computed clipChange(const FoundationKit::Uuid& clip, const ClipChange& change, const RodeDid::Take& take);
    static Computed laneMuted(const RecordingChange::LaneMuted& change, const RodeDid::Take& take);

    // Angles (EditsComputingAngles.cpp).
    static Computed angleChange(const RecordingChange::ShowAngle& change, const RodeDid::Take& take);
    static Computed angleChange(const RecordingChange::ToggleAngleHidden& change, const RodeDid::Take& take);
    static Computed angleChange(const RecordingChange::SplitAnglePiece& change, const RodeDid::Take& take);
    static Computed angleChange(const RecordingChange::RemoveAnglePiece& change, const RodeDid::Take& take);
    static Computed angleChange(const RecordingChange::MoveAnglePieceEnd& change, const RodeDid::Take& take);
    static Computed angleChange(const RecordingChange::MoveAnglePiece& change, const RodeDid::Take& take);
    static Computed angleChange(const RecordingChange::SlideAngle& change, const RodeDid::Take& take);
    static Computed angleChange(const RecordingChange::RemoveAngle& change, const RodeDid::Take& take);
    static Computed angleChange(const RecordingChange::ClearAnglePieces& change, const RodeDid::Take& take);
};

} // namespace EditorFeature

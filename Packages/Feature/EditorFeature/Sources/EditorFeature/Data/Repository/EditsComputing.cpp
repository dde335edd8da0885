/*
 * Turns one change and one take into a new take or a refusal, by visiting the change's variant
 * twice. The first visit, with Numbers, checks that the floating-point values the change carries
 * are finite; the second, with Dispatch, hands the change to the function that computes it.
 * Neither visit alters the take passed in: where a helper edits in place, Dispatch gives it a
 * copy. A new kind of change needs an overload in both visitors before this compiles.
 */
#include "EditorFeature/Data/Repository/EditsComputing.h"

#include <cmath>
#include <initializer_list>

namespace EditorFeature {

using Computed = EditsComputing::Computed;
using RodeDid::Take;

namespace {

// True when no value is NaN or infinite. Ranges are not looked at: a negative or huge number
// passes and is left to the function that computes the change.
bool finite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// An absent point carries no number, so it passes.
bool finite(const std::optional<FoundationKit::Point>& point)
{
    return !point || finite({point->x, point->y});
}

// Every number a change carries, case by case; a case without numbers is finite.
struct Numbers {
    bool operator()(const RecordingChange::Split& c) const { return finite({c.at}); }
    bool operator()(const RecordingChange::MovePieceEnd& c) const { return finite({c.to}); }
    bool operator()(const RecordingChange::RippleTrim& c) const { return finite({c.at}); }
    bool operator()(const RecordingChange::CutRange& c) const { return finite({c.start, c.end}); }
    bool operator()(const RecordingChange::PutTransition& c) const { return finite({c.near}); }
    // Of the whole look, its duration is the number tested; kind, curve and direction are names
    // rather than measures.
    bool operator()(const RecordingChange::MoveTransition& c) const { return finite({c.look.duration}); }
    bool operator()(const RecordingChange::TransitionLength& c) const { return finite({c.length}); }
    bool operator()(const RecordingChange::TrimStart& c) const { return finite({c.at}); }
    bool operator()(const RecordingChange::TrimEnd& c) const { return finite({c.at}); }
    bool operator()(const RecordingChange::PlaceZoom& c) const { return finite({c.at}); }
    // Both ends of the held stretch are tested as well as the shift, so one bad bound is enough to
    // refuse the move.
    bool operator()(const RecordingChange::MoveZoom& c) const { return finite({c.held.lower, c.held.upper, c.by}); }
    bool operator()(const RecordingChange::RemoveZoom& c) const
    {
        // A zoom stretch that comes from clicks is identified by its start time, so even a removal
        // can carry a number. Other kinds of id pass.
        const auto* clicks = std::get_if<ZoomStretchID::Clicks>(&c.zoom.value);
        return !clicks || finite({clicks->start});
    }
    bool operator()(const RecordingChange::ZoomStyle& c) const
    {
        // Style changes other than the level pass untested, so a new style case that carries a
        // number needs its own test here.
        const auto* level = std::get_if<ZoomStyleChange::Level>(&c.change.value);
        return !level || finite({level->level});
    }
    bool operator()(const RecordingChange::PlacedZoom& c) const
    {
        if (const auto* level = std::get_if<PlacedZoomChange::Level>(&c.change.value)) return finite({level->level});
        // Anything that is not a level is taken to be an aim. std::get throws on another
        // alternative, so a third case in PlacedZoomChange must be handled before this line.
        return finite(std::get<PlacedZoomChange::Aim>(c.change.value).aim);
    }
    bool operator()(const RecordingChange::Cursor& c) const
    {
        // Size and smoothing are the numeric cases; the rest fall through to true. The compiler
        // does not point out a new numeric case here, unlike one added to RecordingChange itself.
        if (const auto* size = std::get_if<CursorChange::Size>(&c.change.value)) return finite({size->size});
        if (const auto* s = std::get_if<CursorChange::Smoothing>(&c.change.value)) return finite({s->smoothing});
        return true;
    }
    bool operator()(const RecordingChange::Backdrop& c) const
    {
        // Margin, rounding and shadow are tested one by one because the change holds exactly one
        // of them at a time.
        if (const auto* m = std::get_if<BackdropChange::Margin>(&c.change.value)) return finite({m->margin});
        if (const auto* r = std::get_if<BackdropChange::Rounding>(&c.change.value)) return finite({r->rounding});
        if (const auto* s = std::get_if<BackdropChange::Shadow>(&c.change.value)) return finite({s->shadow});
        return true;
    }
    bool operator()(const RecordingChange::Camera& c) const
    {
        if (const auto* size = std::get_if<CameraChange::Size>(&c.change.value)) return finite({size->size});
        if (const auto* place = std::get_if<CameraChange::Place>(&c.change.value)) return finite({place->x, place->y});
        // A moved camera carries a point and the size of the area it was moved in, and all four
        // numbers must be finite. A width or height of 0 passes this test.
        if (const auto* moved = std::get_if<CameraChange::Moved>(&c.change.value)) {
            return finite({moved->to.x, moved->to.y, moved->in.width, moved->in.height});
        }
        return true;
    }
    bool operator()(const RecordingChange::OwnSound& c) const
    {
        // The lambda is compiled once for each alternative, and if constexpr keeps only the branch
        // whose field exists there. The last else accepts alternatives it does not name, so a new
        // one with a number needs a branch of its own.
        return std::visit(
            [](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, OwnSoundChange::Volume>) return finite({s.volume});
                else if constexpr (std::is_same_v<S, OwnSoundChange::Split>) return finite({s.at});
                else if constexpr (std::is_same_v<S, OwnSoundChange::MovePartEnd>) return finite({s.to});
                else if constexpr (std::is_same_v<S, OwnSoundChange::PartVolume>) return finite({s.volume});
                else return true;
            },
            c.change.value);
    }
    bool operator()(const RecordingChange::Clip& c) const
    {
        // Works as for a recorded sound: split, move, trim and volume are tested, and other clip
        // changes pass.
        return std::visit(
            [](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, ClipChange::Split>) return finite({s.at});
                else if constexpr (std::is_same_v<S, ClipChange::Move>) return finite({s.to});
                else if constexpr (std::is_same_v<S, ClipChange::Trim>) return finite({s.to});
                else if constexpr (std::is_same_v<S, ClipChange::Volume>) return finite({s.volume});
                else return true;
            },
            c.change.value);
    }
    bool operator()(const RecordingChange::ShowAngle& c) const { return finite({c.at}); }
    bool operator()(const RecordingChange::SplitAnglePiece& c) const { return finite({c.at}); }
    bool operator()(const RecordingChange::MoveAnglePieceEnd& c) const { return finite({c.to}); }
    bool operator()(const RecordingChange::MoveAnglePiece& c) const { return finite({c.to}); }
    // A slide is a distance, so a negative value is as finite as a positive one.
    bool operator()(const RecordingChange::SlideAngle& c) const { return finite({c.by}); }

    // From here on the cases hold no floating-point number. They are listed singly rather than
    // caught by a template, so that a new kind of change cannot slip past the check unnoticed. The
    // piece index in RemovePiece is an integer and cannot be NaN; whether such a piece exists is
    // not tested here.
    bool operator()(const RecordingChange::RemovePiece&) const { return true; }
    bool operator()(const RecordingChange::Join&) const { return true; }
    bool operator()(const RecordingChange::TransitionKind&) const { return true; }
    bool operator()(const RecordingChange::TransitionCurve&) const { return true; }
    bool operator()(const RecordingChange::TransitionDirection&) const { return true; }
    bool operator()(const RecordingChange::TransitionCrossfadesAudio&) const { return true; }
    bool operator()(const RecordingChange::ApplyTransitionToAll&) const { return true; }
    bool operator()(const RecordingChange::RemoveTransition&) const { return true; }
    bool operator()(const RecordingChange::ApplyLookPreset&) const { return true; }
    bool operator()(const RecordingChange::LaneMuted&) const { return true; }
    bool operator()(const RecordingChange::ToggleAngleHidden&) const { return true; }
    bool operator()(const RecordingChange::RemoveAnglePiece&) const { return true; }
    bool operator()(const RecordingChange::RemoveAngle&) const { return true; }
    bool operator()(const RecordingChange::TrimReset&) const { return true; }
    bool operator()(const RecordingChange::ClearAnglePieces&) const { return true; }
};

} // namespace

bool EditsComputing::isFinite(const RecordingChange& change)
{
    // std::visit needs an overload for every alternative, which is what ties Numbers to the full
    // list of changes.
    return std::visit(Numbers{}, change.value);
}

// One overload per case and no catch-all, so a new case fails to compile until it is computed.
struct EditsComputing::Dispatch {
    // Both members are references to the arguments of compute(), so a Dispatch must not outlive
    // that call.
    const Take& take;
    const std::optional<PointerTrackDataModel>& pointer;

    Computed operator()(const RecordingChange::Split& c) const { return split(c, take); }
    // Passes the bare index, as removePiece() takes no change object.
    Computed operator()(const RecordingChange::RemovePiece& c) const { return removePiece(c.piece, take); }
    Computed operator()(const RecordingChange::MovePieceEnd& c) const { return movePieceEnd(c, take); }
    Computed operator()(const RecordingChange::Join& c) const { return join(c, take); }
    Computed operator()(const RecordingChange::RippleTrim& c) const { return rippleTrim(c, take); }
    Computed operator()(const RecordingChange::CutRange& c) const { return cutRange(c, take); }
    // The transition cases share one function name and the type of c picks the overload, so each
    // needs its own line even though the bodies look alike.
    Computed operator()(const RecordingChange::PutTransition& c) const { return transitionChange(c, take); }
    Computed operator()(const RecordingChange::MoveTransition& c) const { return transitionChange(c, take); }
    Computed operator()(const RecordingChange::TransitionKind& c) const { return transitionChange(c, take); }
    Computed operator()(const RecordingChange::TransitionLength& c) const { return transitionChange(c, take); }
    Computed operator()(const RecordingChange::TransitionCurve& c) const { return transitionChange(c, take); }
    Computed operator()(const RecordingChange::TransitionDirection& c) const { return transitionChange(c, take); }
    Computed operator()(const RecordingChange::TransitionCrossfadesAudio& c) const
    {
        return transitionChange(c, take);
    }
    Computed operator()(const RecordingChange::ApplyTransitionToAll& c) const { return transitionChange(c, take); }
    Computed operator()(const RecordingChange::RemoveTransition& c) const { return transitionChange(c, take); }
    // Moves one edge and passes the other as the take has it, so both trims go through the same
    // function. On a take trimmed from 2 to 10, a TrimStart at 3 calls trimmed(take, 3, 10), and a
    // TrimEnd at 8 calls trimmed(take, 2, 8).
    Computed operator()(const RecordingChange::TrimStart& c) const { return trimmed(take, c.at, take.trimEnd); }
    Computed operator()(const RecordingChange::TrimEnd& c) const { return trimmed(take, take.trimStart, c.at); }
    // Zoom changes are the ones that are also given the pointer track; it may be absent.
    Computed operator()(const RecordingChange::PlaceZoom& c) const { return zoomChange(c, take, pointer); }
    Computed operator()(const RecordingChange::MoveZoom& c) const { return zoomChange(c, take, pointer); }
    Computed operator()(const RecordingChange::RemoveZoom& c) const { return zoomChange(c, take, pointer); }
    Computed operator()(const RecordingChange::ZoomStyle& c) const { return zoomChange(c, take, pointer); }
    Computed operator()(const RecordingChange::PlacedZoom& c) const { return zoomChange(c, take, pointer); }
    Computed operator()(const RecordingChange::Cursor& c) const
    {
        // cursorChange() edits a style in place and the take here is const, so the edit is made on
        // a copy.
        Take copy = take;
        cursorChange(c.change, copy.style);
        // This form of changed() leaves differs empty: setting the size the cursor already has
        // still answers a changed take, and whoever stores it finds by comparing that nothing
        // moved.
        return Computed::changed(std::move(copy));
    }
    Computed operator()(const RecordingChange::Backdrop& c) const { return backdropChange(c.change, take); }
    Computed operator()(const RecordingChange::Camera& c) const { return cameraChange(c.change, take); }
    Computed operator()(const RecordingChange::ApplyLookPreset& c) const
    {
        // A preset is given the whole take rather than just its style, so the copy is again made
        // before the call.
        Take copy = take;
        lookPresetChange(c.preset, copy);
        return Computed::changed(std::move(copy));
    }
    // Sound and clip changes are nested: the outer change names the sound or clip, and the inner
    // one says what to do with it.
    Computed operator()(const RecordingChange::OwnSound& c) const { return soundChange(c.sound, c.change, take); }
    Computed operator()(const RecordingChange::Clip& c) const { return clipChange(c.clip, c.change, take); }
    Computed operator()(const RecordingChange::LaneMuted& c) const { return laneMuted(c, take); }
    Computed operator()(const RecordingChange::ShowAngle& c) const { return angleChange(c, take); }
    Computed operator()(const RecordingChange::ToggleAngleHidden& c) const { return angleChange(c, take); }
    Computed operator()(const RecordingChange::SplitAnglePiece& c) const { return angleChange(c, take); }
    Computed operator()(const RecordingChange::RemoveAnglePiece& c) const { return angleChange(c, take); }
    Computed operator()(const RecordingChange::MoveAnglePieceEnd& c) const { return angleChange(c, take); }
    Computed operator()(const RecordingChange::MoveAnglePiece& c) const { return angleChange(c, take); }
    Computed operator()(const RecordingChange::SlideAngle& c) const { return angleChange(c, take); }
    Computed operator()(const RecordingChange::RemoveAngle& c) const { return angleChange(c, take); }
    // Has nothing to pass on but the take, while ClearAnglePieces hands over its change so that
    // the right angleChange() overload is chosen.
    Computed operator()(const RecordingChange::TrimReset&) const { return trimReset(take); }
    Computed operator()(const RecordingChange::ClearAnglePieces& c) const { return angleChange(c, take); }
};

EditsComputing::Computed EditsComputing::compute(const RecordingChange& change, const RodeDid::Take& take,
                                                 const std::optional<PointerTrackDataModel>& pointer)
{
    // Must come before the dispatch. Comparisons with NaN are false, so a test such as at < start
    // would not stop one, and it could end up in the take. A Split whose at is NaN is answered
    // here with nothingThere, the same refusal a change can give for other reasons, so callers
    // cannot tell the two apart.
    if (!isFinite(change)) return Computed::refused(ChangeRefusal::nothingThere);
    // The Dispatch is a temporary that lives until the visit returns, long enough for the
    // references it holds.
    return std::visit(Dispatch{take, pointer}, change.value);
}

} // namespace EditorFeature

#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/TrackViews/TrackMarksViewModel.h"
#include "EditorFeature/UI/TrackViews/TrackMarksViewModelMapper.h"
#include "EditorFeature/UI/TracksLayout/TracksLayoutViewModel.h"
#include "EditorFeature/UI/TracksLayout/TracksLayoutViewModelMapper.h"
#include "EditorFeature/UI/TracksLayout/TracksZoomReducer.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>

namespace EditorFeature {

// How much of the editor's window the tracks take: their height (dragging the line, a double click puts it
// back), folding them away, the picture alone, and the keyboard help; with the tracks' zoom as its child.
// - The remembered layout is read once, at the first appearance, unless one was handed in.
// - Height and fold are written when the user lets go, double-clicks or folds; one write at a time, the
//   newest winning. Picture alone is never written, only told to the editor's host.
// - Each decision of the user is one line on the layout log; a drag logs and writes nothing until let go.
// - Whatever changes the room of the tracks or their zoom answers `laidOut`, and the timeline lays the frame
//   out again.
class TracksLayoutReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        EditorLayout layout;
        // The layout need not be read.
        bool isHandedLayout = false;
        // The editor's whole height, as last measured.
        double available = 0;
        // The height shown when the drag under way began.
        std::optional<double> heldTracks;
        bool showsKeys = false;
        std::optional<TrackFrame> frame;
        TracksLayoutViewModel view = TracksLayoutViewModel::empty();
        TrackMarksViewModel marks = TrackMarksViewModel::empty();
        TracksZoomReducer::State zoom;
        bool isObserving = false;
        bool isFinished = false;

        // Without a layout the default one (no height, not folded, not alone, remembering) holds until the
        // remembered one arrives.
        static State make(FoundationKit::Uuid id, std::optional<EditorLayout> handed = std::nullopt,
                          TracksZoomReducer::State zoom = {});

        double width() const { return zoom.width; }
        double magnified() const { return zoom.magnified; }

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, layout, isHandedLayout, available, heldTracks, showsKeys, frame, view, marks, zoom,
                        isObserving, isFinished)
    };

    // The editor's whole height.
    struct HeightMeasured {
        double height = 0;
        bool operator==(const HeightMeasured&) const = default;
        STOREKIT_FIELDS(height)
    };
    // The tracks' width.
    struct WidthMeasured {
        double width = 0;
        bool operator==(const WidthMeasured&) const = default;
        STOREKIT_FIELDS(width)
    };
    // Points the line moved since the drag began, downward positive.
    struct LineDragged {
        double dy = 0;
        bool operator==(const LineDragged&) const = default;
        STOREKIT_FIELDS(dy)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct LineLetGo {
        bool operator==(const LineLetGo&) const = default;
    };
    struct LineDoubleClicked {
        bool operator==(const LineDoubleClicked&) const = default;
    };
    struct FoldTapped {
        bool operator==(const FoldTapped&) const = default;
    };
    struct AloneTapped {
        bool operator==(const AloneTapped&) const = default;
    };
    struct EscapePressed {
        bool operator==(const EscapePressed&) const = default;
    };
    struct KeysTapped {
        bool operator==(const KeysTapped&) const = default;
    };
    struct KeysDismissed {
        bool operator==(const KeysDismissed&) const = default;
    };
    using View = std::variant<HeightMeasured, WidthMeasured, LineDragged, OnAppear, LineLetGo, LineDoubleClicked,
                              FoldTapped, AloneTapped, EscapePressed, KeysTapped, KeysDismissed>;

    struct LayoutRead {
        EditorLayout layout;
        bool operator==(const LayoutRead&) const = default;
        STOREKIT_FIELDS(layout)
    };
    struct Laid {
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(frame)
    };
    // Seconds of the recording to bring into sight.
    struct Follow {
        double time = 0;
        bool operator==(const Follow&) const = default;
        STOREKIT_FIELDS(time)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<LayoutRead, Laid, Follow, SceneFinished>;

    // Lay the track frame out again.
    struct LaidOut {
        bool operator==(const LaidOut&) const = default;
    };
    using Delegate = std::variant<LaidOut>;

    using Action = std::variant<View, Internal, TracksZoomReducer::Action, Delegate>;

    explicit TracksLayoutReducer(std::string stopRecordingKey = {});

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { keep };
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;
    Effect onZoom(State& state, const TracksZoomReducer::Action& action) const;

    Effect on(State& state, const HeightMeasured& action) const;
    Effect on(State& state, const WidthMeasured& action) const;
    Effect on(State& state, const LineDragged& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const LineLetGo& action) const;
    Effect on(State& state, const LineDoubleClicked& action) const;
    Effect on(State& state, const FoldTapped& action) const;
    Effect on(State& state, const AloneTapped& action) const;
    Effect on(State& state, const EscapePressed& action) const;
    Effect on(State& state, const KeysTapped& action) const;
    Effect on(State& state, const KeysDismissed& action) const;
    Effect on(State& state, const LayoutRead& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Follow& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    void remap(State& state) const;
    Effect keeping(const EditorLayout& layout) const;
    Effect toggledAlone(State& state, bool alone) const;
    static Effect telling(bool alone);
    static double shownNow(const State& state);
    static void log(const std::string& line);

    TracksZoomReducer zoom_;
    TracksLayoutViewModelMapper mapper_;
    TrackMarksViewModelMapper marksMapper_;
};

} // namespace EditorFeature

#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Sounds/SoundsPart.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// One volume part on its lane, in points of the tracks' visible area; views do no arithmetic on time.
struct SoundBlockViewModel {
    FoundationKit::Uuid id;
    // The left edge; negative when scrolled past.
    double x = 0;
    // Never below 8.
    double width = 8;
    // The visible stretch, from the block's left edge.
    double near = 0;
    double far = 0;
    // Only over the visible stretch; x from `near`, y from the block's top.
    std::vector<FoundationKit::Rect> bars;
    // The volume line, from the block's top: 4 at full level, 22 at silence.
    double lineY = 4;
    std::string levelText;
    bool isPicked = false;
    // The whole sound is muted.
    bool isMuted = false;
    // Its volume line is being dragged.
    bool isHeld = false;

    bool operator==(const SoundBlockViewModel&) const = default;
    STOREKIT_FIELDS(id, x, width, near, far, bars, lineY, levelText, isPicked, isMuted, isHeld)
};

struct SoundLaneViewModel {
    OwnSoundKind kind = OwnSoundKind::system;
    // The base line, 1 point high, from time 0 to the recording's end.
    FoundationKit::Rect silence;
    // One per part at least 0.01 points wide on the drawn scale, in the parts' order.
    std::vector<SoundBlockViewModel> blocks;

    // The first block of that part.
    const SoundBlockViewModel* block(const FoundationKit::Uuid& id) const;

    bool operator==(const SoundLaneViewModel&) const = default;
    STOREKIT_FIELDS(kind, silence, blocks)
};

struct SoundsTrackViewModel {
    std::vector<SoundLaneViewModel> lanes;

    static SoundsTrackViewModel empty() { return {}; }
    // The first lane of that sound.
    const SoundLaneViewModel* lane(OwnSoundKind kind) const;

    bool operator==(const SoundsTrackViewModel&) const = default;
    STOREKIT_FIELDS(lanes)
};

struct SoundsTrackInput {
    SoundsPart part;
    TrackFrame frame;
    // Per sound, its peaks spread evenly over the recording's whole duration.
    std::map<OwnSoundKind, std::vector<float>> waveforms;
    // The part whose volume line is being dragged.
    std::optional<SoundPartKey> held;

    bool operator==(const SoundsTrackInput&) const = default;
};

// A waveform read for one block's visible stretch. It holds a function, so it has no equality.
struct WaveBarsInput {
    // None: no bars. Not owned: the caller's waveform outlives the call.
    const std::vector<float>* peaks = nullptr;
    double width = 0;
    double near = 0;
    double far = 0;
    // For a position in the block, the fraction 0...1 of the recording's duration shown there.
    std::function<std::optional<double>(double)> reading;
    // The fraction of the recording's duration one 3-point bar step covers.
    double bar = 0;
    double volume = 1;
    // A further factor on the volume.
    double over = 1;
};

// Bars on a 3-point pitch counted from the block's left edge, 2 points wide and centred on y 13, each as high
// as the loudest peak its pitch covers; only between near and far, so a long part costs its visible width.
struct WaveBarsMapper {
    using Input = WaveBarsInput;
    using Output = std::vector<FoundationKit::Rect>;

    static constexpr double pitch = 3;

    std::vector<FoundationKit::Rect> map(const WaveBarsInput& input) const;
};

struct SoundsTrackViewModelMapper {
    using Input = SoundsTrackInput;
    using Output = SoundsTrackViewModel;

    // A block is never drawn narrower, in points.
    static constexpr double minWidth = 8;
    // A part narrower than this on the drawn scale gets no block.
    static constexpr double leastWidth = 0.01;

    WaveBarsMapper waveBars;

    SoundsTrackViewModel map(const SoundsTrackInput& input) const;
};

} // namespace EditorFeature

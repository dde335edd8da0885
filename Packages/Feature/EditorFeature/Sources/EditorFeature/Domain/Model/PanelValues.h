#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <FoundationKit/EnumText.h>
#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/CaseList.h>

#include <QImage>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small values between the editor's data layer and its screens: the inspector's tab, picked files, pictures
// and what the player reports.
namespace EditorFeature {

// Raw values are the case names.
enum class PanelTab { cursor, zoom, backdrop, audio, camera };

enum class PickedFileKind { sound, videoOrPicture, angleVideo, cursorPicture, backdropPicture };

// Decides the folder a kept look picture goes to.
enum class LookPictureKind { cursor, backdrop };

} // namespace EditorFeature

namespace RodeDid {

template <>
struct CaseList<EditorFeature::PanelTab> {
    static constexpr std::array values{EditorFeature::PanelTab::cursor, EditorFeature::PanelTab::zoom,
                                       EditorFeature::PanelTab::backdrop, EditorFeature::PanelTab::audio,
                                       EditorFeature::PanelTab::camera};
};

} // namespace RodeDid

namespace EditorFeature {

std::string_view toString(PanelTab value);
std::optional<PanelTab> fromString(FoundationKit::EnumTag<PanelTab>, std::string_view text);

// Every tab, whatever the recording has: the rail marks the ones that do nothing.
std::vector<PanelTab> panelTabs(bool hasPointer, bool hasCamera);
// The wanted tab when the recording has what it shows, else the first one it has.
PanelTab showingTab(PanelTab wanted, bool hasPointer, bool hasCamera);

// One still; equal only to a picture of the very same image.
struct Picture {
    std::shared_ptr<const QImage> image;

    bool operator==(const Picture& other) const { return image == other.image; }
};

// How the player shows the picture at a moment.
struct PlayerView {
    // The point of the recorded picture at the centre, 0 ... 1 each way.
    FoundationKit::Point centre{0.5, 0.5};
    // 1 shows the whole picture.
    double scale = 1;

    bool operator==(const PlayerView&) const = default;
};

struct PlayerStanding {
    double time = 0;
    bool playing = false;

    bool operator==(const PlayerStanding&) const = default;
};

// The playhead read once.
struct PlayheadMoment {
    double time = 0;
    // Source time: while playing, the playing movie's time mapped back through the kept pieces.
    double now = 0;

    bool operator==(const PlayheadMoment&) const = default;
};

struct PlayerStill {
    // The stretch of the recording the still stands for.
    double from = 0;
    double to = 0;
    Picture picture;

    bool operator==(const PlayerStill&) const = default;
};

// Everything the tracks draw from the player.
struct PlayerPictures {
    // In time order.
    std::vector<PlayerStill> filmstrip;
    // By the angle's file name.
    std::map<std::string, std::vector<PlayerStill>> angleStrips;
    std::map<OwnSoundKind, std::vector<float>> waveforms;
    // By clip id.
    std::map<FoundationKit::Uuid, std::vector<float>> clipWaveforms;
    // Press times.
    std::vector<double> clicks;

    bool operator==(const PlayerPictures&) const = default;
};

} // namespace EditorFeature

#pragma once

#include "RecordingFeature/Domain/Model/SourceID.h"
#include "RecordingFeature/Domain/Model/SourceKind.h"
#include "RecordingFeature/UI/Sources/SourcesViewModel.h"

#include <FoundationKit/Geometry.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace RecordingFeature {

// What the source cards view model is made of.
struct SourceCardsInput {
    SourcesViewModel sources;
    SourceKind kind = SourceKind::display;
    std::optional<SourceID> chosen;

    bool operator==(const SourceCardsInput&) const = default;
};

// One of the four kind tiles, identified by its kind.
struct KindTileViewModel {
    SourceKind kind = SourceKind::display;
    std::string symbol;
    std::string title;
    std::string detail;
    bool isChosen = false;

    bool operator==(const KindTileViewModel&) const = default;
};

// What a click on a card does: choose its source, or open the area picker on a display.
struct SourceCardTarget {
    struct Choose {
        SourceID source;
        bool operator==(const Choose&) const = default;
    };
    struct DrawArea {
        std::uint32_t display = 0;
        bool operator==(const DrawArea&) const = default;
    };

    std::variant<Choose, DrawArea> value = Choose{};

    static SourceCardTarget choose(SourceID source) { return {Choose{std::move(source)}}; }
    static SourceCardTarget drawArea(std::uint32_t display) { return {DrawArea{display}}; }

    bool operator==(const SourceCardTarget&) const = default;
};

// One card of the chosen kind, identified by `id` (camera cards' begin with "camera-").
struct SourceCardViewModel {
    std::string id;
    SourceCardTarget target;
    std::string title;
    std::string detail;  // the size, the camera's kind or the drawing hint
    std::string symbol;
    std::shared_ptr<const QImage> picture;  // compared by identity; none for cameras
    bool isChosen = false;
    // A drawn area as fractions of its display's size, for marking it on the picture.
    std::optional<FoundationKit::Rect> area;

    bool operator==(const SourceCardViewModel&) const = default;
};

// What will be recorded, or what is missing (a warning).
struct HeadlineViewModel {
    std::string text;
    bool isWarning = false;

    bool operator==(const HeadlineViewModel&) const = default;
};

struct SourceCardsViewModel {
    std::vector<KindTileViewModel> kinds;  // always display, window, region, camera
    std::optional<std::string> prompt;
    std::vector<SourceCardViewModel> cards;
    HeadlineViewModel headline;

    // Nothing listed, the display kind, nothing chosen.
    static const SourceCardsViewModel& initial();

    bool operator==(const SourceCardsViewModel&) const = default;
};

} // namespace RecordingFeature

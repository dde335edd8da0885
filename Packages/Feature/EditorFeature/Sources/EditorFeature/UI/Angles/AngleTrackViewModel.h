#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/Angles/AnglesPart.h"
#include "EditorFeature/UI/Pictures/StillViewModel.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Every shape of an angle row is in the tracks' points: x from the rows' left edge, y from the top of the
// 44-point row; shapes stand 5 points below its top and are 34 tall.
namespace EditorFeature {

// One filmstrip still: the part of the row it covers and where the whole picture is drawn, at its own aspect,
// covering that part. Equal only with the very same image.
struct AngleStillViewModel {
    FoundationKit::Rect slot;
    FoundationKit::Rect drawn;
    Picture picture;

    bool operator==(const AngleStillViewModel&) const = default;
    STOREKIT_FIELDS(slot, drawn, picture)
};

// A lane's stills, worked out once and shared by every stretch of it and every copy of the row: a lay-out hands
// the list on, not its hundreds of stills. Read like a vector; equal when the stills are.
class AngleStillsViewModel {
public:
    using List = std::vector<AngleStillViewModel>;
    using const_iterator = List::const_iterator;

    AngleStillsViewModel() = default;
    AngleStillsViewModel(List stills)
        : list_(stills.empty() ? nullptr : std::make_shared<const List>(std::move(stills)))
    {
    }

    const List& list() const
    {
        static const List none;
        return list_ ? *list_ : none;
    }
    const_iterator begin() const { return list().begin(); }
    const_iterator end() const { return list().end(); }
    std::size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    const AngleStillViewModel& at(std::size_t index) const { return list().at(index); }
    const AngleStillViewModel& operator[](std::size_t index) const { return list()[index]; }

    bool operator==(const AngleStillsViewModel& other) const { return list_ == other.list_ || list() == other.list(); }

private:
    std::shared_ptr<const List> list_;
};

// A reach or a shown stretch, with all of its lane's stills; the view draws those that overlap it.
struct AngleStretchViewModel {
    FoundationKit::Rect rect;
    AngleStillsViewModel stills;

    bool operator==(const AngleStretchViewModel&) const = default;
    STOREKIT_FIELDS(rect, stills)
};

// A shown piece's hit box.
struct AnglePieceViewModel {
    FoundationKit::Uuid id;
    double x = 0;
    // At least 6.
    double width = 6;
    bool isPicked = false;
    std::string help;

    bool operator==(const AnglePieceViewModel&) const = default;
    STOREKIT_FIELDS(id, x, width, isPicked, help)
};

// The hint's label, its top-left corner from the row's top-left.
struct AngleHintViewModel {
    std::string text;
    double x = 0;
    double y = 0;
    bool isWarning = false;

    bool operator==(const AngleHintViewModel&) const = default;
    STOREKIT_FIELDS(text, x, y, isWarning)
};

// One angle's row; identified by its file.
struct AngleTrackViewModel {
    std::string file;
    bool isHidden = false;
    std::vector<AngleStretchViewModel> reaches;
    std::vector<AngleStretchViewModel> shown;
    std::vector<AnglePieceViewModel> pieces;
    std::optional<AngleHintViewModel> hint;

    bool operator==(const AngleTrackViewModel&) const = default;
    STOREKIT_FIELDS(file, isHidden, reaches, shown, pieces, hint)
};

struct AngleTracksViewModel {
    std::vector<AngleTrackViewModel> tracks;
    // While an angle is brought in or lined up here.
    std::optional<std::string> addingNote;

    static AngleTracksViewModel empty() { return {}; }

    bool operator==(const AngleTracksViewModel&) const = default;
    STOREKIT_FIELDS(tracks, addingNote)
};

struct AngleTracksInput {
    AnglesPart part;
    TrackFrame frame;
    // By angle file; each still over the angle's own time.
    std::map<std::string, std::vector<StillViewModel>> strips;
    std::optional<AngleWorkViewModel> anglingHere;

    bool operator==(const AngleTracksInput&) const = default;
};

// Pure; times become x on the frame's drawn scale only.
struct AngleTrackViewModelMapper {
    using Input = AngleTracksInput;
    using Output = AngleTracksViewModel;

    static constexpr double rowTop = 5;
    static constexpr double tall = 34;
    static constexpr double leastStretch = 2;
    static constexpr double leastPiece = 6;
    // Stills this thin or thinner are left out.
    static constexpr double thinnestStill = 0.5;

    AngleTracksViewModel map(const AngleTracksInput& input) const;

private:
    static std::vector<AngleStillViewModel> stills(const AngleLanePart& lane, const std::vector<StillViewModel>& strip,
                                                   const TrackFrame& frame, double tall);
};

} // namespace EditorFeature

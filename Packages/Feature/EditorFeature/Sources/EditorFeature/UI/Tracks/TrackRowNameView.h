#pragma once

#include "EditorFeature/Domain/Model/TrackRow.h"
#include "EditorFeature/UI/Playback/EyeViewModel.h"
#include "EditorFeature/UI/Tracks/TimelineStore.h"

#include <QWidget>

#include <optional>
#include <string>

namespace EditorFeature {

class AngleNameView;
class TrackNameView;

// The name cell of one row, as tall as the row: its symbol and title and, for some rows, one button (add a
// zoom, mute a sound or a lane, the recording's eye). An angle row's cell is the angle's own name cell, with
// its angle's eye. A row whose name is not (yet) among its child's names shows nothing and keeps its height;
// of two names for one row the first is shown.
class TrackRowNameView : public QWidget {
    Q_OBJECT
public:
    TrackRowNameView(TimelineStore store, TrackRow row, QWidget* parent = nullptr);

    // What the cell shows, read from the timeline's state.
    struct Cell {
        std::string symbol;
        std::string title;
        std::string help;
        bool isDimmed = false;
        // The round button's symbol, its warning colour and help (add or mute); empty without one.
        std::string button;
        bool isWarning = false;
        std::string buttonHelp;
        // The picture button, while it shows.
        std::optional<EyeViewModel> eye;
        bool operator==(const Cell&) const = default;
    };
    // Nothing for the ruler and for a row whose name is missing.
    static std::optional<Cell> cell(const TimelineReducer::State& state, const TrackRow& row);

    const TrackRow& row() const { return row_; }
    const std::optional<Cell>& shown() const { return cell_; }
    // The cell's name view; absent while it shows nothing.
    TrackNameView* name() const;
    // An angle row's cell, while its angle has a name.
    AngleNameView* angleName() const;
    // The add or mute button, or the eye; hidden while the cell has none.
    QWidget* accessory() const { return accessory_; }
    // The colour the add or mute button is drawn in.
    QColor buttonColor() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCell(const std::optional<Cell>& cell);
    void showAngle(const TimelineReducer::State& state);
    void accessoryTapped();

    TimelineStore store_;
    TrackRow row_;
    std::optional<Cell> cell_;
    TrackNameView* name_ = nullptr;
    QWidget* accessory_ = nullptr;
    AngleNameView* angleName_ = nullptr;
};

} // namespace EditorFeature

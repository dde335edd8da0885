#pragma once

#include "EditorFeature/UI/Tracks/TimelineStore.h"

#include <QWidget>

#include <optional>
#include <string>

namespace EditorFeature {

class AddAngleNoteView;
class AngleBandView;

// The add-angle band's row: while an angle is being added, its note (hidden, keeping its place, while the
// tracks part); else the band, marked while a carried file aims at it. It takes no presses: they fall through
// to the ground.
class AddAngleRowView : public QWidget {
    Q_OBJECT
public:
    static constexpr double noteInset = 16;

    explicit AddAngleRowView(TimelineStore store, QWidget* parent = nullptr);

    struct Look {
        std::optional<std::string> note;
        bool isParting = false;
        bool isAimed = false;
        bool operator==(const Look&) const = default;
    };
    static Look look(const TimelineReducer::State& state);
    const Look& shown() const { return look_; }
    AngleBandView* band() const { return band_; }
    AddAngleNoteView* noteView() const { return note_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLook(const Look& look);
    void place();

    Look look_;
    AngleBandView* band_;
    AddAngleNoteView* note_;
};

} // namespace EditorFeature

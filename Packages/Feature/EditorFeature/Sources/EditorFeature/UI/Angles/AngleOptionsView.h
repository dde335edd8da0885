#pragma once

#include "EditorFeature/UI/Angles/AngleTrackView.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace DesignKit {
class DotText;
class KitLabel;
class LineButton;
class WrappedText;
} // namespace DesignKit

namespace EditorFeature {

// The options sheet of one angle: heading, name, note, where it starts, the six slide chips, line up again,
// start the cuts over and take it away. 324 points wide with 18 around, always dark; a long name is shortened
// in its middle, a long note wraps and makes the sheet taller. Every control sends one action.
class AngleOptionsView : public QWidget {
    Q_OBJECT
public:
    static constexpr double sheetWidth = 324;

    AngleOptionsView(AnglesStore store, AngleOptionsViewModel options, QWidget* parent = nullptr);

    void showOptions(const AngleOptionsViewModel& options);
    const AngleOptionsViewModel& options() const { return options_; }

    // The name as drawn, shortened to fit.
    QString nameText() const;
    DesignKit::WrappedText* note() const { return note_; }
    const std::vector<QAbstractButton*>& slides() const { return slides_; }
    DesignKit::LineButton* lineUpButton() const { return lineUp_; }
    DesignKit::LineButton* startOverButton() const { return startOver_; }
    DesignKit::LineButton* takeAwayButton() const { return takeAway_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fill();
    void showNote();

    AnglesStore store_;
    AngleOptionsViewModel options_;
    QVBoxLayout* column_;
    DesignKit::DotText* title_;
    DesignKit::KitLabel* name_;
    DesignKit::WrappedText* note_ = nullptr;
    bool noteIsWarning_ = false;
    DesignKit::KitLabel* startsTitle_;
    DesignKit::KitLabel* started_;
    std::vector<QAbstractButton*> slides_;
    DesignKit::LineButton* lineUp_;
    DesignKit::LineButton* startOver_;
    DesignKit::LineButton* takeAway_;
};

} // namespace EditorFeature

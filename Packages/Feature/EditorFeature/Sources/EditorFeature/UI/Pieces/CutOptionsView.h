#pragma once

#include "EditorFeature/UI/Pieces/PiecesTrackViewModel.h"

#include <QWidget>

#include <functional>

namespace EditorFeature {

// Columns of the chip grid at least `least` wide, `spacing` apart, as many as fit the width.
struct ChipColumns {
    double least = 74;
    double spacing = 4;
    int countFor(double width) const;
};

// What a cut's popover shows: what the cut leaves out, joining the pieces again, and the quick transitions as
// chips in as many columns as fit. It keeps nothing: the buttons run the actions it is given.
class CutOptionsView : public QWidget {
public:
    // The popover's width, its margins included.
    static constexpr double panelWidth = 304;
    static constexpr double panelMargin = 18;
    static constexpr double chipHeight = 22;

    CutOptionsView(const CutOptionsViewModel& options, std::function<void()> onJoin,
                   std::function<void(TransitionKind)> onPickTransition, ChipColumns columns = {},
                   QWidget* parent = nullptr);

    const CutOptionsViewModel& options() const { return options_; }

private:
    CutOptionsViewModel options_;
};

} // namespace EditorFeature

#pragma once

#include <DesignKit/WrappedText.h>

namespace EditorFeature {

// A note under a panel row: detail text in its colour, wrapped onto every line it needs and never cut off.
class PanelNoteView : public DesignKit::WrappedText {
    Q_OBJECT
public:
    PanelNoteView(const QString& text, const QColor& color, QWidget* parent = nullptr);
};

} // namespace EditorFeature

/*
 * Sets up wrapped, left-aligned text in the detail style, with the caller giving only words and
 * colour.
 */
#include "EditorFeature/UI/Panel/PanelNoteView.h"

#include <DesignKit/AppTextStyle.h>

namespace EditorFeature {

PanelNoteView::PanelNoteView(const QString& text, const QColor& color, QWidget* parent)
    : WrappedText(text, DesignKit::textStyle(DesignKit::AppTextStyle::detail), color, 2, Qt::AlignLeft, parent)
{
}

} // namespace EditorFeature

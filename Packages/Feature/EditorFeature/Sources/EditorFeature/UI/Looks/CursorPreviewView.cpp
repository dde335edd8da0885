/*
 * Wraps the preview surface in a widget and forwards two independent inputs to it: the mapped
 * style and the recording's samples.
 */
#include "EditorFeature/UI/Looks/CursorPreviewView.h"

#include <MediaKit/CursorPreviewSurface.h>

#include <QVBoxLayout>

namespace EditorFeature {

CursorPreviewView::CursorPreviewView(const CursorPreviewViewModel& preview, const PanelSamples& samples,
                                     CursorPreviewStyleMapper mapper, QWidget* parent)
    : QWidget(parent), mapper_(mapper)
{
    setObjectName("cursorPreview");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // `samples.images` is dereferenced here and in `setSamples`, so it must point to something in
    // both calls.
    surface_ = new MediaKit::CursorPreviewSurface(mapper_.map(preview), samples.pictures, samples.looks, *samples.images,
                                                  "Sample", "Cursor hidden", "Auto", "Try");
    surface_->setToolTip("Live preview of your cursor. Click anywhere inside to test clicks, or switch to Try.");
    surface_->setAccessibleName("A sample of the cursor with these choices");
    stack->addWidget(surface_);
}

// Replaces the style only; the samples given earlier are not passed again.
void CursorPreviewView::setPreview(const CursorPreviewViewModel& preview)
{
    surface_->setStyle(mapper_.map(preview));
}

// Replaces the samples only, so the style needs no new mapping.
void CursorPreviewView::setSamples(const PanelSamples& samples)
{
    surface_->setTake(samples.pictures, samples.looks, *samples.images);
}

} // namespace EditorFeature

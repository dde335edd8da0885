#pragma once

#include "EditorFeature/UI/Looks/CursorPreviewStyleMapper.h"
#include "EditorFeature/UI/Looks/LooksPart.h"
#include "EditorFeature/UI/Panel/PanelSamples.h"

#include <QWidget>

namespace MediaKit {
class CursorPreviewSurface;
}

namespace EditorFeature {

// The live sample of the pointer above the cursor section: the media kit's preview surface, handed the mapped
// style whenever the pointer look changes and the recording's own pointer pictures whenever the player does.
class CursorPreviewView : public QWidget {
    Q_OBJECT
public:
    CursorPreviewView(const CursorPreviewViewModel& preview, const PanelSamples& samples,
                      CursorPreviewStyleMapper mapper = {}, QWidget* parent = nullptr);

    void setPreview(const CursorPreviewViewModel& preview);
    void setSamples(const PanelSamples& samples);
    MediaKit::CursorPreviewSurface* surface() const { return surface_; }

private:
    CursorPreviewStyleMapper mapper_;
    MediaKit::CursorPreviewSurface* surface_;
};

} // namespace EditorFeature

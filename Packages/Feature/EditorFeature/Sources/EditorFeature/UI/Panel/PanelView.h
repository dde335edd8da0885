#pragma once

#include "EditorFeature/UI/Editor/EditorStore.h"
#include "EditorFeature/UI/Panel/PanelSamples.h"
#include "EditorFeature/UI/Panel/PanelViewModel.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace DesignKit {
class DotText;
}

namespace EditorFeature {

class CameraPreviewSlot;
class PanelRailView;

// The inspector beside the stage: the rail of tabs, and a column with the shown tab's title and reset button,
// the cursor preview while the cursor tab shows, and the tab's section in a scrolling area under it. It draws
// the root's panel model and sends `tabTapped` and `resetTabTapped`; the sections are the looks', zooms' and
// sounds' own.
class PanelView : public QWidget {
    Q_OBJECT
public:
    PanelView(EditorStore store, PanelSamples samples, CameraPreviewSlot* cameraSlot, QWidget* parent = nullptr);

    // The slot's player changed.
    void setSamples(PanelSamples samples);
    const PanelSamples& samples() const { return samples_; }

    PanelRailView* rail() const { return rail_; }
    DesignKit::DotText* title() const { return title_; }
    QAbstractButton* resetButton() const { return reset_; }
    QWidget* cursorPreview() const { return preview_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The hosted section and the tab it belongs to.
    QWidget* section() const { return section_; }
    PanelTab sectionTab() const { return sectionTab_; }

private:
    void draw(const PanelViewModel& panel);
    void host(PanelTab tab);
    QWidget* makeSection(PanelTab tab);

    EditorStore store_;
    PanelSamples samples_;
    QPointer<CameraPreviewSlot> cameraSlot_;
    PanelRailView* rail_;
    DesignKit::DotText* title_;
    QAbstractButton* reset_;
    QWidget* preview_;
    QWidget* previewLine_;
    QScrollArea* scroll_;
    QVBoxLayout* sections_;
    QWidget* section_ = nullptr;
    PanelTab sectionTab_ = PanelTab::cursor;
};

} // namespace EditorFeature

#pragma once

#include "EditorFeature/UI/Editor/EditorStore.h"
#include "EditorFeature/UI/Tracks/TimelineView.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace CoordinatorsKit {
class PresentationSlot;
}

namespace EditorFeature {

class CameraPreviewSlot;
class PanelView;
class PlayerSlot;
class StageView;

// The whole open editor: the header over the stage, the 332-point inspector beside them, the timeline along
// the bottom. It hands each part its share of the store and the slots; it decides itself only what shows when
// the picture is alone, how that change slides, that nothing takes the pointer while a recording is being put
// in, and it reports its height to the tracks' layout.
class EditorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 332;

    EditorView(EditorStore store, PlayerSlot* slot, CameraPreviewSlot* cameraSlot,
               CoordinatorsKit::PresentationSlot* exportSlot, QWidget* parent = nullptr);
    ~EditorView() override;

    QWidget* header() const { return header_; }
    StageView* stage() const { return stage_; }
    // The hairline and the panel on its ground.
    QWidget* panelSide() const { return panelSide_; }
    PanelView* panel() const { return panel_; }
    TimelineView* timeline() const { return timeline_; }
    // False while a recording is being put in.
    bool takesPointer() const { return !busy_; }
    // The picture-alone slide under way.
    const QVariantAnimation& slide() const { return slide_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setAlone(bool alone, bool animated);
    void setBusy(bool busy);

    EditorStore store_;
    QPointer<PlayerSlot> slot_;
    QPointer<CameraPreviewSlot> cameraSlot_;
    QPointer<CoordinatorsKit::PresentationSlot> exportSlot_;
    QWidget* header_;
    StageView* stage_;
    QWidget* panelSide_;
    PanelView* panel_;
    TimelineView* timeline_;
    QVariantAnimation slide_;
    bool alone_ = false;
    bool busy_ = false;
    int measured_ = -1;
};

} // namespace EditorFeature

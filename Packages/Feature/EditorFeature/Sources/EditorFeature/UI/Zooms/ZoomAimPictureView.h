#pragma once

#include "EditorFeature/UI/Zooms/ZoomAimReducer.h"

#include <StoreKit/Store.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

namespace EditorFeature {

using ZoomAimStore = StoreKit::ScopedStore<ZoomAimReducer::State, ZoomAimReducer::Action>;

// The aim picture, one painted widget: the still of the zoom's middle in the largest area of the picture's
// aspect, dimmed outside the frame the zoom shows. A press anywhere in the area drags the spot from the press
// on and always ends in one let-go; the area's size goes to the store when shown and whenever it changes.
class ZoomAimPictureView : public QWidget {
public:
    ZoomAimPictureView(ZoomAimStore store, AimFrameViewModel aim, QWidget* parent = nullptr);

    void setAim(const AimFrameViewModel& aim);
    const AimFrameViewModel& aim() const { return aim_; }
    // The picture's area in the view: the largest rectangle of the aspect, at the top-left corner.
    QRectF area() const;
    static QRectF area(QSizeF offered, double aspect);
    int paints() const { return paints_; }
    // How often the still was scaled (with the ground's two layers made from it).
    int scalings() const { return scalings_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void sendSize(bool always);
    void dragTo(QPointF at);
    void letGo();
    void makeLayers(QSize pixels, double ratio);

    ZoomAimStore store_;
    AimFrameViewModel aim_;
    std::optional<QSizeF> sentSize_;
    bool dragging_ = false;
    // The area's picture bright and dimmed, made once per picture and size.
    bool layersMade_ = false;
    std::shared_ptr<const QImage> layersFrom_;
    QImage bright_;
    QImage dimmed_;
    int paints_ = 0;
    int scalings_ = 0;
};

} // namespace EditorFeature

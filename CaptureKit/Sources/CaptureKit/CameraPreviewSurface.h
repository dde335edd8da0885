#pragma once

#include <MediaKit/Frame.h>

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace CaptureKit {

// Shows the newest camera picture, filling the widget (aspect fill, cropped at the centre) and flipped left
// to right when mirrored. Pictures may come from any thread: a new one replaces one not yet painted (never a
// queue), it is scaled to the widget off the GUI thread, and a repaint is posted, so the GUI thread only
// copies a picture of the widget's own size. The scaler is set up again only when the picture's size or
// format, or the widget's size, changes.
class CameraPictureView : public QWidget {
    Q_OBJECT
public:
    // Hands pictures to a view from any thread; outlives the view harmlessly (pictures are then dropped).
    using Presenter = std::function<void(MediaKit::Frame)>;

    explicit CameraPictureView(QWidget* parent = nullptr);
    ~CameraPictureView() override;

    // Any thread.
    void present(MediaKit::Frame picture);
    Presenter presenter() const;

    void setMirrored(bool mirrored);
    bool isMirrored() const;
    // Blank until the next picture.
    void flush();
    // Clips the picture to the widget's rounded rectangle; 0 gives square corners.
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const;

    // Scaler set-ups made so far.
    int setupCount() const;
    // What the next repaint shows, already scaled (in device pixels); null while blank.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retarget();

    struct Scaler;
    std::shared_ptr<Scaler> scaler_;
};

} // namespace CaptureKit

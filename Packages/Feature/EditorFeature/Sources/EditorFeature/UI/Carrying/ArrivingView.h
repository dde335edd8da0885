#pragma once

#include "EditorFeature/UI/Carrying/RoomViewModel.h"

#include <QPixmap>
#include <QWidget>

#include <deque>
#include <memory>
#include <utility>

namespace EditorFeature {

// The chip in an open room: the carried recording's picture, if any, faintly behind its symbol and words,
// inside a dashed frame. The lanes place it at the model's x, `width` by `height`; it takes no presses, so a
// drag over the room goes on reaching the lanes. Symbol and words keep their own size: a narrow chip cuts
// them at its rounded edge rather than wrapping them.
class ArrivingView : public QWidget {
    Q_OBJECT
public:
    static constexpr double height = 38;
    static constexpr double symbolSize = 10;
    static constexpr double wordsSize = 8;
    static constexpr double gap = 2;
    static constexpr double pictureOpacity = 0.5;
    static constexpr double veilOpacity = 0.3;
    static constexpr double lineWidth = 1.4;

    explicit ArrivingView(QWidget* parent = nullptr);

    void setArriving(ArrivingViewModel arriving);
    const ArrivingViewModel& arriving() const { return arriving_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture scaled to fill a size, kept while the same picture is shown at that size.
    struct PictureLook {
        std::shared_ptr<const QImage> image;
        QSizeF size;
        double ratio = 1;
        bool operator==(const PictureLook&) const = default;
    };

    void paintPicture(QPainter& painter, const QRectF& bounds);
    void paintFace(QPainter& painter, const QRectF& bounds) const;
    static void paintFrame(QPainter& painter, const QRectF& bounds);

    ArrivingViewModel arriving_;
    std::deque<std::pair<PictureLook, QPixmap>> pictures_;
};

} // namespace EditorFeature

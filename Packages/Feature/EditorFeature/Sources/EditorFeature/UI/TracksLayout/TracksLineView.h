#pragma once

#include "EditorFeature/UI/TracksLayout/TracksLayoutReducer.h"

#include <StoreKit/Store.h>

#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace EditorFeature {

// The thin line between the picture and the tracks: a 1-point hairline in the layout, with a 9-point strip
// centred on it and raised above its neighbours that takes the pointer. Dragging the strip sets the tracks'
// height, a double click puts it back.
// - A drag starts once the pointer has moved 1 point (global coordinates) and sends the vertical distance
//   from the press with every move; release, or losing the pointer mid-drag, lets go once.
// - A double click sends its own action and starts no drag.
class TracksLineView : public QWidget {
    Q_OBJECT
public:
    using LayoutStore = StoreKit::ScopedStore<TracksLayoutReducer::State, TracksLayoutReducer::Action>;

    static constexpr int stripHeight = 9;

    explicit TracksLineView(LayoutStore store, QWidget* parent = nullptr);
    ~TracksLineView() override;

    // The strip that takes the pointer; a sibling of the line.
    QWidget* strip() const { return strip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeStrip();
    void pressed(QPointF global);
    void moved(QPointF global);
    void letGo();
    void send(TracksLayoutReducer::View action) const;

    LayoutStore store_;
    // Owned by the parent beside the line; may go first when the parent is torn down.
    QPointer<QWidget> strip_;
    QPointF pressedAt_;
    bool isPressed_ = false;
    bool isDragging_ = false;
};

} // namespace EditorFeature

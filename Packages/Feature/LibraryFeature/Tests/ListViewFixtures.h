/*
 * Shows a real recordings view, feeds it mouse events and keeps what it sends back. Events go
 * straight to the viewport in its own coordinates and are handled before the call returns, so a
 * test can look at the results on its next line. Actions arrive in `sent` and drag texts in
 * `dragged`; take() empties only the former, leaving the next step with its own actions. A
 * QApplication must exist before a harness is made.
 */
#pragma once

#include "ListFixtures.h"

#include <LibraryFeature/UI/List/LibraryRecordingsView.h>

#include <QApplication>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace LibraryFeatureTests {

// A picture that is plainly a picture: a diagonal gradient of the given hue.
inline Thumbnail gradientPicture(int hue, int width = 160, int height = 90)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(hue, 140, 200));
    // The second hue wraps round the colour circle: 330 becomes 30.
    gradient.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 160));
    painter.drawEllipse(QPointF(width * 0.3, height * 0.45), height * 0.2, height * 0.2);
    // The painter must let go of the image before the image is moved away.
    painter.end();
    return {std::make_shared<const QImage>(std::move(image))};
}

// The view with everything it sends recorded.
struct ListHarness {
    std::vector<LibraryListAction> sent;
    std::vector<QString> dragged; // texts carried by started drags
    // The callback holds `this`, so a harness must stay where it was made. The vectors are
    // declared before the view and therefore outlive it.
    LibraryRecordingsView view{[this](const LibraryListAction& action) { sent.push_back(action); }};

    explicit ListHarness(const LibraryViewModel& list, QSize size = {320, 600})
    {
        // Stands in for a platform drag: the text is noted and the data, owned by this callback,
        // is deleted.
        view.setDragStarter([this](QMimeData* data) {
            dragged.push_back(data->text());
            delete data;
        });
        view.resize(size);
        // Shown, so the viewport takes its size at once.
        view.show();
        view.setList(list);
    }

    QWidget* viewport() { return view.viewport(); }

    // `button` is the one that changed and `buttons` are those held after the event, which is why
    // a release passes none for the latter.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(viewport()->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    void move(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void click(QPoint at)
    {
        move(at);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void doubleClick(QPoint at)
    {
        click(at);
        // Qt reports the second press of a double click as this event in place of a plain press.
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void drag(QPoint from, QPoint to)
    {
        move(from);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Dividing a QPoint rounds to whole pixels, so the last move may miss `to` slightly: over
        // 42 pixels the step is 11 and the moves end at 44, while the release lands on 42.
        const QPoint step = (to - from) / 4;
        for (int i = 1; i <= 4; ++i) send(QEvent::MouseMove, from + step * i, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    std::vector<LibraryListAction> take() { return std::exchange(sent, {}); }
};

inline QPoint centreOf(const QRectF& rect)
{
    return rect.center().toPoint();
}

} // namespace LibraryFeatureTests

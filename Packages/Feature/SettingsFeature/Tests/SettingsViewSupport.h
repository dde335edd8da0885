#pragma once

#include <DesignKit/AppColor.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace SettingsTests {

// The section on the window's canvas, padded 22 as the settings window pads it, `width` wide in all.
class CanvasHost : public QWidget {
public:
    CanvasHost(QWidget* content, int width)
    {
        setAutoFillBackground(true);
        QPalette ground = palette();
        ground.setColor(QPalette::Window, DesignKit::AppColor::canvas());
        setPalette(ground);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(22, 22, 22, 22);
        column->addWidget(content);
        column->addStretch(1);
        setFixedWidth(width);
    }

    // Lays out at the height the content asks for its width.
    void showFitted()
    {
        show();
        QApplication::processEvents();
        layout()->activate();
        resize(width(), std::max(heightForWidth(width()), sizeHint().height()));
        QApplication::processEvents();
        layout()->activate();
        QApplication::processEvents();
    }
};

inline void saveSnapshot(QWidget& widget, const std::string& name)
{
    const QString folder = QString(SETTINGSFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(widget.grab().toImage().save(folder + "/" + QString::fromStdString(name) + ".png"));
}

// True when the two colours differ by at most `slack` in each channel.
inline bool near(const QColor& a, const QColor& b, int slack = 12)
{
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
           std::abs(a.blue() - b.blue()) <= slack;
}

// The widget's pixels as drawn on its window.
inline QImage pixelsOf(QWidget& widget)
{
    return widget.window()->grab().toImage().copy(QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size()));
}

// Whether any pixel of the widget is near the colour.
inline bool shows(QWidget& widget, const QColor& color, int slack = 12)
{
    const QImage image = pixelsOf(widget);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), color, slack)) return true;
    return false;
}

} // namespace SettingsTests

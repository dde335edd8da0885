#pragma once

// Pictures and pointer paths the drawing tests share.

#include <MediaKit/Frame.h>

#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorTrack.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <TestSupport.h>

#include <cmath>
#include <filesystem>
#include <cstdint>

namespace DrawingFixtures {

// A made-up desktop: a blue-grey ground, two windows with title bars and lines of "text".
inline MediaKit::Frame screen(int width, int height, QColor accent = QColor(70, 130, 220))
{
    MediaKit::Frame frame(width, height);
    QImage image = frame.image();
    QPainter p(&image);
    QLinearGradient ground(0, 0, width, height);
    ground.setColorAt(0, QColor(40, 48, 66));
    ground.setColorAt(1, QColor(22, 26, 36));
    p.fillRect(image.rect(), ground);
    const auto window = [&](QRectF r, QColor bar) {
        p.fillRect(r, QColor(246, 246, 248));
        p.fillRect(QRectF(r.x(), r.y(), r.width(), r.height() * 0.08), bar);
        for (int i = 0; i < 8; ++i)
            p.fillRect(QRectF(r.x() + r.width() * 0.06, r.y() + r.height() * (0.16 + 0.09 * i),
                              r.width() * (0.5 + 0.05 * (i % 4)), r.height() * 0.03),
                       QColor(120, 124, 134));
    };
    window(QRectF(width * 0.08, height * 0.1, width * 0.5, height * 0.6), accent);
    window(QRectF(width * 0.45, height * 0.35, width * 0.45, height * 0.55), QColor(230, 120, 80));
    return frame;
}

inline MediaKit::Frame flat(int width, int height, QColor colour)
{
    MediaKit::Frame frame(width, height);
    frame.fill(uint8_t(colour.blue()), uint8_t(colour.green()), uint8_t(colour.red()), 255);
    return frame;
}

// The pointer resting at (x, y) for the whole duration, with optional clicks there.
// A new folder holding one pointer picture, cursors/red.png: 10 × 10, red (empty on failure to write it).
inline std::filesystem::path folderWithRedPointer()
{
    const auto folder = TestSupport::makeTempFolder();
    std::filesystem::create_directories(folder / "cursors");
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    if (!red.save(QString::fromStdString((folder / "cursors" / "red.png").string()))) return {};
    return folder;
}

inline RodeDid::CursorTrack restingTrack(double x, double y, double duration,
                                         std::vector<RodeDid::CursorTrack::Click> clicks = {})
{
    RodeDid::CursorTrack track;
    for (double t = 0; t <= duration + 1e-9; t += 0.05) {
        track.t.push_back(t);
        track.x.push_back(x);
        track.y.push_back(y);
    }
    track.clicks = std::move(clicks);
    return track;
}

inline RodeDid::CursorPath path(const RodeDid::CursorTrack& track, double duration)
{
    return RodeDid::CursorPath(track, duration, 0, false, {});
}

// BGRA of one pixel.
inline const uint8_t* at(const MediaKit::Frame& frame, int x, int y)
{
    return frame.row(y) + 4 * x;
}

inline int differingPixels(const MediaKit::Frame& a, const MediaKit::Frame& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::memcmp(at(a, x, y), at(b, x, y), 4) != 0) ++count;
    return count;
}

} // namespace DrawingFixtures

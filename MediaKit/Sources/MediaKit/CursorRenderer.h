#pragma once

#include <RodeDid/CursorKind.h>
#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorTrack.h>

#include <FoundationKit/Geometry.h>

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <map>
#include <optional>
#include <string>

class QPainter;

namespace MediaKit {

class CursorImages;

// Draws the restyled pointer of one moment (click ripples or pulses, a trail, and the pointer: a recorded
// picture, the user's picture or a drawn shape with outline and soft shadow). Stateless but for a process-wide
// cache of drawn shapes, shared by every thread behind a lock; rendering happens outside the lock. Leaves the
// painter's state as it found it.
class CursorRenderer {
public:
    struct Target {
        // The area the path's 0 ... 1 positions spread over, in painter coordinates.
        FoundationKit::Size size;
        // Painter units per point of the recorded screen.
        double unit = 1;
        // Device pixels per painter unit (display scale × zoom); sets sprite resolution and shadow blur.
        double device = 1;
    };

    struct SpriteKey {
        RodeDid::CursorStyle::Shape shape = RodeDid::CursorStyle::Shape::arrow;
        RodeDid::CursorKind kind = RodeDid::CursorKind::arrow;
        RodeDid::CursorStyle::Tint tint = RodeDid::CursorStyle::Tint::ink;
        int unitKey = 0;
        int scaleKey = 0;
        int deviceKey = 0;
        int pressKey = 0;
        bool operator==(const SpriteKey&) const = default;
        auto operator<=>(const SpriteKey&) const = default;
    };

    struct Sprite {
        QImage image;
        // Half the side of the sprite's square, in painter units; the hot spot is the square's centre.
        double reach = 0;
    };

    // `visible`: where the painter can still paint, in its units; a ripple, trail dot or pointer picture wholly
    // outside it is passed over. None: all is drawn.
    static void draw(const RodeDid::CursorPath& path, const std::map<std::string, RodeDid::CursorTrack::Picture>& pictures,
                     const RodeDid::CursorStyle& style, CursorImages& images, double at, QPainter& painter,
                     const Target& target, const std::optional<QRectF>& visible = std::nullopt);

    // One click effect at `progress` (0 ... 1) round `centre`, for pointer scale k (unit × size); none draws
    // nothing. The draw above uses it for each recent click.
    static void drawClick(QPainter& painter, RodeDid::CursorStyle::ClickEffect effect, RodeDid::CursorStyle::Tint tint,
                          QPointF centre, double progress, double k);

    // The sprite of a drawn shape (cached), or none when its size is out of bounds or it cannot be made.
    static std::optional<Sprite> cachedSprite(RodeDid::CursorStyle::Shape shape, RodeDid::CursorKind kind,
                                              RodeDid::CursorStyle::Tint tint, double unit, double scale,
                                              double device, double press);
    // The pixel half side of a sprite; sprites exist only for 4 ... 384.
    static int spriteHalfSide(double unit, double device);
    static SpriteKey spriteKey(RodeDid::CursorStyle::Shape shape, RodeDid::CursorKind kind,
                               RodeDid::CursorStyle::Tint tint, double unit, double scale, double device,
                               double press);
    static std::size_t cachedSpriteCount();
    static void clearSprites();
};

} // namespace MediaKit

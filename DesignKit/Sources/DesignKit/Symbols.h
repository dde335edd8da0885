#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;

namespace DesignKit {

// The symbols the screens name (by the names the view models keep, such as "play.fill") drawn from the Adwaita
// symbolic icons where one fits, else from a small drawing of our own. Symbols are one-colour and tinted.
namespace Symbols {

enum class Source { adwaita, own, none };

// Where a symbol name is drawn from.
Source sourceOf(const QString& name);
// The Adwaita icon used for a name (for example "media-playback-start-symbolic"), or empty.
QString adwaitaName(const QString& name);

// The symbol, `pixelSize` logical pixels square, in one colour; a null image for an unknown name or a missing file.
QImage image(const QString& name, double pixelSize, const QColor& color, double devicePixelRatio = 1);
// Draws the symbol centred in a square of `pixelSize` at the rectangle's centre.
void paint(QPainter& painter, const QRectF& rect, const QString& name, double pixelSize, const QColor& color);

} // namespace Symbols

} // namespace DesignKit

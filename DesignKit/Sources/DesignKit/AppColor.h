#pragma once

#include <QColor>

namespace DesignKit {

// The fixed palette: light ink on a near-black canvas. It never follows the system's appearance.
namespace AppColor {
const QColor& canvas();
const QColor& raised();
const QColor& line();
const QColor& ink();
const QColor& secondary();
const QColor& note();
const QColor& faint();
const QColor& alert();
const QColor& warning();
const QColor& ok();
const QColor& record();
const QColor& groundDot();
const QColor& ruleDot();
const QColor& shade();
const QColor& light();
const QColor& shadow();

// The colour at a share of its own opacity, for the many "ink at 0.22" looks.
QColor withOpacity(const QColor& color, double opacity);
} // namespace AppColor

} // namespace DesignKit

/*
 * Creates box layouts and sets their margins from spacing tokens, rounding each length to whole
 * pixels because Qt's layouts take integers.
 */
#include "DesignKit/Stacks.h"

#include <cmath>

namespace DesignKit {

namespace {
template <class Layout>
Layout* makeStack(AppSpacing spacing, QWidget* parent)
{
    // With a parent the layout is installed on that widget; without one the caller owns it until
    // it is nested or installed.
    auto* layout = parent ? new Layout(parent) : new Layout;
    layout->setSpacing(int(std::lround(rawValue(spacing))));
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}
} // namespace

QVBoxLayout* vStack(AppSpacing spacing, QWidget* parent) { return makeStack<QVBoxLayout>(spacing, parent); }
QHBoxLayout* hStack(AppSpacing spacing, QWidget* parent) { return makeStack<QHBoxLayout>(spacing, parent); }

void setPadding(QLayout* layout, AppSpacing spacing) { setPadding(layout, Edge::all, spacing); }

void setPadding(QLayout* layout, Edge edges, AppSpacing spacing)
{
    // Starts from the current margins, so edges not named keep theirs and calls can be combined.
    QMargins margins = layout->contentsMargins();
    int length = int(std::lround(rawValue(spacing)));
    // Each edge is one bit: horizontal is 10 = 2 + 8, which sets left and right.
    int bits = static_cast<int>(edges);
    if (bits & static_cast<int>(Edge::top)) margins.setTop(length);
    if (bits & static_cast<int>(Edge::leading)) margins.setLeft(length);
    if (bits & static_cast<int>(Edge::bottom)) margins.setBottom(length);
    if (bits & static_cast<int>(Edge::trailing)) margins.setRight(length);
    layout->setContentsMargins(margins);
}

} // namespace DesignKit

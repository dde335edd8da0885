#pragma once

#include "DesignKit/AppSpacing.h"

#include <QBoxLayout>

namespace DesignKit {

// Box layouts spaced by a token and without margins of their own; `parent` may be null.
QVBoxLayout* vStack(AppSpacing spacing, QWidget* parent = nullptr);
QHBoxLayout* hStack(AppSpacing spacing, QWidget* parent = nullptr);

// Which edges a padding applies to.
enum class Edge { top = 1, leading = 2, bottom = 4, trailing = 8, horizontal = 10, vertical = 5, all = 15 };

// Padding of the spacing's length around a layout's content, on all edges or on some.
void setPadding(QLayout* layout, AppSpacing spacing);
void setPadding(QLayout* layout, Edge edges, AppSpacing spacing);

} // namespace DesignKit

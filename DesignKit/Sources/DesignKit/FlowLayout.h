#pragma once

#include "DesignKit/AppSpacing.h"

#include <QLayout>
#include <QPointF>
#include <QSizeF>

#include <vector>

namespace DesignKit {

// Sets its children side by side at their ideal sizes and wraps them onto further rows when the width runs
// out. Rows are aligned to the leading edge and their children to the row's top; the first child of a row is
// never moved on, however wide it is.
class FlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit FlowLayout(double spacing = 6, QWidget* parent = nullptr);
    explicit FlowLayout(AppSpacing spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    struct Arrangement {
        std::vector<QPointF> origins; // one per child, in order
        double width = 0;             // the widest row
        double height = 0;
    };

    // Where children of the given ideal sizes go in a given width (infinity: one row).
    static Arrangement arrange(const std::vector<QSizeF>& sizes, double width, double spacing);

    double flowSpacing() const { return spacing_; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSizeF> idealSizes() const;

    double spacing_;
    std::vector<QLayoutItem*> items_;
};

} // namespace DesignKit

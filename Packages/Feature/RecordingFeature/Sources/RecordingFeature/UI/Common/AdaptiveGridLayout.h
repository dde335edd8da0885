#pragma once

#include <QLayout>

#include <limits>
#include <vector>

namespace RecordingFeature {

// A grid of as many equal columns as fit at `minimumWidth` with `spacing` between them (at least one), widened
// equally up to `maximumWidth`; rows are `spacing` apart and each row as tall as its tallest item. Items
// fill their cell's width and sit at its top; columns start at the leading edge.
class AdaptiveGridLayout : public QLayout {
    Q_OBJECT
public:
    AdaptiveGridLayout(double minimumWidth, double maximumWidth, double spacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    // The columns and their width in a given width.
    struct Columns {
        int count = 1;
        double width = 0;
    };
    Columns columnsFor(double width) const;
    // A column's least width, raised where its items need more room.
    void setMinimumWidth(double width);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Row tops and heights for cells of a width, and the whole height.
    double layOut(double width, const QRect* place) const;

    double minimumWidth_;
    double maximumWidth_;
    double spacing_;
    std::vector<QLayoutItem*> items_;
};

} // namespace RecordingFeature

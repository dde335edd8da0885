#pragma once

#include <QLayout>
#include <QList>

namespace EditorFeature {

// Stacks its widgets at its top-left corner, each offered the whole layer; as wide as its widest and as tall
// as its tallest. Each places what it shows within the track by its own offsets.
class TrackLayer : public QLayout {
public:
    explicit TrackLayer(QWidget* parent = nullptr);
    ~TrackLayer() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> items_;
};

} // namespace EditorFeature

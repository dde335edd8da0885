#pragma once

#include <LibraryFeature/UI/List/CopyMarkViewModel.h>
#include <LibraryFeature/UI/List/LibraryListAction.h>

#include <QAbstractButton>
#include <QRectF>

#include <functional>

class QPainter;

namespace LibraryFeature {

class LibraryListMetrics;

// A row's copy mark: its symbol at 10 points in the tone's colour, centred in a 16-point-wide slot. Its help is
// the row list's tooltip and accessible name for that slot; it takes no clicks.
struct CopyMarkView {
    const CopyMarkViewModel& mark;

    // With the list's metrics, the symbol is drawn from its cache.
    void paint(QPainter& painter, const QRectF& slot, LibraryListMetrics* metrics = nullptr) const;
};

// The copies line at the foot of the list: one 26-point strip that sends `CloudCopiesTapped` when clicked
// anywhere, blank space included.
class CloudCopiesFootView : public QAbstractButton {
public:
    explicit CloudCopiesFootView(std::function<void(const LibraryListAction&)> send, QWidget* parent = nullptr);

    void setFoot(const CloudCopiesFootViewModel& foot);
    const CloudCopiesFootViewModel& foot() const { return foot_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    CloudCopiesFootViewModel foot_;
};

} // namespace LibraryFeature

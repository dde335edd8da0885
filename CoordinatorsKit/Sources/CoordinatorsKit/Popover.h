#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>

#include <functional>

namespace CoordinatorsKit {

// The edge of the anchor where a popover's arrow would point: a popover on `bottom` hangs below its anchor,
// on `top` stands above it, on `leading` opens to its left and on `trailing` to its right.
enum class ArrowEdge { top, leading, bottom, trailing };

// A popup window that hangs on an anchor widget on the side its caller names and closes on a click outside
// it. It takes its size from its content whenever that changes (rows come, an editor opens or goes, a message
// wraps), never before the content is laid out, and places itself again each time. It stays wholly on the
// screen that holds its anchor and, where it fits, inside the anchor's window; when the named side has no room
// and the opposite one has more, it opens there. A modal dialog shown over the anchor's window while it is up (a
// file dialog its content asked for) is not a closing: it steps aside, its content kept, and comes back when
// the dialog goes.
class Popover : public QFrame {
public:
    Popover(QWidget& anchor, ArrowEdge arrowEdge);

    // Shown inside, edge to edge; the popover takes it over until `takeContent()`.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Gives the content back without a parent, hidden.
    QWidget* takeContent();

    // Sized to the content, placed and shown.
    void popUp();
    // Hidden without counting as the user's closing.
    void dismiss();
    // Called when it closes any other way: a click outside, Escape, its window closed.
    std::function<void()> onClosedByUser;

    ArrowEdge arrowEdge() const { return arrowEdge_; }
    QWidget& anchor() const { return anchor_; }

    // Where a popover of `size` goes for an anchor rectangle, inside `window` where it fits and wholly inside
    // `screen` (all in global coordinates).
    static QRect placement(const QRect& anchor, QSize size, ArrowEdge edge, const QRect& window, const QRect& screen);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fit();
    QWidget* dialogOverAnchor() const;
    void stepAside(QWidget* dialog);
    bool leaveAside();
    void comeBack();

    QWidget& anchor_;
    ArrowEdge arrowEdge_;
    QPointer<QWidget> content_;
    bool dismissing_ = false;
    bool fitting_ = false;
    bool fitQueued_ = false;
    QPointer<QWidget> asideFor_;
    bool isAside_ = false;
    bool comingBack_ = false;
};

} // namespace CoordinatorsKit

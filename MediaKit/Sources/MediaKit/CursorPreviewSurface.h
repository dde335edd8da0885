#pragma once

#include <MediaKit/CursorImages.h>
#include <MediaKit/CursorPreviewClicks.h>
#include <MediaKit/CursorPreviewPathCache.h>

#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorTrack.h>

#include <FoundationKit/Date.h>

#include <QAbstractButton>
#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace MediaKit {

// The live sample of a pointer style: a dotted strip on which a sample pointer moves, clicks and changes look
// in a 7.4 s loop ("Auto"), or follows the user's own mouse and shows every click ("Try"). Drawn with the
// pointer renderer, so every change of the style shows at the next frame. Main thread only.
class CursorPreviewSurface : public QWidget {
    Q_OBJECT
public:
    using Pictures = std::map<std::string, RodeDid::CursorTrack::Picture>;
    using Looks = std::vector<RodeDid::CursorTrack::Look>;
    using Clock = std::function<FoundationKit::Date()>;

    // The fixed height callers reserve.
    static constexpr int stripHeight = 86;
    // At most 60 frames a second.
    static constexpr int frameInterval = 17; // ms

    CursorPreviewSurface(RodeDid::CursorStyle style, Pictures pictures, Looks looks, CursorImages images,
                         QString sample, QString hiddenLabel, QString autoLabel, QString tryLabel,
                         QWidget* parent = nullptr, Clock now = FoundationKit::Date::now);

    const RodeDid::CursorStyle& style() const { return style_; }
    void setStyle(const RodeDid::CursorStyle& style);
    // The open take's pointer pictures, recorded looks and its own picture reader.
    void setTake(Pictures pictures, Looks looks, CursorImages images);

    bool isTrying() const { return trying_; }
    const std::optional<QPointF>& hoverPoint() const { return hover_; }
    const CursorPreviewClicks& manualClicks() const { return clicks_; }
    // Whether the frame timer runs: a visible pointer, a shown strip and an active window.
    bool isRunning() const { return timer_.isActive(); }
    // The clock reading the strip shows: the clock while running, the moment it paused otherwise.
    double frameTime() const;
    // How many sample paths were built (kept or not).
    int pathBuilds() const { return paths_.builds(); }
    // The two mode chips, "Auto" first; hidden with the pointer.
    QAbstractButton* autoChip() const { return autoChip_; }
    QAbstractButton* tryChip() const { return tryChip_; }
    QWidget* modeToggle() const { return toggle_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double now() const { return now_().secondsSince1970; }
    void setTrying(bool trying);
    void refreshPathCache();
    void updateRunning();
    void placeToggle();
    void makeGround(QSizeF size);
    void drawFrame(QPainter& painter, double now);
    void drawManualClicks(QPainter& painter, double now, double unit);
    void drawCaptions(QPainter& painter);

    RodeDid::CursorStyle style_;
    Pictures pictures_;
    Looks looks_;
    std::vector<std::string> lookKey_;
    CursorImages images_;
    QString sample_;
    QString hiddenLabel_;

    Clock now_;
    QTimer timer_;
    double frozenAt_ = 0;
    double lastPainted_ = 0;

    CursorPreviewPathCache paths_;
    bool trying_ = false;
    std::optional<QPointF> hover_;
    CursorPreviewClicks clicks_;

    QSizeF groundSize_;
    QImage ground_;
    QImage border_;
    QImage captions_;
    QSizeF captionsSize_;
    bool captionsHidden_ = false;

    QWidget* toggle_;
    QAbstractButton* autoChip_;
    QAbstractButton* tryChip_;
};

} // namespace MediaKit

#pragma once

#include <MediaKit/EnginePlayer.h>
#include <MediaKit/Frame.h>

#include <QColor>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace AsyncKit { class Clock; }

namespace MediaKit {

// An engine player's picture at the current host time, fitted into the view or filling it (cropped), on a
// near-black ground. A widget of its own, and a drawing element a larger view paints with draw(). The aspect
// mode and onShown are fixed when the view is made; later only the player is swapped. GUI thread.
class PlayerView : public QWidget {
    Q_OBJECT
public:
    // onShown, when given, is called each time the view comes to have a picture of its player's item: once
    // soon after making it when the player already has one (never inside the constructor), when the first
    // picture arrives, and again after a swapped player's or a new item's first picture. Without onShown the
    // view watches nothing. The clock (the engine's host clock) must outlive the view.
    PlayerView(std::shared_ptr<EnginePlayer> player, bool fills, std::function<void()> onShown,
               const AsyncKit::Clock& clock, QWidget* parent = nullptr);
    ~PlayerView() override;

    static const QColor& groundColour();

    const std::shared_ptr<EnginePlayer>& player() const { return player_; }
    bool fills() const { return fills_; }
    bool watchesReadiness() const { return bool(onShown_); }
    bool isReadyForDisplay() const { return ready_; }

    // The same player changes nothing; another is shown from now on, with the aspect mode and the watch kept.
    void setPlayer(std::shared_ptr<EnginePlayer> player);

    // The picture on screen at a host time: the player's, or while its player has none (a seek decoding) the
    // last one it had of the same item; none before the first.
    std::optional<EnginePlayer::Shown> picture(double hostTime);
    std::optional<EnginePlayer::Shown> picture();

    // Where a picture of that size lies in `area`: centred, inside it or covering it.
    static QRectF placed(QSizeF picture, const QRectF& area, bool fills);
    // Fills `area` with the ground and lays the frame (when not null) over it, cut to `area`. Any thread.
    static void draw(QPainter& painter, const QRectF& area, const Frame& frame, bool fills);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void noticeItem();
    void check();
    void refresh();

    std::shared_ptr<EnginePlayer> player_;
    const bool fills_;
    const std::function<void()> onShown_;
    const AsyncKit::Clock& clock_;
    std::shared_ptr<EngineItem> item_;
    std::optional<EnginePlayer::Shown> last_;
    bool ready_ = false;
    QTimer watch_;
    QTimer refresh_;
    double paintedTime_ = -1;
};

} // namespace MediaKit

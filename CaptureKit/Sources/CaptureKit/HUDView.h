#pragma once

#include "CaptureKit/HUDModel.h"
#include "CaptureKit/RecordingPhase.h"

#include <FoundationKit/Date.h>

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace CaptureKit {

class StopBar;

// The recording panel's content for a phase: the countdown card, the stop bar, or the "Finishing…" pill, at its
// ideal size with room for its shadow on every side. The panel keeps one HUDView and sets the phase on it.
class HUDView : public QWidget {
    Q_OBJECT
public:
    // The transparent room around the content, on every side; the panel is placed by it.
    static constexpr int margin = 22;
    static constexpr double shadowRadius = 12;
    static constexpr double shadowDrop = 5;

    // Where the content reads the time and the hot key's state; tests set their own.
    struct Inputs {
        std::function<FoundationKit::Date()> now = &FoundationKit::Date::now;
        // Asked each time the content is set: the hot key's caption shows only while the key is registered.
        std::function<bool()> hotKeyEnabled;
    };

    HUDView(const RecordingPhase& phase, std::shared_ptr<HUDModel> model, QWidget* parent = nullptr);
    HUDView(const RecordingPhase& phase, std::shared_ptr<HUDModel> model, Inputs inputs, QWidget* parent = nullptr);

    const RecordingPhase& phase() const { return phase_; }
    const std::shared_ptr<HUDModel>& model() const { return model_; }
    // Sets the content for a phase. Between starting and recording the stop bar stays and eases into its new look.
    void setPhase(const RecordingPhase& phase);

    QWidget* content() const { return content_; }
    // The stop bar, while the content is one.
    StopBar* stopBar() const { return stopBar_; }

    // The content's ideal size plus the margin on every side.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void place();
    QPainterPath contentOutline() const;

    RecordingPhase phase_;
    std::shared_ptr<HUDModel> model_;
    Inputs inputs_;
    QWidget* content_ = nullptr;
    StopBar* stopBar_ = nullptr;
    // Made again only when the content's size or the device scale changes.
    QImage shadow_;
    QRect shadowContent_;
    QSize shadowArea_;
};

} // namespace CaptureKit

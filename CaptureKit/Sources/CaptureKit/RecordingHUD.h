#pragma once

#include "CaptureKit/HUDFlight.h"
#include "CaptureKit/HUDModel.h"
#include "CaptureKit/OverlayWindow.h"
#include "CaptureKit/RecordingPhase.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QScreen;

namespace CaptureKit {

// The floating panel of a take: the countdown card in the middle of the screen, then the stop bar and the
// "Finishing…" pill at the bottom centre. When the panel goes from the middle to the bar place (or first shows
// there), a copy of the bar flies there in a click-through window of its own, the runway, and the panel takes
// over when it lands. One instance, made once and reused from take to take; GUI thread only.
class RecordingHUD : public QObject {
    Q_OBJECT
public:
    static constexpr double margin = HUDFlight::margin;
    static constexpr double travel = HUDFlight::travel;
    static constexpr std::array<float, 4> pace = HUDFlight::pace;
    static constexpr double handover = HUDFlight::handover;
    // The level of every window drawn over the screen during a recording (this panel and its runway, the
    // outline, the camera bubble); read whenever one of them is made. A self-check run may lower it.
    static inline int level = OverlayWindow::statusLevel;

    // What the panel shows for a phase: the recording panel's own view unless a test puts in a stand-in.
    struct Content {
        std::function<QWidget*(const RecordingPhase&, const std::shared_ptr<HUDModel>&)> make;
        std::function<void(QWidget*, const RecordingPhase&)> set;
        static Content hudView();
    };

    explicit RecordingHUD(std::shared_ptr<HUDClock> clock = HUDClock::live(), Content content = Content::hudView());
    ~RecordingHUD() override;

    // The stop action of the panel's controls lives here; the owner replaces `model()->stop`.
    const std::shared_ptr<HUDModel>& model() const { return model_; }

    // Shows the panel for the phase on the screen (none: the screen the panel is on, else the primary one), in
    // the centre or in the bar place.
    void show(const RecordingPhase& phase, QScreen* screen, bool centred);
    // Takes the panel and any flight off the screen at once.
    void hide();

    // The panel window; none before the first show.
    OverlayWindow* window() const { return panel_.get(); }
    struct Travelling {
        OverlayWindow* window; // the runway, over the flight's start and end
        QWidget* bar;          // the flying bar; its frame in the runway is where it lands
    };
    // Only while a flight is under way.
    std::optional<Travelling> travelling() const;

    const RecordingPhase& phase() const { return phase_; }
    bool centred() const { return centred_; }

private:
    void make();
    void fly(FoundationKit::Point start, const HUDScreen& screen, bool leaving);
    void step(std::int64_t number);
    void settle();
    FoundationKit::Size measure();
    void place(OverlayWindow& window, const FoundationKit::Rect& frame);
    void fitRunway();

    std::shared_ptr<HUDModel> model_;
    std::shared_ptr<HUDClock> clock_;
    Content content_;
    std::unique_ptr<OverlayWindow> panel_;
    QWidget* host_ = nullptr;
    std::unique_ptr<QWidget> ruler_;
    bool centred_ = false;
    RecordingPhase phase_;
    std::unique_ptr<OverlayWindow> runway_;
    // Carries the rider and is moved while it flies, so the rider's own frame stays its landing place.
    QWidget* stage_ = nullptr;
    QWidget* rider_ = nullptr;
    bool flying_ = false;
    std::int64_t flight_ = 0;

    // The flight under way.
    HUDFlight::Course course_;
    double setOff_ = 0;
    bool leaving_ = false;
    QRegion riderShape_;
};

} // namespace CaptureKit

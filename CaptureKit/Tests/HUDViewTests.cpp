/*
 * Checks HUDView against a clock and a hot-key setting that the test controls: what each phase
 * shows, how the time is written and redrawn, how the bar eases from starting to recording, what
 * the buttons report and how sizes add up. Panel's lambdas read its fields at the time of the
 * call, so a changed field counts from the view's next reading. Tests that need clicks, geometry
 * or a running redraw timer call Panel::show first; the others inspect a view that was never
 * shown. The last test looks at StopBarSample by itself.
 */
#include <CaptureKit/CaptureKitStrings.h>
#include <CaptureKit/CountdownCard.h>
#include <CaptureKit/HUDPill.h>
#include <CaptureKit/HUDView.h>
#include <CaptureKit/RecordingDot.h>
#include <CaptureKit/StopBar.h>
#include <CaptureKit/StopBarClock.h>
#include <CaptureKit/StopBarSample.h>
#include <CaptureKit/StopButton.h>
#include <CaptureKit/StopHotKey.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/DotFont.h>
#include <DesignKit/DotText.h>
#include <DesignKit/LineButton.h>

#include <TestSupport.h>

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace CaptureKit;
using FoundationKit::Date;
namespace AppColor = DesignKit::AppColor;

namespace {

constexpr double startedAt = 1'700'000'000;

// A HUDView whose clock and hot key the test sets.
struct Panel {
    double now = start;
    bool hotKey = true;
    std::shared_ptr<HUDModel> model = std::make_shared<HUDModel>();
    // One entry for each call of the stop action, holding its argument, so a comparison with a
    // whole vector also catches a second call.
    std::vector<bool> stops;
    // Declared last, so it is destroyed first, while the fields its lambdas read still exist.
    std::unique_ptr<HUDView> view;

    explicit Panel(const RecordingPhase& phase, bool hotKeyEnabled = true) : hotKey(hotKeyEnabled)
    {
        // This lambda and the two below capture this, so a Panel has to stay where it was built;
        // after a move they would still point at the old one.
        model->stop = [this](bool fromBar) { stops.push_back(fromBar); };
        HUDView::Inputs inputs;
        inputs.now = [this] { return Date{now}; };
        inputs.hotKeyEnabled = [this] { return hotKey; };
        view = std::make_unique<HUDView>(phase, model, inputs);
    }

    // Gives the view its preferred size and shows it without a window on the screen. Processing
    // events lets pending layout and show events take effect before the test looks at geometry or
    // clicks.
    void show()
    {
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(view->sizeHint());
        view->show();
        QCoreApplication::processEvents();
    }
};

QImage picture(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without the fill, two pictures could differ where the
    // widget paints nothing.
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

} // namespace

TEST(HUDView, EachPhaseDrawsItsContent)
{
    struct Case {
        const char* name;
        RecordingPhase phase;
        int glyphs;           // the countdown's dot-matrix glyphs; 0: no card
        // False for the card and the pill; the dot, glow, clock and stopEnabled values are then
        // not looked at.
        bool bar;
        QColor dot;
        double glow;
        QColor clock;
        bool stopEnabled;
    };
    const std::vector<Case> cases = {
        {"countdown 3", RecordingPhase::countdown(3), 1, false, {}, 0, {}, false},
        {"countdown 12", RecordingPhase::countdown(12), 2, false, {}, 0, {}, false},
        {"starting", RecordingPhase::starting(), 0, true, AppColor::faint(), 0, AppColor::secondary(), false},
        {"recording", RecordingPhase::recording(Date{startedAt}), 0, true, AppColor::record(), 0.9, AppColor::ink(), true},
        {"idle", RecordingPhase::idle(), 0, false, {}, 0, {}, false},
        {"finishing", RecordingPhase::finishing(), 0, false, {}, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel panel(c.phase);
        HUDView& view = *panel.view;
        // The cast gives null for content of another type, so glyphs above 0 also says that a card
        // is expected. Countdown 12 needs two glyphs, countdown 3 just one.
        auto* card = qobject_cast<CountdownCard*>(view.content());
        ASSERT_EQ(card != nullptr, c.glyphs > 0);
        if (card) {
            EXPECT_EQ(int(DesignKit::DotFont::glyphs(card->digits()->text()).size()), c.glyphs);
            EXPECT_EQ(card->digits()->color(), AppColor::record());
            EXPECT_EQ(card->digits()->pitch(), 9);
        }
        ASSERT_EQ(view.stopBar() != nullptr, c.bar);
        if (StopBar* bar = view.stopBar()) {
            EXPECT_EQ(bar->dot()->color(), c.dot);
            EXPECT_DOUBLE_EQ(bar->dot()->glowOpacity(), c.glow);
            EXPECT_EQ(bar->clock()->text(), "00:00");
            EXPECT_EQ(bar->clock()->color(), c.clock);
            EXPECT_EQ(bar->stopButton()->isEnabled(), c.stopEnabled);
            EXPECT_EQ(bar->stopButton()->toolTip(), "Stop recording");
            EXPECT_EQ(bar->hint()->text(), StopHotKey::label());
        }
        // Idle and finishing end up here: neither has a card or a bar, and both show the pill with
        // the same text.
        if (!card && !c.bar) {
            auto* pill = qobject_cast<HUDPill*>(view.content());
            ASSERT_NE(pill, nullptr);
            auto* text = pill->findChild<QLabel*>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), "Finishing\u2026");
        }
    }
}

TEST(HUDView, IdleAndFinishingLookTheSame)
{
    Panel idle(RecordingPhase::idle());
    Panel finishing(RecordingPhase::finishing());
    idle.show();
    finishing.show();
    // Sizes are compared first, so that a size difference is reported as such and not as differing
    // pictures.
    ASSERT_EQ(idle.view->size(), finishing.view->size());
    EXPECT_EQ(picture(*idle.view), picture(*finishing.view));
}

TEST(HUDView, TheClockCountsMinutesAndSecondsWithoutChangingTheBarsWidth)
{
    struct Case {
        double after;
        const char* text;
    };
    // Holds the first case's width; the later cases must match it, so the bar does not shift as
    // the digits change.
    std::optional<int> width;
    // Minutes run on past the hour: 75 * 60 + 3 = 4503 seconds reads 75:03, not 1:15:03. A clock 3
    // seconds before the recording's start reads 00:00 and not a negative time.
    for (const Case& c : std::vector<Case>{{0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {75 * 60 + 3, "75:03"},
                                           {-3, "00:00"}}) {
        SCOPED_TRACE(c.text);
        Panel panel(RecordingPhase::recording(Date{startedAt}));
        panel.now = startedAt + c.after;
        // The view was built before now was moved, so the phase is set again to make it work out
        // the text from the new time.
        panel.view->setPhase(RecordingPhase::recording(Date{startedAt}));
        EXPECT_EQ(panel.view->stopBar()->clock()->text(), c.text);
        int barWidth = panel.view->stopBar()->sizeHint().width();
        if (!width) width = barWidth;
        EXPECT_EQ(barWidth, *width);
        EXPECT_EQ(panel.view->stopBar()->clock()->width(), StopBarClock::fixedWidth);
    }
}

TEST(HUDView, TheShownClockRedrawsOnHalfSecondsFromSince)
{
    Panel panel(RecordingPhase::recording(Date{startedAt}));
    panel.now = startedAt + 59.2;
    panel.show();
    StopBarClock* clock = panel.view->stopBar()->clock();
    EXPECT_EQ(clock->text(), "00:59");
    // The next redraw is due at since + 59.5 s: at most 0.3 s away on the test's clock, whatever time the
    // machine takes meanwhile (a redraw fired early sets the same delay again).
    ASSERT_TRUE(clock->nextTickIn().has_value());
    EXPECT_LE(*clock->nextTickIn(), 300);
    EXPECT_GE(*clock->nextTickIn(), 0);

    // Moving the test's clock does not redraw anything by itself; the redraw already scheduled has
    // to fire in real time and then read 60.0. The long limit leaves room for a slow machine.
    panel.now = startedAt + 60.0;
    EXPECT_TRUE(TestSupport::waitUntil([&] { return clock->text() == "01:00"; }, 10000));
    // Hidden (as the panel's measuring copy is), it stops.
    panel.view->hide();
    EXPECT_FALSE(clock->nextTickIn().has_value());
}

// The view is never shown here, and so no redraw may be scheduled, even though it is in the
// recording phase.
TEST(HUDView, AMeasuredClockDoesNotRun)
{
    Panel panel(RecordingPhase::recording(Date{startedAt}));
    EXPECT_FALSE(panel.view->stopBar()->clock()->nextTickIn().has_value());
}

TEST(HUDView, StartingToRecordingEasesTheLookAndEnablesStopAtOnce)
{
    Panel panel(RecordingPhase::starting());
    panel.show();
    StopBar* bar = panel.view->stopBar();
    // Set while the bar is visible. The button must be usable from this moment, although the
    // colours and glow still have 250 ms of easing to go.
    panel.view->setPhase(RecordingPhase::recording(Date{startedAt}));
    ASSERT_EQ(panel.view->stopBar(), bar) << "the bar stays and changes its look";
    EXPECT_TRUE(bar->stopButton()->isEnabled());
    EXPECT_EQ(bar->transition()->duration(), 250);
    EXPECT_EQ(bar->transition()->state(), QAbstractAnimation::Running);

    // Holds the animation still, so the checks below see exactly 125 of 250 ms however slowly they
    // run.
    bar->transition()->pause();
    bar->transition()->setCurrentTime(125);
    // Ease-out: past the half-way mark at half the time.
    EXPECT_GT(bar->look(), 0.5);
    EXPECT_LT(bar->look(), 1.0);
    // The glow goes from 0 when starting to 0.9 when recording, so 0.45 is its half-way value;
    // with the look past 0.5 the glow must be past 0.45.
    EXPECT_GT(bar->dot()->glowOpacity(), 0.45);
    EXPECT_LT(bar->dot()->glowOpacity(), 0.9);
    EXPECT_NE(bar->clock()->color(), AppColor::ink());

    // Let run to its end, the transition must land on the exact recording values, with nothing
    // left over from the blend.
    bar->transition()->resume();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bar->transition()->state() == QAbstractAnimation::Stopped; },
                                       10000));
    EXPECT_EQ(bar->dot()->color(), AppColor::record());
    EXPECT_DOUBLE_EQ(bar->dot()->glowOpacity(), 0.9);
    EXPECT_EQ(bar->clock()->color(), AppColor::ink());
    EXPECT_EQ(bar->stopButton()->drawnFill(), AppColor::ink());
}

TEST(HUDView, CancelAndStopCallTheStopActionOnce)
{
    Panel countdown(RecordingPhase::countdown(3));
    countdown.show();
    auto* card = qobject_cast<CountdownCard*>(countdown.view->content());
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->cancelButton(), Qt::LeftButton, {}, card->cancelButton()->rect().center());
    // The argument tells where the stop came from: false for the card's cancel button, true for
    // the bar's stop button.
    EXPECT_EQ(countdown.stops, std::vector<bool>{false});

    Panel recording(RecordingPhase::recording(Date{startedAt}));
    recording.show();
    StopButton* stop = recording.view->stopBar()->stopButton();
    QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
    EXPECT_EQ(recording.stops, std::vector<bool>{true});

    // While starting, the bar already shows its stop button, but disabled; a click on it must not
    // reach the stop action.
    Panel starting(RecordingPhase::starting());
    starting.show();
    StopButton* disabled = starting.view->stopBar()->stopButton();
    QTest::mouseClick(disabled, Qt::LeftButton, {}, disabled->rect().center());
    EXPECT_TRUE(starting.stops.empty());
}

TEST(HUDView, SizesLeaveTheMarginAndTheHintWidensTheBar)
{
    Panel finishing(RecordingPhase::finishing());
    QWidget* pill = finishing.view->content();
    EXPECT_EQ(pill->sizeHint().height(), 44);
    // The view adds a margin of 22 on each side of its content, hence 44 in both directions. The
    // geometry check below confirms that the content starts at 22, 22.
    EXPECT_EQ(finishing.view->sizeHint(), pill->sizeHint() + QSize(44, 44));
    finishing.show();
    EXPECT_EQ(pill->geometry(), QRect(QPoint(22, 22), pill->sizeHint()));

    for (const RecordingPhase& phase : {RecordingPhase::countdown(5), RecordingPhase::starting()}) {
        Panel panel(phase);
        EXPECT_EQ(panel.view->sizeHint(), panel.view->content()->sizeHint() + QSize(44, 44));
    }

    Panel withHint(RecordingPhase::recording(Date{startedAt}), true);
    Panel without(RecordingPhase::recording(Date{startedAt}), false);
    EXPECT_EQ(withHint.view->stopBar()->sizeHint().height(), 44);
    EXPECT_LT(without.view->sizeHint().width(), withHint.view->sizeHint().width());
    // isVisibleTo asks whether the hint would show if the bar did, so it works on a view that was
    // never shown.
    EXPECT_FALSE(without.view->stopBar()->hint()->isVisibleTo(without.view->stopBar()));

    // The key's state is looked at again whenever the content is set.
    without.hotKey = true;
    without.view->setPhase(RecordingPhase::recording(Date{startedAt}));
    EXPECT_EQ(without.view->sizeHint(), withHint.view->sizeHint());
}

TEST(StopBarSample, IsAStillPictureThirtyTwoHigh)
{
    QWidget host;
    host.resize(300, 80);
    auto* sample = new StopBarSample(&host);
    sample->move(10, 10);
    EXPECT_EQ(sample->sizeHint().height(), 32);
    EXPECT_EQ(sample->height(), 32);
    EXPECT_GT(sample->width(), 80);
    // A click on it lands on what is beneath.
    EXPECT_EQ(host.childAt(sample->geometry().center()), nullptr);
    // Qt passes mouse events over a widget with this attribute on to whatever lies below it.
    EXPECT_TRUE(sample->testAttribute(Qt::WA_TransparentForMouseEvents));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(sample);
    ASSERT_NE(accessible, nullptr);
    // The sample is only a picture of a bar, so assistive tools are told that it is invisible and
    // has no role.
    EXPECT_TRUE(accessible->state().invisible);
    EXPECT_EQ(accessible->role(), QAccessible::NoRole);
}

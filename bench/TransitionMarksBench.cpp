// The transitions on the video row, offscreen, on a two-hour take cut into 500 pieces, 250 cuts with a
// transition, tracks 1,200 points wide at four times the fit, scrolled (as the view model's bench lays it). (a) One step of a length drag end to end: the
// pointer's move on the grip, the reducers, a stand-in engine that answers at once with the recording changed,
// the part mapper, the lay, the remap and the paint of the row. (b) One move of a carry: the reducers, the remap
// and the paint. Each as a share of a 60 Hz frame; goals: (a) below 0.25, (b) below 0.1.
// Usage: TransitionMarksBench [rounds, default 3]: the best round counts.

#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/UI/Transitions/TransitionMarksView.h>
#include <EditorFeature/UI/Transitions/TransitionsReducer.h>

#include <StoreKit/Store.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace EditorFeature;
using TR = TransitionsReducer;
using Carry = TransitionCarryReducer;

namespace {

constexpr double twoHours = 7200;
constexpr int pieceCount = 500;
constexpr int steps = 300;
constexpr double frameBudget = 1.0 / 60;
constexpr double rowTop = 40;

FoundationKit::Uuid benchCut(int i)
{
    return FoundationKit::Uuid{{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256), 0x7D}};
}

EditedRecording twoHourRecording()
{
    EditedRecording recording;
    recording.duration = twoHours;
    const double step = twoHours / pieceCount;
    double at = 0;
    for (int i = 0; i < pieceCount; ++i) {
        ReelPiece piece;
        piece.from = i * step + (i == 0 ? 0 : 1.4);
        piece.to = (i + 1) * step;
        piece.at = at;
        if (i > 0) {
            piece.cutBefore = benchCut(i);
            CutMark cut{benchCut(i), i * step, piece.from, std::nullopt};
            if (i % 2 == 1) {
                cut.transition = TransitionLook{TransitionKind::dissolve, 0.5, TransitionCurve::snappy,
                                                TransitionDirection::left, true};
                piece.transition = cut.transition;
                piece.transitionLength = 0.5;
            }
            recording.cuts.push_back(cut);
        }
        at += piece.to - piece.from;
        recording.reel.pieces.push_back(piece);
    }
    return recording;
}

// The engine's answer to a new length: the recording with that cut's transition changed.
void lengthened(EditedRecording& recording, const FoundationKit::Uuid& cut, double length)
{
    for (CutMark& mark : recording.cuts)
        if (mark.id == cut && mark.transition) mark.transition->duration = length;
    for (ReelPiece& piece : recording.reel.pieces)
        if (piece.cutBefore == cut && piece.transition) {
            piece.transition->duration = length;
            piece.transitionLength = std::min(length, piece.to - piece.from);
        }
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void moveOn(QWidget* widget, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, {});
    QApplication::sendEvent(widget, &event);
}

void pressOn(QWidget* widget, QPointF at, QEvent::Type type)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
    QApplication::sendEvent(widget, &event);
}

// Counts the view's paints and times the longest: started at the paint event, ended when the filter sees the
// next event after it.
class PaintTimer : public QObject {
public:
    int count = 0;
    double longest = 0;
    double total = 0;
    void reset()
    {
        count = 0;
        longest = 0;
        total = 0;
        area = 0;
    }
    double area = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        ++count;
        const auto from = std::chrono::steady_clock::now();
        static_cast<QWidget*>(watched)->removeEventFilter(this);
        QApplication::sendEvent(watched, event);
        watched->installEventFilter(this);
        longest = std::max(longest, seconds(from));
        total += seconds(from);
        area += double(static_cast<QPaintEvent*>(event)->rect().width()) * static_cast<QPaintEvent*>(event)->rect().height();
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const EditedRecording start = twoHourRecording();
    TrackFrameInput laying;
    laying.reel = start.reel;
    laying.duration = twoHours;
    laying.fps = 60;
    laying.width = 1200;
    // As the view model's own bench lays it: four times the fit, scrolled.
    laying.magnified = 4;
    laying.offset = 900;
    const TrackFrame frame = TrackFrameMapper().map(laying);

    double bestLength = 1e9, bestCarry = 1e9, lengthLongest = 0, carryLongest = 0;
    int lengthPaints = 0, carryPaints = 0;
    double carryPainting = 0, carryArea = 0;
    std::size_t blocksShown = 0;
    for (int r = 0; r < rounds; ++r) {
        auto recording = std::make_shared<EditedRecording>(start);
        auto asked = std::make_shared<std::optional<RecordingChange>>();
        StoreKit::Store<TR> store(TR::State::make(FoundationKit::Uuid::random()), TR{}, [asked](StoreKit::DependencyValues& values) {
            values.set(ChangeRecordingUseCase{
                [asked](RecordingChange change, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
                    *asked = std::move(change);
                    co_return ChangeOutcome::done();
                }});
        });
        store.send(TR::Internal{TR::Laid{TransitionsPartMapper{}.map(*recording), frame}});
        QWidget timeline;
        timeline.setObjectName(QStringLiteral("timeline"));
        timeline.resize(1200, 140);
        auto* marks = new TransitionMarksView(store.view(), rowTop, timeline);
        marks->setGeometry(0, 0, 1200, 140);
        timeline.show();
        QApplication::processEvents();
        store.send(TR::Action(std::in_place_type<Carry::Action>, Carry::View{Carry::GroundMeasured{{0, 0, 1200, 140}}}));
        const auto& blocks = marks->shown().blocks;
        // A block in the middle of the row.
        std::size_t middle = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].x > 600) {
                middle = i;
                break;
            }
        blocksShown = 0;
        for (const auto& block : blocks) blocksShown += block.x + block.width >= 0 && block.x <= 1200 ? 1 : 0;
        const TransitionBlockViewModel held = blocks.at(middle);
        const FoundationKit::Uuid cut = held.cut;
        // The paints each step causes, as the window's own: whatever the view asks to be painted again.
        PaintTimer paints;
        marks->installEventFilter(&paints);
        const auto paint = [&] {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        };

        // (a) A length drag: each step the pointer moves one point on the grip.
        QWidget* presses = marks->presses();
        const QPointF grip = marks->gripRect(held).center();
        pressOn(presses, grip, QEvent::MouseButtonPress);
        QApplication::processEvents();
        paints.reset();
        auto begun = std::chrono::steady_clock::now();
        for (int i = 1; i <= steps; ++i) {
            // Back and forth across 40 points, so the length stays within its range.
            const double dx = 2 + (i % 40 < 20 ? i % 40 : 40 - i % 40);
            moveOn(presses, grip + QPointF(dx, 0), Qt::LeftButton);
            QApplication::processEvents();
            if (*asked) {
                if (const auto* length = std::get_if<RecordingChange::TransitionLength>(&(*asked)->value))
                    lengthened(*recording, length->on, length->length);
                asked->reset();
                store.send(TR::Internal{TR::Laid{TransitionsPartMapper{}.map(*recording), frame}});
            }
            paint();
        }
        if (seconds(begun) / steps < bestLength) {
            bestLength = seconds(begun) / steps;
            lengthPaints = paints.count;
            lengthLongest = paints.longest;
        }
        pressOn(presses, grip + QPointF(2, 0), QEvent::MouseButtonRelease);
        QApplication::processEvents();
        asked->reset();

        // (b) A carry across the row, one pointer move at a time.
        // Blocks this close overlap, and every grip lies over the bodies: a spot of the block's own body.
        QPointF body(held.x + 1, rowTop + 21 + 8);
        while (body.x() < held.x + held.width &&
               marks->hit(body) != TransitionMarksView::Hit{TransitionMarksView::Hit::Kind::body, cut})
            body.rx() += 1;
        pressOn(presses, body, QEvent::MouseButtonPress);
        moveOn(presses, body + QPointF(0, -12), Qt::LeftButton);
        QApplication::processEvents();
        if (!marks->isHeld() || !store.state().carry.carried)
            std::printf("the carry did not start: held %d, carried %d\n", int(marks->isHeld()),
                        int(store.state().carry.carried.has_value()));
        paints.reset();
        begun = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) {
            moveOn(presses, QPointF(20 + i * 3.8, rowTop + 10), Qt::LeftButton);
            paint();
        }
        if (seconds(begun) / steps < bestCarry) {
            bestCarry = seconds(begun) / steps;
            carryPaints = paints.count;
            carryLongest = paints.longest;
            carryPainting = paints.total / steps;
            carryArea = paints.area / std::max(1, paints.count);
        }
        if (store.state().view.targets.empty())
            std::printf("no targets came up during the carry: held %d, carried %d, shown %zu\n", int(marks->isHeld()),
                        int(store.state().carry.carried.has_value()), marks->shown().targets.size());
        pressOn(presses, QPointF(20 + steps * 3.8, rowTop + 10), QEvent::MouseButtonRelease);
        QApplication::processEvents();
    }
    std::printf("%zu blocks on the row's 1,200 points\n", blocksShown);
    std::printf("(a) one length-drag step end to end: %.1f us, %.4f of a 60 Hz frame (goal below 0.25); %d paints in "
                "%d steps, the longest %.1f us\n",
                bestLength * 1e6, bestLength / frameBudget, lengthPaints, steps, lengthLongest * 1e6);
    std::printf("(b) one carry move: %.1f us, %.4f of a 60 Hz frame (goal below 0.1); %d paints in %d moves, the "
                "longest %.1f us\n",
                bestCarry * 1e6, bestCarry / frameBudget, carryPaints, steps, carryLongest * 1e6);
    std::printf("    of a carry move, painting: %.1f us, %.0f square points a paint\n", carryPainting * 1e6, carryArea);
    BenchGoals goals("TransitionMarksBench");
    goals.atMost("(a) one length-drag step end to end, of a 60 Hz frame", bestLength / frameBudget, 0.25);
    goals.atMost("(b) one carry move, of a 60 Hz frame", bestCarry / frameBudget, 0.1);
    return goals.end();
}

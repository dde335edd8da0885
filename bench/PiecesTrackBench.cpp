// The screen row on a two-hour take: 500 pieces (499 cuts, each leaving 1.4 s out), 240 stills, 2,000 clicks,
// tracks 1,200 points wide, in the timeline's own store with a stand-in engine that answers every change at once
// with the moved end:
// (a) one paint of the whole row as a share of a 60 Hz frame, kept and drawn afresh as after a zoom or a scroll
//     (the painter a quarter pixel aside of the last paint each time, so nothing of the row is kept but its small
//     pictures): goal below 10% for each; beside it the floor, what Qt alone takes to draw as much: the same
//     stills smooth-scaled into their slots and as many opaque pictures of the grips', outlines', marks' and
//     dots' sizes, each blitted once on a whole pixel;
// (b) one step of a grip drag end to end: the mouse event, the change, the engine's answer, the parts, the relay,
//     the models and the row's paint (goal below 25% of a frame);
// (c) the let-go's repeated change, answered with an equal recording, paints the row nothing (paints counted
//     once the let-go's own re-lay is drawn: the timeline holds the layout still while an end is dragged).
// Usage: PiecesTrackBench [rounds, default 5]: the best round of each counts, after 1.5 s of the row drawn
// afresh untimed (none with one round). Runs offscreen.

#include "BenchExit.h"
#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/UI/Log/EditorLogging.h>
#include <EditorFeature/UI/Pieces/PiecesTrackView.h>
#include <EditorFeature/UI/Timeline/TimelineReducer.h>

#include <StoreKit/Store.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using TL = TimelineReducer;

namespace {

constexpr double twoHours = 7200;
constexpr int pieceCount = 500;
constexpr int stillCount = 240;
constexpr int clickCount = 2000;
constexpr double frameBudget = 1.0 / 60;
const FoundationKit::Uuid editorID = FoundationKit::Uuid::random();

FoundationKit::Uuid cutID(int i)
{
    return FoundationKit::Uuid{{0xC0, static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256)}};
}

EditedRecording twoHourRecording()
{
    EditedRecording recording;
    recording.duration = twoHours;
    recording.fps = 60;
    const double step = twoHours / pieceCount;
    for (int i = 0; i < pieceCount; ++i) {
        ReelPiece piece;
        piece.from = i * step + (i == 0 ? 0 : 1.4);
        piece.to = (i + 1) * step;
        if (i > 0) {
            piece.cutBefore = cutID(i);
            recording.cuts.push_back(CutMark{cutID(i), i * step, piece.from, std::nullopt});
        }
        recording.reel.pieces.push_back(piece);
    }
    return recording;
}

// The engine's part: the piece's end moves, the pieces after it follow on the reel.
void moveEnd(EditedRecording& recording, const RecordingChange::MovePieceEnd& move)
{
    auto& pieces = recording.reel.pieces;
    if (move.piece < 0 || move.piece >= int(pieces.size())) return;
    ReelPiece& piece = pieces[std::size_t(move.piece)];
    if (move.starts) piece.from = std::clamp(move.to, 0.0, piece.to - 0.1);
    else piece.to = std::clamp(move.to, piece.from + 0.1, twoHours);
    double at = 0;
    for (ReelPiece& each : pieces) {
        each.at = at;
        at += each.to - each.from;
    }
}

template <class Work>
double best(int rounds, int calls, Work work)
{
    double fastest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) work(i);
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest / calls;
}

void mouse(QWidget& view, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// Qt alone drawing what the row draws from nothing: the stills as the row scales them, then one opaque picture
// of each grip's, outline's, mark's and (one a device pixel) dot's size, blitted on a whole pixel.
double floorOf(const PiecesTrackViewModel& track, int rounds)
{
    QImage canvas(1200, PiecesTrackView::reachAbove + PiecesTrackView::rowHeight, QImage::Format_ARGB32_Premultiplied);
    const auto opaque = [](int width, int height) {
        QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(40, 40, 48));
        return picture;
    };
    const double band = track.body.height();
    const QImage grip = opaque(8, int(band)), outline = opaque(4, int(band) + 1);
    const QImage mark = opaque(18, 18), dot = opaque(7, 7);
    std::vector<std::pair<QPoint, const QImage*>> pictures;
    const int top = PiecesTrackView::reachAbove + int(track.body.y());
    for (const PieceViewModel& piece : track.pieces) {
        pictures.push_back({QPoint(int(piece.x), top), &outline});
        pictures.push_back({QPoint(int(piece.start.x), top), &grip});
        pictures.push_back({QPoint(int(piece.end.x), top), &grip});
    }
    int lastDot = -1000;
    for (const FoundationKit::Rect& each : track.clickDots) {
        if (int(each.x()) == lastDot) continue;
        lastDot = int(each.x());
        pictures.push_back({QPoint(lastDot - 1, PiecesTrackView::reachAbove + int(each.y()) - 1), &dot});
    }
    for (const CutMarkViewModel& each : track.cutMarks) pictures.push_back({QPoint(int(each.x), 3), &mark});
    return best(rounds, 20, [&](int) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(0, PiecesTrackView::reachAbove);
        const QRectF body(track.body.x(), track.body.y(), track.body.width(), track.body.height());
        for (const StillDrawViewModel& still : track.stills) {
            const QRectF slot(still.clip.x(), still.clip.y(), still.clip.width(), still.clip.height());
            painter.setClipRect(slot.intersected(body));
            painter.drawImage(QRectF(still.draw.x(), still.draw.y(), still.draw.width(), still.draw.height()),
                              *still.picture.image);
        }
        painter.restore();
        for (const auto& [at, picture] : pictures) painter.drawImage(at, *picture);
    });
}

// Whatever is queued runs, timers included.
void settle()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    EditedRecording recording = twoHourRecording();
    const TimelinePartsMapper partsMapper;
    std::unique_ptr<StoreKit::Store<TL>> store;
    int answers = 0;
    // The let-go's repeat: its answer is held back until the let-go's own re-lay is drawn.
    bool holdsAnswer = false;
    std::optional<TimelineParts> held;
    auto state = TL::State::make(editorID, EditorLayout{}, std::nullopt);
    state.layout.zoom.width = 1200;
    store = std::make_unique<StoreKit::Store<TL>>(std::move(state), TL("Ctrl+Alt+Meta+R"), [&](StoreKit::DependencyValues& values) {
        values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
        values.set(GetPlayheadUseCase{[]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{3600, 3600}; }});
        values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
        values.set(ChangeRecordingUseCase{[&](RecordingChange change, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
            if (const auto* move = std::get_if<RecordingChange::MovePieceEnd>(&change.value)) moveEnd(recording, *move);
            if (holdsAnswer) held = partsMapper.map(recording);
            else store->send(TL::Internal{TL::RecordingUpdated{partsMapper.map(recording)}});
            ++answers;
            co_return ChangeOutcome::done();
        }});
    });
    store->send(TL::Internal{TL::RecordingUpdated{partsMapper.map(recording)}});
    PicturesViewModel pictures;
    const auto image = std::make_shared<const QImage>(160, 90, QImage::Format_ARGB32_Premultiplied);
    for (int s = 0; s < stillCount; ++s)
        pictures.filmstrip.push_back({s * twoHours / stillCount, (s + 1) * twoHours / stillCount, Picture{image}});
    for (int c = 0; c < clickCount; ++c) pictures.clicks.push_back(c * twoHours / clickCount + 0.3);
    store->send(TL::Internal{TL::PicturesUpdated{pictures}});
    QApplication::processEvents();

    PiecesTrackView view(store->view().scope<PiecesReducer::Action>(&TL::State::pieces));
    view.resize(1200, PiecesTrackView::reachAbove + PiecesTrackView::rowHeight);
    const PiecesTrackViewModel& track = store->state().pieces.track;
    if (track.pieces.size() != pieceCount || track.stills.empty() || track.clickDots.empty()) {
        std::printf("the row's model is not the take's: %zu pieces, %zu stills, %zu dots\n", track.pieces.size(),
                    track.stills.size(), track.clickDots.size());
        return BenchExit::broken;
    }
    std::printf("row: %zu pieces, %zu stills, %zu dots, %zu marks\n", track.pieces.size(), track.stills.size(),
                track.clickDots.size(), track.cutMarks.size());

    BenchGoals goals("PiecesTrackBench");
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A processor that was idle runs the row's paint about 1.6 times slower for its first second or so: the row is
    // drawn afresh for a while before anything is timed, or a quiet machine reads slower than a busy one. One
    // round (a run that only checks the bench runs) skips it.
    const auto warm = std::chrono::milliseconds(rounds > 1 ? 1500 : 0);
    for (const auto until = std::chrono::steady_clock::now() + warm; std::chrono::steady_clock::now() < until;) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.translate(0.25, 0);
        view.render(&painter);
    }
    const double paint = best(rounds, 50, [&](int) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        view.render(&painter);
    });
    const double paintShare = paint / frameBudget;
    goals.atMost("(a) row paint, % of a 60 Hz frame", paintShare * 100, 10);
    std::printf("(a) row paint: %.1f us = %.2f%% of a 60 Hz frame (goal below 10%%) %s\n", paint * 1e6,
                paintShare * 100, paintShare < 0.10 ? "met" : "MISSED");
    const double fresh = best(rounds, 20, [&](int i) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.translate(0.25 + i % 2 * 0.25, 0);
        view.render(&painter);
    });
    const double freshShare = fresh / frameBudget;
    goals.atMost("(a) row drawn afresh, % of a 60 Hz frame", freshShare * 100, 10);
    std::printf("    drawn afresh: %.1f us = %.2f%% of a 60 Hz frame (goal below 10%%) %s\n", fresh * 1e6,
                freshShare * 100, freshShare < 0.10 ? "met" : "MISSED");
    const double least = floorOf(track, rounds);
    std::printf("    floor, Qt drawing as much alone: %.1f us = %.2f%% of a 60 Hz frame\n", least * 1e6,
                least / frameBudget * 100);

    view.show();
    QApplication::processEvents();
    // The end grip of the middle piece, held 3 points inside its end.
    const PieceViewModel& middle = track.pieces[pieceCount / 2];
    const QPointF grip(middle.end.x + middle.end.width - 3, PiecesTrackView::reachAbove + 24);
    mouse(view, QEvent::MouseButtonPress, grip);
    QApplication::processEvents();
    const double step = best(rounds, 40, [&](int i) {
        const int before = answers;
        mouse(view, QEvent::MouseMove, grip + QPointF(1 + (i % 20) * 0.5, 0));
        for (int turn = 0; turn < 100 && answers == before; ++turn) QApplication::processEvents();
        view.repaint();
    });
    const double stepShare = step / frameBudget;
    goals.atMost("(b) one grip drag step end to end, % of a 60 Hz frame", answers > 0 ? stepShare * 100 : -1, 25);
    std::printf("(b) one grip drag step end to end: %.1f us = %.2f%% of a 60 Hz frame (goal below 25%%) %s\n",
                step * 1e6, stepShare * 100, stepShare < 0.25 && answers > 0 ? "met" : "MISSED");

    mouse(view, QEvent::MouseButtonRelease, grip);
    for (int turn = 0; turn < 10; ++turn) QApplication::processEvents();

    // The recording's start, with no cut beside it to close at the let-go.
    const PieceViewModel& first = store->state().pieces.track.pieces.front();
    const QPointF start(first.start.x + 5, PiecesTrackView::reachAbove + 24);
    mouse(view, QEvent::MouseButtonPress, start);
    const int movedAnswers = answers;
    mouse(view, QEvent::MouseMove, start + QPointF(3, 0));
    for (int turn = 0; turn < 100 && answers == movedAnswers; ++turn) QApplication::processEvents();
    settle();
    holdsAnswer = true;
    mouse(view, QEvent::MouseButtonRelease, start + QPointF(3, 0));
    settle();
    const int answersBefore = answers - 1;
    const int paintsBefore = view.paints();
    if (held) store->send(TL::Internal{TL::RecordingUpdated{*held}});
    settle();
    const int extra = view.paints() - paintsBefore;
    const bool answered = held.has_value();
    goals.atMost("(c) paints of the row for the let-go's repeated change", answered ? extra : -1, 0);
    std::printf("(c) the let-go's repeated change: %d answer(s), %d paints of the row (goal 0) %s\n",
                answers - answersBefore, extra, extra == 0 && answered ? "met" : "MISSED");
    return goals.end();
}

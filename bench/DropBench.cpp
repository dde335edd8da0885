// Following a carried thing over the tracks of a two-hour take (500 pieces, 5 angles, 6 sound rows, 1,200 points
// wide): 2,000 drag updates 1 point apart through the drop reducer and its real children, once for a video file
// and once for a recording carried out of the list. For each it prints:
// 1. one update as a share of a 60 Hz frame: goal below 1%;
// 2. how often the parent was told that what is carried changed: goal once;
// 3. the share of the lanes the drop marks repainted, over all updates: goal below 5%.
// Then a sound file is carried the same way along a sound row through the timeline's store, with the carrying
// root and the timeline's relay around the drop: an update end to end (goal below 2% of a 60 Hz frame), and how
// often the carrying root and the pieces were laid again (goal once each, at the first update, none after).
// Last a video file is carried along the screen row the same way, between the pieces, where a room opens at the
// nearest of the 501 places: a move within one place re-lays nothing (goal below 2% of a 60 Hz frame), a move to
// the next place re-lays the tracks once (goal below 25% of a frame with the drop marks' offscreen repaint).
// Usage: DropBench [updates, default 2000]. Runs offscreen.

#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetEditorLayoutUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/IsMouseDownUseCase.h>
#include <EditorFeature/Domain/UseCase/KeepEditorLayoutUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamPlayerStandingUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamReleasedUseCase.h>
#include <EditorFeature/UI/Timeline/TimelineReducer.h>
#include <EditorFeature/UI/Carrying/CarriedViewModelMapper.h>
#include <EditorFeature/UI/Carrying/DropMarksView.h>
#include <EditorFeature/UI/Carrying/DropReducer.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <AsyncKit/TestClock.h>
#include <StoreKit/Store.h>

#include <QApplication>
#include <QPaintEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace EditorFeature;

namespace {

using DropBenchClock = std::chrono::steady_clock;

// The drop reducer, counting what it tells its parent.
struct CountedDrop {
    using State = DropReducer::State;
    using Action = DropReducer::Action;

    DropReducer drop;
    std::shared_ptr<int> carryingChanged = std::make_shared<int>(0);

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        if (StoreKit::match<DropReducer::Delegate, DropReducer::CarryingChanged>(action)) ++*carryingChanged;
        return drop.reduce(state, action);
    }
};

// Adds up the area the marks repaint.
class RepaintCounter : public QObject {
public:
    double area = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) area += double(rect.width()) * rect.height();
        }
        return false;
    }
};

// 500 pieces over two hours at 1,200 points; ruler, screen, zoom, 5 angles, 2 own sounds and 4 clip lanes.
TrackFrame dropBenchFrame()
{
    TrackFrame frame;
    frame.duration = 7200;
    frame.width = 1200;
    frame.drawn = TimeScale(7200, 1200);
    frame.plain = TimeScale(7200, 1200);
    std::vector<ReelPiece> pieces;
    const double step = 7200.0 / 500;
    for (int i = 0; i < 500; ++i) pieces.push_back(ReelPiece{i * step, i * step + step * 0.9, i * step * 0.9});
    frame.reel = ReelMap{pieces};
    for (int i = 0; i <= 500; ++i) frame.places.push_back({i * step, i * step});
    frame.rows = {TrackRow::ruler(), TrackRow::screen(), TrackRow::zoom()};
    for (int i = 0; i < 5; ++i) frame.rows.push_back(TrackRow::angle("angle" + std::to_string(i) + ".mov"));
    frame.rows.push_back(TrackRow::sound(OwnSoundKind::system));
    frame.rows.push_back(TrackRow::sound(OwnSoundKind::microphone));
    for (int i = 0; i < 4; ++i) {
        FoundationKit::Uuid lane;
        lane.bytes[0] = std::uint8_t(0xc0 + i);
        frame.rows.push_back(TrackRow::clip(lane));
    }
    frame.height = TrackRow::height(frame.rows);
    return frame;
}

struct DropBenchResult {
    double perUpdate = 0;
    int carryingChanged = 0;
    double repaintedShare = 0;
};

// Sweeps along the screen row, 1 point a step, back and forth.
DropBenchResult dropBenchRun(const TrackFrame& frame, int updates, bool recording)
{
    CountedDrop counted;
    auto clock = std::make_shared<AsyncKit::TestClock>();
    StoreKit::Store<CountedDrop> store(DropReducer::State::make(FoundationKit::Uuid{{0x0e}}), counted,
                                       [&](StoreKit::DependencyValues& values) {
        values.set(StoreKit::EffectClock{clock});
        values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
        values.set(IsMouseDownUseCase{[]() -> AsyncKit::Task<bool> { co_return true; }});
        values.set(GetRecordingPictureUseCase{[](FoundationKit::Uuid) -> AsyncKit::Task<std::optional<Picture>> {
            co_return std::nullopt;
        }});
    });
    store.send(DropReducer::Internal{DropReducer::Laid{Receiving{5, 5, false, false}, frame}});
    if (recording) {
        const CarriedViewModel carried = CarriedViewModelMapper().map(
            CarriedGuest{FoundationKit::Uuid{{0x01}}, "Demo", 95, {false, true, false, std::nullopt}});
        store.send(ListCarryReducer::Action(ListCarryReducer::Internal{ListCarryReducer::CarriedUpdated{carried}}));
    }

    QWidget lanes;
    lanes.resize(int(frame.width), int(frame.height));
    auto* marks = new DropMarksView(&lanes);
    marks->setGeometry(lanes.rect());
    RepaintCounter counter;
    marks->installEventFilter(&counter);
    lanes.show();
    QApplication::processEvents();
    counter.area = 0;

    const std::vector<std::filesystem::path> file{"/home/me/Videos/clip.mov"};
    const double y = 24 + 48.0 / 2; // the screen row, under the ruler
    double spent = 0;
    for (int i = 0; i < updates; ++i) {
        const int leg = i % 2000;
        const double x = 100 + (leg < 1000 ? leg : 2000 - leg);
        DropReducer::CarriedOver over{{x, y}, recording ? std::vector<std::filesystem::path>{} : file,
                                      recording ? 0 : 1};
        const auto start = DropBenchClock::now();
        store.send(DropReducer::View{std::move(over)});
        spent += std::chrono::duration<double>(DropBenchClock::now() - start).count();
        marks->setDrop(store.state().view);
        QApplication::processEvents();
    }
    const double lanesArea = double(lanes.width()) * lanes.height();
    DropBenchResult result{spent / updates, *counted.carryingChanged, counter.area / (lanesArea * updates)};
    store.send(DropReducer::Internal{DropReducer::SceneFinished{}});
    return result;
}

// The timeline, counting its carrying root's re-lays, the pieces' and the carrying's changes.
struct CountedTimeline {
    using State = TimelineReducer::State;
    using Action = TimelineReducer::Action;

    TimelineReducer timeline{"Ctrl+Alt+Meta+R"};
    std::shared_ptr<int> carryingLaid = std::make_shared<int>(0);
    std::shared_ptr<int> piecesLaid = std::make_shared<int>(0);
    std::shared_ptr<int> carryingChanged = std::make_shared<int>(0);
    std::shared_ptr<int> roomsChanged = std::make_shared<int>(0);

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        using StoreKit::match;
        if (match<CarryingReducer::Action, CarryingReducer::Delegate, CarryingReducer::RoomsChanged>(action))
            ++*roomsChanged;
        if (match<CarryingReducer::Action, CarryingReducer::Internal, CarryingReducer::Laid>(action)) ++*carryingLaid;
        if (match<PiecesReducer::Action, PiecesReducer::Internal, PiecesReducer::Laid>(action)) ++*piecesLaid;
        if (match<CarryingReducer::Action, CarryingReducer::Delegate, CarryingReducer::CarryingChanged>(action))
            ++*carryingChanged;
        return timeline.reduce(state, action);
    }
};

template <class T>
AsyncKit::Task<AsyncKit::AsyncStream<T>> dropBenchEndedStream()
{
    auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    continuation.finish();
    co_return std::move(stream);
}

struct DropBenchTimelineResult {
    double perUpdate = 0;
    int carryingLaid = 0;
    int piecesLaid = 0;
    int carryingChanged = 0;
    int laidAfterFirst = 0;
};

struct DropBenchRoomResult {
    int withinMoves = 0;
    int placeMoves = 0;
    double withinSpent = 0;
    double placeSpent = 0;
    int relaidWithin = 0;
    int relaidAtPlaces = 0;
    int piecesLaid = 0;
};

// With `rooms`, a video file carried along the screen row instead, between the pieces' places: the moves within
// one place and those onto the next are told apart by the place the room stands at, the latter timed with the
// drop marks' offscreen repaint, and the timeline's re-lays for the rooms (their changes, each laying the tracks again)
// counted for each kind. The tracks' frame takes only the rooms' total width, so a room moved to the next place
// lays the pieces out as before: they are counted too.
DropBenchTimelineResult dropBenchTimelineRun(const TrackFrame& like, int updates,
                                             DropBenchRoomResult* rooms = nullptr)
{
    CountedTimeline counted;
    auto clock = std::make_shared<AsyncKit::TestClock>();
    const FoundationKit::Uuid id{{0x0e}};
    auto state = TimelineReducer::State::make(id, EditorLayout{}, std::nullopt);
    state.layout.zoom.width = like.width;
    StoreKit::Store<CountedTimeline> store(std::move(state), counted, [&](StoreKit::DependencyValues& values) {
        using AsyncKit::Task;
        values.set(StoreKit::EffectClock{clock});
        values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
        values.set(IsMouseDownUseCase{[]() -> Task<bool> { co_return true; }});
        values.set(GetRecordingPictureUseCase{[](FoundationKit::Uuid) -> Task<std::optional<Picture>> { co_return std::nullopt; }});
        values.set(ChangeRecordingUseCase{[](RecordingChange, FoundationKit::Uuid, EditStep) -> Task<ChangeOutcome> {
            co_return ChangeOutcome::done();
        }});
        values.set(GetPlayheadUseCase{[]() -> Task<PlayheadMoment> { co_return PlayheadMoment{}; }});
        values.set(GetEditorLayoutUseCase{[]() -> Task<EditorLayout> { co_return EditorLayout{}; }});
        values.set(KeepEditorLayoutUseCase{[](EditorLayout) -> Task<void> { co_return; }});
        values.set(StreamPlayerStandingUseCase{[]() { return dropBenchEndedStream<PlayerStanding>(); }});
        values.set(StreamCarriedGuestUseCase{
            [](FoundationKit::Uuid) { return dropBenchEndedStream<std::optional<CarriedGuest>>(); }});
        values.set(StreamReleasedUseCase{[]() { return dropBenchEndedStream<Released>(); }});
    });
    TimelineParts parts;
    parts.videoID = "screen.mov";
    parts.duration = like.duration;
    parts.fps = 30;
    parts.reel = like.reel;
    for (int i = 0; i < 5; ++i) parts.angleFiles.push_back("angle" + std::to_string(i) + ".mov");
    parts.soundKinds = {OwnSoundKind::system, OwnSoundKind::microphone};
    store.send(TimelineReducer::Internal{TimelineReducer::RecordingUpdated{parts}});
    QApplication::processEvents();

    // The first own sound row, or the screen row.
    double y = 0;
    const auto lane = rooms ? TrackLanes::Lane::screen : TrackLanes::Lane::sound;
    for (const auto& band : store.state().frame->lanes().bands) {
        if (band.lane != lane) continue;
        y = band.top + band.height / 2;
        break;
    }
    *counted.carryingLaid = *counted.piecesLaid = *counted.carryingChanged = 0;
    const std::vector<std::filesystem::path> file{rooms ? "/home/me/Videos/other.mov" : "/home/me/Music/song.m4a"};
    QWidget lanes;
    lanes.resize(int(like.width), int(like.height));
    auto* marks = new DropMarksView(&lanes);
    marks->setGeometry(lanes.rect());
    if (rooms) {
        lanes.show();
        QApplication::processEvents();
    }
    double spent = 0;
    int laidAfterFirst = 0;
    for (int i = 0; i < updates; ++i) {
        const int leg = i % 2000;
        const double x = 100 + (leg < 1000 ? leg : 2000 - leg);
        const int laidBefore = *counted.carryingLaid + *counted.piecesLaid;
        const int piecesBefore = *counted.piecesLaid;
        const int roomsBefore = *counted.roomsChanged;
        const auto placeBefore = store.state().carrying.room.making;
        const auto start = DropBenchClock::now();
        store.send(TimelineReducer::Action(
            std::in_place_type<CarryingReducer::Action>,
            CarryingReducer::Action(std::in_place_type<DropReducer::Action>,
                                    DropReducer::View{DropReducer::CarriedOver{{x, y}, file, 1}})));
        const double sent = std::chrono::duration<double>(DropBenchClock::now() - start).count();
        spent += sent;
        if (rooms) {
            marks->setDrop(store.state().carrying.drop.view);
            marks->repaint();
        }
        const double repainted = std::chrono::duration<double>(DropBenchClock::now() - start).count();
        if (i > 0) laidAfterFirst += *counted.carryingLaid + *counted.piecesLaid - laidBefore;
        if (!rooms || i == 0 || !placeBefore) continue;
        const bool moved = store.state().carrying.room.making != placeBefore;
        (moved ? rooms->placeMoves : rooms->withinMoves) += 1;
        (moved ? rooms->placeSpent : rooms->withinSpent) += moved ? repainted : sent;
        (moved ? rooms->relaidAtPlaces : rooms->relaidWithin) += *counted.roomsChanged - roomsBefore;
        rooms->piecesLaid += *counted.piecesLaid - piecesBefore;
    }
    DropBenchTimelineResult result{spent / updates, *counted.carryingLaid, *counted.piecesLaid, *counted.carryingChanged,
                                   laidAfterFirst};
    store.send(TimelineReducer::Internal{TimelineReducer::SceneFinished{}});
    QApplication::processEvents();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int updates = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const TrackFrame frame = dropBenchFrame();
    const double frame60 = 1.0 / 60;
    BenchGoals goals("DropBench");
    for (const bool recording : {false, true}) {
        // A first run warms the caches; the second is the one reported.
        dropBenchRun(frame, std::min(updates, 200), recording);
        const DropBenchResult result = dropBenchRun(frame, updates, recording);
        const double share = result.perUpdate / frame60;
        const std::string what = recording ? "a recording from the list" : "a video file";
        bool ok = goals.atMost(what + ": an update, % of a 60 Hz frame", share * 100, 1);
        ok = goals.equals(what + ": carrying changed", result.carryingChanged, 1) && ok;
        ok = goals.atMost(what + ": marks repainted, % of the lanes", result.repaintedShare * 100, 5) && ok;
        std::printf("%s: an update %.1f us, %.3f%% of a 60 Hz frame (goal below 1%%); carrying changed %d time(s) "
                    "(goal once); marks repainted %.3f%% of the lanes (goal below 5%%) %s\n",
                    recording ? "a recording from the list" : "a video file", result.perUpdate * 1e6, share * 100,
                    result.carryingChanged, result.repaintedShare * 100, ok ? "met" : "MISSED");
    }
    dropBenchTimelineRun(frame, std::min(updates, 200));
    const DropBenchTimelineResult timeline = dropBenchTimelineRun(frame, updates);
    const double timelineShare = timeline.perUpdate / frame60;
    bool timelineOk = goals.atMost("a sound file through the timeline: an update, % of a 60 Hz frame",
                                   timelineShare * 100, 2);
    timelineOk = goals.equals("a sound file through the timeline: carrying laid", timeline.carryingLaid, 1) && timelineOk;
    timelineOk = goals.equals("a sound file through the timeline: pieces laid", timeline.piecesLaid, 1) && timelineOk;
    timelineOk = goals.atMost("a sound file through the timeline: laid after the first update", timeline.laidAfterFirst,
                              0) && timelineOk;
    std::printf("a sound file through the timeline: an update %.1f us, %.3f%% of a 60 Hz frame (goal below 2%%); "
                "carrying laid %d, pieces laid %d, %d after the first update (goal 1, 1, 0); carrying changed %d "
                "time(s) %s\n",
                timeline.perUpdate * 1e6, timelineShare * 100, timeline.carryingLaid, timeline.piecesLaid,
                timeline.laidAfterFirst, timeline.carryingChanged, timelineOk ? "met" : "MISSED");

    DropBenchRoomResult warm, rooms;
    dropBenchTimelineRun(frame, std::min(updates, 200), &warm);
    dropBenchTimelineRun(frame, updates, &rooms);
    const double within = rooms.withinMoves ? rooms.withinSpent / rooms.withinMoves / frame60 : -1;
    const double next = rooms.placeMoves ? rooms.placeSpent / rooms.placeMoves / frame60 : -1;
    bool withinOk = goals.atMost("a video file between the pieces: a move within a place, % of a 60 Hz frame",
                                 within * 100, 2);
    withinOk = goals.atMost("a video file between the pieces: re-laid within a place", rooms.relaidWithin, 0) && withinOk;
    bool nextOk = goals.atMost("a video file between the pieces: a move to the next place, % of a 60 Hz frame",
                               next * 100, 25);
    nextOk = goals.equals("a video file between the pieces: re-laid at places / moves to them",
                          rooms.placeMoves ? double(rooms.relaidAtPlaces) / rooms.placeMoves : -1, 1) && nextOk;
    std::printf("a video file between the pieces: %d moves within a place, %.3f%% of a 60 Hz frame each (goal below "
                "2%%), re-laid %d times (goal 0) %s; %d moves to the next place, %.3f%% each with the marks' repaint "
                "(goal below 25%%), re-laid %d times (goal once each) %s; pieces laid again %d times\n",
                rooms.withinMoves, within * 100, rooms.relaidWithin, withinOk ? "met" : "MISSED", rooms.placeMoves,
                next * 100, rooms.relaidAtPlaces, nextOk ? "met" : "MISSED", rooms.piecesLaid);
    return goals.end();
}

// Following a carried thing over the tracks of a two-hour take (500 pieces, 5 angles, 6 sound rows, 1,200 points
// wide): 2,000 drag updates 1 point apart through the drop reducer and its real children, once for a video file
// and once for a recording carried out of the list. For each it prints:
// 1. one update as a share of a 60 Hz frame: goal below 1%;
// 2. how often the parent was told that what is carried changed: goal once;
// 3. the share of the lanes the drop marks repainted, over all updates: goal below 5%.
// Usage: DropBench [updates, default 2000]. Runs offscreen.

#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/IsMouseDownUseCase.h>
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int updates = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const TrackFrame frame = dropBenchFrame();
    const double frame60 = 1.0 / 60;
    bool met = true;
    for (const bool recording : {false, true}) {
        // A first run warms the caches; the second is the one reported.
        dropBenchRun(frame, std::min(updates, 200), recording);
        const DropBenchResult result = dropBenchRun(frame, updates, recording);
        const double share = result.perUpdate / frame60;
        const bool ok = share < 0.01 && result.carryingChanged == 1 && result.repaintedShare < 0.05;
        met = met && ok;
        std::printf("%s: an update %.1f us, %.3f%% of a 60 Hz frame (goal below 1%%); carrying changed %d time(s) "
                    "(goal once); marks repainted %.3f%% of the lanes (goal below 5%%) %s\n",
                    recording ? "a recording from the list" : "a video file", result.perUpdate * 1e6, share * 100,
                    result.carryingChanged, result.repaintedShare * 100, ok ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}

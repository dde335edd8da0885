#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/UI/TracksLayout/TracksZoomReducer.h>

#include <StoreKit/TestStore.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace EditorFeature;
using StoreKit::TestStore;
using Z = TracksZoomReducer;

namespace {

// A take of `seconds` in one piece on tracks 1,028 points wide: 1,000 usable points.
TrackFrame zoomFrame(double seconds, double magnified = 1, double offset = 0, bool opened = false)
{
    TrackFrameInput input;
    input.reel = ReelMap{{{0, seconds}}};
    input.duration = seconds;
    input.width = 1028;
    input.magnified = magnified;
    input.offset = offset;
    if (opened) input.opened = OpenedCut{FoundationKit::Uuid::random(), 40, offset};
    return TrackFrameMapper().map(input);
}

Z::State zoomState(const TrackFrame& frame)
{
    return {1028, frame.plain.zoom, frame.plain.offset, std::nullopt, frame};
}

// The playhead stands at `time` and answers at once, or once the test clock has moved on by 0.1 s.
struct ZoomPlayhead {
    double time = 0;
    bool waits = false;
    std::shared_ptr<AsyncKit::Clock*> clock = std::make_shared<AsyncKit::Clock*>(nullptr);

    GetPlayheadUseCase useCase() const
    {
        return {[time = time, waits = waits, clock = clock]() -> AsyncKit::Task<PlayheadMoment> {
            if (waits) co_await (*clock)->sleep(0.1);
            co_return PlayheadMoment{time, time};
        }};
    }
};

const Z::Action zoomChanged = Z::Delegate{Z::Changed{}};

// The timeline's part: a new frame from the zoom's values, laid back into it.
void zoomRelay(TestStore<Z>& store, double seconds)
{
    const TrackFrame frame = zoomFrame(seconds, store.state().magnified, store.state().offset);
    store.send(Z::Internal{Z::Laid{frame}}, [&](Z::State& s) { s.frame = frame; });
}

} // namespace

TEST(TracksZoom, ATenSecondTakeWidensToFiveAndNarrowsBackToOne)
{
    ZoomPlayhead playhead;
    TestStore<Z> store(zoomState(zoomFrame(10)), Z{}, [&](StoreKit::DependencyValues& values) {
        values.set(playhead.useCase());
    });
    const std::vector<double> widened{1.6, 2.56, 4.096, 5, 5};
    for (const double expected : widened) {
        const double wanted = store.state().magnified * Z::step;
        store.send(Z::View{Z::WidenTapped{}});
        store.receive(Z::Internal{Z::Magnifying{wanted, 0}}, [&](Z::State& s) { s.magnified = std::min(5.0, wanted); });
        store.receive(zoomChanged);
        EXPECT_NEAR(store.state().magnified, expected, 1e-12);
        EXPECT_EQ(store.state().offset, 0); // the playhead at 0 stays at the left inset
        zoomRelay(store, 10);
    }
    const std::vector<double> narrowed{3.125, 1.953125, 1.220703125, 1};
    for (const double expected : narrowed) {
        const double wanted = store.state().magnified / Z::step;
        store.send(Z::View{Z::NarrowTapped{}});
        store.receive(Z::Internal{Z::Magnifying{wanted, 0}}, [&](Z::State& s) { s.magnified = std::max(1.0, wanted); });
        store.receive(zoomChanged);
        EXPECT_NEAR(store.state().magnified, expected, 1e-12);
        zoomRelay(store, 10);
    }
}

TEST(TracksZoom, BoundsOfShortAndLongTakes)
{
    struct Case {
        double seconds;
        double wanted;
        double magnified;
    };
    const std::vector<Case> cases{{2, 1.6, 1}, {1, 3, 1}, {160, 200, 80}, {7200, 100, 80}, {100, 0.5, 1}};
    for (const Case& c : cases) {
        TestStore<Z> store(zoomState(zoomFrame(c.seconds)));
        store.send(Z::Internal{Z::Magnifying{c.wanted, 0}}, [&](Z::State& s) { s.magnified = c.magnified; });
        store.receive(zoomChanged); // still re-anchored and told
    }
}

TEST(TracksZoom, PinchesScaleTheBaseOfTheGestureAndKeepTheTimeUnderX)
{
    // 100 s at 3: 30 points a second.
    TestStore<Z> store(zoomState(zoomFrame(100, 3)));
    const double x = 500;
    const double under = store.state().frame->plain.time(x);
    const std::vector<std::pair<double, double>> events{{1.2, 3.6}, {1.5, 4.5}, {2, 6}};
    for (const auto& [m, expected] : events) {
        store.send(Z::View{Z::Pinched{m, x}}, [&](Z::State& s) {
            s.pinchedFrom = 3;
            s.magnified = 3 * m;
            s.offset = store.state().offset;
        });
        store.receive(zoomChanged);
        EXPECT_NEAR(store.state().magnified, expected, 1e-12);
        zoomRelay(store, 100);
        EXPECT_NEAR(store.state().frame->plain.x(under), x, 1e-9) << m;
    }
    EXPECT_NEAR(store.state().offset, under * 60 + 14 - x, 1e-9); // 6 × 1,000 / 100 points a second
    store.send(Z::View{Z::PinchEnded{}}, [](Z::State& s) { s.pinchedFrom.reset(); });
    // The next gesture starts from 6.
    store.send(Z::View{Z::Pinched{0.5, x}}, [&](Z::State& s) {
        s.pinchedFrom = 6;
        s.magnified = 3;
        s.offset = store.state().offset;
    });
    store.receive(zoomChanged);
    zoomRelay(store, 100);
    EXPECT_NEAR(store.state().frame->plain.x(under), x, 1e-9);
    // Pinching out to fit brings the offset to 0: the time under x cannot stay.
    store.send(Z::View{Z::Pinched{0.1, x}}, [&](Z::State& s) {
        s.magnified = 1;
        s.offset = 0;
    });
    store.receive(zoomChanged);
}

TEST(TracksZoom, GuardsForNoWidthNoFrameAndAnOpenedCut)
{
    // Width 0: pinch and the bar's steps do nothing; scrolling works once there is a frame.
    Z::State unmeasured = zoomState(zoomFrame(100, 3));
    unmeasured.width = 0;
    TestStore<Z> store(unmeasured);
    store.send(Z::View{Z::Pinched{2, 300}});
    store.send(Z::View{Z::WidenTapped{}});
    store.send(Z::View{Z::FitTapped{}});
    store.send(Z::View{Z::Scrolled{50}}, [](Z::State& s) { s.offset = 50; });
    store.receive(zoomChanged);

    // No frame: nothing at all.
    TestStore<Z> bare(Z::State{});
    bare.send(Z::View{Z::Pinched{2, 300}});
    bare.send(Z::View{Z::Scrolled{50}});
    bare.send(Z::Internal{Z::Follow{5}});
    bare.send(Z::Internal{Z::Magnifying{2, 0}});

    // A cut held open: no pinch or step, no clamp by a new frame; scrolling and following still work.
    TestStore<Z> opened(zoomState(zoomFrame(100, 3, 0, true)));
    opened.send(Z::View{Z::Pinched{2, 300}});
    opened.send(Z::View{Z::NarrowTapped{}});
    opened.send(Z::View{Z::Scrolled{10}}, [](Z::State& s) { s.offset = 10; });
    opened.receive(zoomChanged);
    const TrackFrame small = zoomFrame(1, 1, 0, true);
    opened.send(Z::Internal{Z::Laid{small}}, [&](Z::State& s) { s.frame = small; });
}

TEST(TracksZoom, ANewFramePullsTheOffsetBackToThePlainReach)
{
    TestStore<Z> store(zoomState(zoomFrame(100, 3, 1500)));
    // The tracks narrowed to fit: the plain reach is 0.
    const TrackFrame fitted = zoomFrame(100, 1, 1500);
    store.send(Z::Internal{Z::Laid{fitted}}, [&](Z::State& s) {
        s.frame = fitted;
        s.offset = 0;
    });
    store.receive(zoomChanged);
    // Within reach: kept, nothing sent.
    const TrackFrame wide = zoomFrame(100, 3, 0);
    store.send(Z::Internal{Z::Laid{wide}}, [&](Z::State& s) { s.frame = wide; });
}

TEST(TracksZoom, ScrollingStopsAtBothEndsAndFollowingLeads24Points)
{
    // 100 s at 3: reach 3000 − 1000 = 2000.
    TestStore<Z> store(zoomState(zoomFrame(100, 3)));
    store.send(Z::View{Z::Scrolled{-20}});
    store.receive(zoomChanged); // told even when nothing moved
    store.send(Z::View{Z::Scrolled{5000}}, [](Z::State& s) { s.offset = 2000; });
    store.receive(zoomChanged);
    struct Case {
        double time;
        double offset;
    };
    const std::vector<Case> cases{{50, 1476}, {0, 0}, {0.5, 0}, {0.8, 0}, {1, 6}, {100, 2000}};
    for (const Case& c : cases) {
        store.send(Z::Internal{Z::Follow{c.time}}, [&](Z::State& s) { s.offset = c.offset; });
        store.receive(zoomChanged);
    }
}

TEST(TracksZoom, TheBarsStepsAnchorOnThePlayheadInSightElseTheMiddle)
{
    // 100 s at 2 scrolled 500: 20 points a second; the playhead at 40 s stands at 314.
    ZoomPlayhead playhead{40};
    TestStore<Z> store(zoomState(zoomFrame(100, 2, 500)), Z{}, [&](StoreKit::DependencyValues& values) {
        values.set(playhead.useCase());
    });
    store.send(Z::View{Z::WidenTapped{}});
    store.receive(Z::Internal{Z::Magnifying{3.2, 40}}, [&](Z::State& s) {
        s.magnified = 3.2;
        s.offset = store.state().offset;
    });
    store.receive(zoomChanged);
    EXPECT_NEAR(store.state().offset, 40 * 32 + 14 - 314, 1e-9);

    // Out of sight (at 95 s, far right): the middle of the tracks keeps its time.
    TestStore<Z> away(zoomState(zoomFrame(100, 2, 0)));
    const double middle = away.state().frame->plain.time(514);
    away.send(Z::Internal{Z::Magnifying{4, 95}}, [&](Z::State& s) {
        s.magnified = 4;
        s.offset = away.state().offset;
    });
    away.receive(zoomChanged);
    EXPECT_NEAR(middle * 40 + 14 - away.state().offset, 514, 1e-9);
}

TEST(TracksZoom, TwoQuickTapsAskForOneMagnification)
{
    ZoomPlayhead playhead{0, true};
    TestStore<Z> store(zoomState(zoomFrame(100)), Z{}, [&](StoreKit::DependencyValues& values) {
        values.set(playhead.useCase());
    });
    *playhead.clock = &store.clock();
    store.send(Z::View{Z::WidenTapped{}});
    store.send(Z::View{Z::WidenTapped{}});
    QCoreApplication::processEvents(); // both effects start
    EXPECT_EQ(store.clock().sleeperCount(), 2u); // both read the playhead before either answers
    store.clock().advance(0.1);
    store.receive(Z::Internal{Z::Magnifying{1.6, 0}}, [](Z::State& s) { s.magnified = 1.6; });
    store.receive(zoomChanged);
    store.receive(Z::Internal{Z::Magnifying{1.6, 0}});
    store.receive(zoomChanged);
}

TEST(TracksZoom, AMeasuredWidthIsAlwaysToldAndNotClampedHere)
{
    TestStore<Z> store(zoomState(zoomFrame(100, 3, 1800)));
    store.send(Z::Internal{Z::WidthMeasured{600}}, [](Z::State& s) { s.width = 600; });
    store.receive(zoomChanged);
    store.send(Z::Internal{Z::WidthMeasured{600}});
    store.receive(zoomChanged);
}

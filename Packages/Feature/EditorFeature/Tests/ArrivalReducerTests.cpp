#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/UI/Carrying/ArrivalReducer.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Arrival = ArrivalReducer;

namespace arrival_reducer_tests {

const Uuid firstGuest{{0xA1}};
const Uuid secondGuest{{0xA2}};
const std::filesystem::path chosen = "/videos/slide.png";

Arrival::Action internal(Arrival::Internal action)
{
    return action;
}
Arrival::Action delegate(Arrival::Delegate action)
{
    return action;
}
Arrival::Action opensOut(JoinedSpan span)
{
    return Arrival::Internal{Arrival::OpensOut{span}};
}
// These five carry no values, so one constant each serves for sending and for comparing.
const Arrival::Action changed = Arrival::Delegate{Arrival::Changed{}};
const Arrival::Action over = Arrival::Delegate{Arrival::Over{}};
const Arrival::Action spreadOut = Arrival::Internal{Arrival::SpreadOut{}};
const Arrival::Action arrivalOver = Arrival::Internal{Arrival::ArrivalOver{}};
const Arrival::Action mediaAsked = Arrival::Internal{Arrival::MediaAsked{}};

// 100 points a second with the inset scrolled away: the x of a time is 100 t.
TrackFrame arrivalFrame(std::vector<TrackPlace> places, double width = 1028)
{
    TrackFrame frame;
    frame.width = width;
    frame.duration = 10;
    // The default width of 1028 less 14 at each end leaves 1000 points for 10 s, hence 100 points
    // a second. Another width changes that scale.
    frame.plain = TimeScale(10, width, 1, 14, {}, 100);
    frame.drawn = frame.plain;
    frame.places = std::move(places);
    return frame;
}

// A put-in is running and its work is known. The guest may still be empty, which leaves nobody to
// ask a picture of.
RoomInput puttingInHere(std::optional<Uuid> guest)
{
    return RoomInput{true, PutInWorkViewModel{guest, "Talk", false, 10}};
}

Picture arrivalPicture()
{
    return Picture{std::make_shared<const QImage>(QSize(2, 2), QImage::Format_ARGB32_Premultiplied)};
}

// Stand-ins: the picture of each guest answers after its own delay; the dialog stays open a second and answers
// `choice`; the playhead reads `playhead`. Each call is written down in order.
struct ArrivalReducerTest : testing::Test {
    // Borrowed from the store that makeStore built last, so it is null before that call and
    // dangles once the store is gone.
    AsyncKit::TestClock* clock = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> lines;
    // For each guest, the delay in seconds and then the answer; an empty picture means the guest
    // has none.
    std::map<Uuid, std::pair<double, std::optional<Picture>>> pictures;
    std::optional<std::filesystem::path> choice = chosen;
    double playhead = 2;

    std::unique_ptr<TestStore<Arrival>> makeStore(Arrival::State initial = {})
    {
        auto store = std::make_unique<TestStore<Arrival>>(initial, Arrival{}, [this](DependencyValues& values) {
            values.set(GetRecordingPictureUseCase{[this](Uuid id) -> AsyncKit::Task<std::optional<Picture>> {
                calls.push_back("picture " + id.toString().substr(0, 2));
                // A guest without an entry gets one here by default, with no delay and no picture.
                // The copy keeps the answer steady across the wait.
                const auto answer = pictures[id];
                co_await clock->sleep(answer.first);
                co_return answer.second;
            }});
            values.set(ChooseFileUseCase{[this](PickedFileKind kind) -> AsyncKit::Task<std::optional<std::filesystem::path>> {
                // Any other kind writes a different text, so asking for the wrong kind of file
                // fails where calls is compared.
                calls.push_back(kind == PickedFileKind::videoOrPicture ? "dialog for a video or picture" : "dialog");
                co_await clock->sleep(1);
                // Read when the dialog closes, not when it opens.
                co_return choice;
            }});
            values.set(GetPlayheadUseCase{[this]() -> AsyncKit::Task<PlayheadMoment> {
                calls.push_back("playhead");
                co_return PlayheadMoment{playhead, playhead};
            }});
            // The first callback's lines are kept for the tests; what goes to the second is
            // dropped.
            values.set(EditorLogging{[this](const std::string& line) { lines.push_back(line); },
                                     [](const std::string&) {}});
        });
        clock = &store->clock();
        return store;
    }
};

TEST_F(ArrivalReducerTest, AJoinedStretchOpensOutAndIsOverOnePointSixSecondsAfterItBegan)
{
    auto store = makeStore();
    store->send(opensOut(JoinedSpan{2, 6, 120}), [](auto& s) {
        s.arrival = TimeScale::Arrival{2, 6, 120};
        // The stretch starts folded at 0 and goes to 1 in a separate, slightly later step, so
        // there are two states to move between.
        s.spread = 0;
    });
    store->receive(changed);
    EXPECT_EQ(lines, std::vector<std::string>{"the new stretch opens out from 120.0 points"});

    store->clock().advance(0.016);
    store->receive(spreadOut, [](auto& s) { s.spread = 1; });
    store->receive(changed);

    // This makes 1.516 s since the start, still short of 1.6; the next 0.1 brings it to 1.616 and
    // the end arrives.
    store->clock().advance(1.5);
    EXPECT_TRUE(store->pending().empty());
    store->clock().advance(0.1);
    // Only the arrival is cleared; spread stays at 1. Changed comes before Over, so the tracks
    // hear of the final state first.
    store->receive(arrivalOver, [](auto& s) { s.arrival.reset(); });
    store->receive(changed);
    store->receive(over);
}

TEST_F(ArrivalReducerTest, ASecondStretchReplacesTheFirstAndEndsOnItsOwnTime)
{
    auto store = makeStore();
    store->send(opensOut(JoinedSpan{2, 6, 120}), [](auto& s) {
        s.arrival = TimeScale::Arrival{2, 6, 120};
        s.spread = 0;
    });
    store->receive(changed);
    store->clock().advance(0.016);
    store->receive(spreadOut, [](auto& s) { s.spread = 1; });
    store->receive(changed);

    // Together with the 0.016 above this is 1 s, so the second stretch begins while the first is
    // still running.
    store->clock().advance(0.984);
    store->send(opensOut(JoinedSpan{7, 8, 0}), [](auto& s) {
        s.arrival = TimeScale::Arrival{7, 8, 0};
        // Back to 0 even though the first stretch had already spread, so the new one opens from
        // its own start.
        s.spread = 0;
    });
    store->receive(changed);
    EXPECT_EQ(lines.back(), "the new stretch opens out from 0.0 points");
    store->clock().advance(0.016);
    store->receive(spreadOut, [](auto& s) { s.spread = 1; });
    store->receive(changed);

    // The first one's end, at 1.6 s, never comes.
    store->clock().advance(1.5);
    EXPECT_TRUE(store->pending().empty());
    // The clock now reads 2.616 s, past the second stretch's end at 1 + 1.6 = 2.6 s.
    store->clock().advance(0.1);
    store->receive(arrivalOver, [](auto& s) { s.arrival.reset(); });
    store->receive(changed);
    store->receive(over);
}

TEST_F(ArrivalReducerTest, TheScenesEndStopsTheWaitsAndLeavesTheStretchAsItIs)
{
    auto store = makeStore();
    store->send(opensOut(JoinedSpan{2, 6, 120}), [](auto& s) {
        s.arrival = TimeScale::Arrival{2, 6, 120};
        s.spread = 0;
    });
    store->receive(changed);
    // Long enough for the spread step, but well before the end at 1.6 s, so one wait is still open
    // when the scene finishes.
    store->clock().advance(0.5);
    store->receive(spreadOut, [](auto& s) { s.spread = 1; });
    store->receive(changed);
    store->send(internal(Arrival::SceneFinished{}));
    store->clock().advance(5);
    EXPECT_TRUE(store->pending().empty());
    // The end was cancelled rather than brought forward: nothing cleared the arrival, and no Over
    // was sent.
    EXPECT_TRUE(store->state().arrival.has_value());
}

TEST_F(ArrivalReducerTest, TheGuestsPictureIsAskedForOncePerGuestAndALateAnswerIsDropped)
{
    const Picture first = arrivalPicture();
    const Picture second = arrivalPicture();
    // The first guest answers after 1 s and the second after 0.1 s, so the answers come back in
    // the opposite order of the asks.
    pictures[firstGuest] = {1, first};
    pictures[secondGuest] = {0.1, second};
    auto store = makeStore();
    const TrackFrame frame = arrivalFrame({{1, 1}, {3, 3}});

    store->send(internal(Arrival::Laid{puttingInHere(firstGuest), frame}), [&](auto& s) {
        s.input = puttingInHere(firstGuest);
        s.frame = frame;
        // Noted when the picture is asked for, not when it arrives; otherwise the next lay-out for
        // the same guest would ask again.
        s.pictured = firstGuest;
    });
    const TrackFrame wider = arrivalFrame({{1, 1}, {3, 3}}, 1200);
    // Only the frame differs, as when the window is resized, so no second request may go out.
    store->send(internal(Arrival::Laid{puttingInHere(firstGuest), wider}), [&](auto& s) { s.frame = wider; });
    store->send(internal(Arrival::Laid{puttingInHere(secondGuest), wider}), [&](auto& s) {
        s.input = puttingInHere(secondGuest);
        s.pictured = secondGuest;
    });
    store->clock().advance(0.1);
    store->receive(internal(Arrival::GuestPictured{secondGuest, second}), [&](auto& s) { s.guestPicture = second; });
    store->clock().advance(0.9);
    // The first request was not cancelled and its answer still comes in, at 1 s. It no longer
    // matches the guest in pictured, so the state must stay as it is.
    store->receive(internal(Arrival::GuestPictured{firstGuest, first}));
    EXPECT_EQ(calls, (std::vector<std::string>{"picture A1", "picture A2"}));
}

TEST_F(ArrivalReducerTest, APictureAnsweredNoneClearsTheOneShown)
{
    pictures[secondGuest] = {0.1, std::nullopt};
    Arrival::State state;
    state.pictured = firstGuest;
    state.guestPicture = arrivalPicture();
    auto store = makeStore(state);
    const TrackFrame frame = arrivalFrame({{1, 1}});
    // The old guest's picture stays up while the new one is awaited; it goes only when the answer
    // comes back empty.
    store->send(internal(Arrival::Laid{puttingInHere(secondGuest), frame}), [&](auto& s) {
        s.input = puttingInHere(secondGuest);
        s.frame = frame;
        s.pictured = secondGuest;
    });
    store->clock().advance(0.1);
    store->receive(internal(Arrival::GuestPictured{secondGuest, std::nullopt}), [](auto& s) { s.guestPicture.reset(); });
}

TEST_F(ArrivalReducerTest, WithoutAGuestPutInHereNoPictureIsAskedForAndTheShownOneStays)
{
    Arrival::State state;
    state.pictured = firstGuest;
    state.guestPicture = arrivalPicture();
    auto store = makeStore(state);
    const TrackFrame frame = arrivalFrame({{1, 1}});
    // The three ways to have nobody to picture: no put-in at all, one running without work given
    // here, and work that names no guest.
    for (const RoomInput& input : {RoomInput{false, std::nullopt}, RoomInput{true, std::nullopt}, puttingInHere(std::nullopt)}) {
        store->send(internal(Arrival::Laid{input, frame}), [&](auto& s) {
            s.input = input;
            s.frame = frame;
        });
    }
    store->clock().advance(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ArrivalReducerTest, OneDialogAtATimeAndACancelledOneEndsTheAskQuietly)
{
    choice.reset();
    auto store = makeStore();
    store->send(mediaAsked, [](auto& s) { s.isAsking = true; });
    // isAsking is already set, so this one changes nothing and opens no second dialog; calls below
    // holds a single one.
    store->send(mediaAsked);
    store->clock().advance(1);
    // The playhead is read after the dialog, also when nothing was chosen.
    store->receive(internal(Arrival::MediaChosen{std::nullopt, 2}), [](auto& s) { s.isAsking = false; });
    EXPECT_EQ(calls, (std::vector<std::string>{"dialog for a video or picture", "playhead"}));
}

TEST_F(ArrivalReducerTest, AChosenFileGoesToThePlaceNearestThePlayheadAtThatPlacesMoment)
{
    // The places lie at x = 100 and x = 300. At 2.01 s the playhead is at 201, which is 101 from
    // the first and 99 from the second, so the later place wins.
    playhead = 2.01;
    Arrival::State state;
    state.input = RoomInput{false, std::nullopt};
    state.frame = arrivalFrame({{1, 1.25}, {3, 7.5}});
    auto store = makeStore(state);
    store->send(mediaAsked, [](auto& s) { s.isAsking = true; });
    store->clock().advance(1);
    store->receive(internal(Arrival::MediaChosen{chosen, 2.01}), [](auto& s) { s.isAsking = false; });
    // Sends the place's index and its own moment, 7.5, not the playhead's time or the place's
    // position on the tracks.
    store->receive(delegate(Arrival::MediaPlace{chosen, 1, 7.5}));
}

struct PlaceRow {
    const char* name;
    // Empty means the tracks were not laid yet; the loop then leaves the input unset too.
    std::optional<TrackFrame> frame;
    bool puttingInAny;
    std::optional<std::filesystem::path> url;
    double playhead;
    // The place and moment sent, if any.
    std::optional<std::pair<int, double>> sent;
};

TEST_F(ArrivalReducerTest, AChosenFileIsPlacedOrDroppedAsTheTableSays)
{
    // At 2 s the playhead is exactly 100 points from both places, and the tie goes to the earlier
    // one.
    const std::vector<TrackPlace> two = {{1, 1.25}, {3, 7.5}};
    const std::vector<PlaceRow> rows = {
        {"halfway: the earlier place", arrivalFrame(two), false, chosen, 2, std::pair(0, 1.25)},
        {"a point past halfway: the later place", arrivalFrame(two), false, chosen, 2.01, std::pair(1, 7.5)},
        {"one place, the playhead before it", arrivalFrame({{3, 7.5}}), false, chosen, 0, std::pair(0, 7.5)},
        {"one place, the playhead far past it", arrivalFrame({{3, 7.5}}), false, chosen, 9, std::pair(0, 7.5)},
        {"no places", arrivalFrame({}), false, chosen, 2, std::nullopt},
        {"cancelled", arrivalFrame(two), false, std::nullopt, 2, std::nullopt},
        {"before the tracks are laid", std::nullopt, false, chosen, 2, std::nullopt},
        {"while a put-in runs", arrivalFrame(two), true, chosen, 2, std::nullopt},
        {"tracks of no width", arrivalFrame(two, 0), false, chosen, 2, std::nullopt},
    };
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE(row.name);
        Arrival::State state;
        state.frame = row.frame;
        if (row.frame) state.input = RoomInput{row.puttingInAny, std::nullopt};
        // Set beforehand so each row can show that the ask ends whether the file is placed or
        // dropped.
        state.isAsking = true;
        auto store = makeStore(state);
        // The dialog is skipped by sending its result directly, so the playhead comes from the row
        // and the fixture's own is not read.
        store->send(internal(Arrival::MediaChosen{row.url, row.playhead}), [](auto& s) { s.isAsking = false; });
        if (row.sent) store->receive(delegate(Arrival::MediaPlace{chosen, row.sent->first, row.sent->second}));
    }
}

} // namespace arrival_reducer_tests

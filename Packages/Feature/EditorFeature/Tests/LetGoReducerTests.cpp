#include "CarryingTestSupport.h"

#include <EditorFeature/Domain/UseCase/AddAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/AddSoundUseCase.h>
#include <EditorFeature/UI/Carrying/LetGoReducer.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace EditorFeature;
using namespace carrying_test_support;
using FoundationKit::Point;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;

// The tests stay inside: their short names would clash with other test files' in a unity batch.
namespace let_go_reducer_tests {

using LetGo = LetGoReducer;
using R = DropRefusal;
using T = DropTarget;

const Uuid recordingId{{0x11}};
const Uuid guestId{{0x22}};
const Uuid clipId{{0xC1}};

// 528 points over 100 s: 5 points a second from x 14, so places at 0, 50 and 100 s lie at x 14, 264 and 514.
// Ruler 0-24, add-angle band 24-56, an angle 56-100, screen 100-148, zoom 148-182, a sound 182-218.
TrackFrame bandFrame()
{
    TrackFrame frame = frameOf(528,
                               {TrackRow::ruler(), TrackRow::addAngle(), TrackRow::angle("angle.mov"), TrackRow::screen(),
                                TrackRow::zoom(), TrackRow::sound(OwnSoundKind::system)},
                               {0, 50, 100});
    // Scrolled as drawn: a time read on it would be 8 s late.
    frame.drawn.offset = 40;
    return frame;
}
const TrackFrame frame = bandFrame();
// The same without the band: ruler 0-24, the angle 24-68, screen 68-116, zoom 116-150, a sound 150-186.
const TrackFrame bandless = frameOf(528,
                                    {TrackRow::ruler(), TrackRow::angle("angle.mov"), TrackRow::screen(),
                                     TrackRow::zoom(), TrackRow::sound(OwnSoundKind::system)},
                                    {0, 50, 100});

constexpr double rulerY = 12, bandY = 40, angleY = 78, screenY = 124, zoomY = 165, soundY = 200;
// On angle lanes at 25 s; between pieces it is as near the first place as the second.
constexpr double angleX = 139;
// 50 s.
constexpr double soundX = 264;

const Receiving idle{1, 5, false, false};

const std::filesystem::path song = "/drop/song.m4a";
const std::filesystem::path clip = "/drop/clip.mov";
const std::filesystem::path clip2 = "/drop/second.mov";
const std::filesystem::path clip3 = "/drop/third.mkv";
const std::filesystem::path still = "/drop/still.png";
const std::filesystem::path notes = "/drop/notes.txt";

CarriedFacts facts(bool isPicture = false, bool hasSound = true, bool isOpen = false,
                   std::optional<int> angleKey = std::nullopt)
{
    return {isPicture, hasSound, isOpen, angleKey};
}

LetGo::Ask recordingAt(Point point, CarriedFacts carried = facts())
{
    LetGo::Ask ask;
    ask.point = point;
    ask.guest = CarriedViewModel{guestId, "Demo", 42, "00:42", carried};
    return ask;
}

LetGo::Ask filesAt(std::optional<Point> point, std::vector<std::filesystem::path> files, LettingGo way = LettingGo::drop)
{
    LetGo::Ask ask;
    ask.point = point;
    ask.way = way;
    ask.providers = int(files.size());
    ask.files = std::move(files);
    return ask;
}

// Dragged files whose addresses have not been read.
LetGo::Ask unreadAt(Point point, int providers)
{
    LetGo::Ask ask;
    ask.point = point;
    ask.providers = providers;
    return ask;
}

LetGo::Action letGo(LetGo::Ask ask)
{
    return LetGo::Internal{LetGo::LetGo{std::move(ask)}};
}

const LetGo::Action away = LetGo::Delegate{LetGo::CarriedAway{}};
const LetGo::Action angleAdded = LetGo::Delegate{LetGo::AngleAdded{}};
const LetGo::Action landedOver = LetGo::Internal{LetGo::LandedOver{}};

LetGo::Action refusedAt(R refusal, Point point, const TrackFrame& on = frame)
{
    return LetGo::Delegate{LetGo::Refused{DropAim{T::refused(std::move(refusal)), point, on.lanes()}}};
}

LetGo::Action between(int place, Guest guest, std::optional<double> length)
{
    return LetGo::Delegate{LetGo::LetGoBetween{place, std::move(guest), length}};
}

LetGo::Action angleAnswered(AngleOutcome outcome)
{
    return LetGo::Internal{LetGo::AngleAnswered{outcome}};
}

LetGo::State laid(Receiving receiving = idle, std::optional<TrackFrame> on = frame)
{
    LetGo::State state = LetGo::State::make(recordingId);
    state.receiving = receiving;
    state.frame = std::move(on);
    return state;
}

// One call of an add use case, as the stand-ins saw it; a sound's file is its guest.
struct AddCall {
    std::string what;
    Guest guest;
    Uuid id;
    std::optional<double> at;
    bool shown = false;
    bool operator==(const AddCall&) const = default;
};

void PrintTo(const AddCall& call, std::ostream* out)
{
    *out << call.what << " of ";
    if (const auto* file = std::get_if<Guest::File>(&call.guest.value)) *out << file->file;
    else *out << "recording " << std::get<Guest::Recording>(call.guest.value).id.toString();
    *out << " at " << (call.at ? std::to_string(*call.at) : "none") << (call.shown ? ", shown" : "");
}

AddCall soundCall(std::filesystem::path file, double at)
{
    return {"sound", Guest::file(std::move(file)), recordingId, at, false};
}

AddCall angleCall(Guest guest, std::optional<double> at = 25)
{
    return {"angle", std::move(guest), recordingId, at, true};
}

struct LetGoReducerTest : testing::Test {
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    std::vector<AddCall> calls;
    int anglesEnded = 0;
    ChangeOutcome soundAnswer = ChangeOutcome::done(Placed{Placed::Clip{clipId}});
    // Per call, in order: how long it takes on the test clock and what it answers (at once, lined up).
    std::deque<double> angleTakes;
    std::deque<AngleOutcome> angleAnswers;
    AsyncKit::TestClock* clock = nullptr;

    std::unique_ptr<TestStore<LetGo>> makeStore(LetGo::State initial = laid())
    {
        auto store = std::make_unique<TestStore<LetGo>>(std::move(initial), LetGo{}, [this](DependencyValues& values) {
            values.set(EditorLogging{[lines = lines](const std::string& line) { lines->push_back(line); },
                                     [](const std::string&) {}});
            values.set(AddSoundUseCase{[this](std::filesystem::path file, Uuid id, double at) -> AsyncKit::Task<ChangeOutcome> {
                calls.push_back({"sound", Guest::file(std::move(file)), id, at, false});
                co_return soundAnswer;
            }});
            values.set(AddAngleUseCase{[this](Guest guest, Uuid id, std::optional<double> at,
                                              bool shown) -> AsyncKit::Task<AngleOutcome> {
                calls.push_back({"angle", std::move(guest), id, at, shown});
                double takes = 0;
                if (!angleTakes.empty()) {
                    takes = angleTakes.front();
                    angleTakes.pop_front();
                }
                AngleOutcome answer = AngleOutcome::linedUp;
                if (!angleAnswers.empty()) {
                    answer = angleAnswers.front();
                    angleAnswers.pop_front();
                }
                if (takes > 0) co_await clock->sleep(takes);
                ++anglesEnded;
                co_return answer;
            }});
        });
        clock = &store->clock();
        return store;
    }
};

// What happens for each thing carried and each place it is let go, top to bottom as the rules are checked.
struct Outcome {
    const char* name;
    LetGo::Ask ask;
    Receiving receiving;
    // Empty: no line at all.
    std::string line;
    std::vector<LetGo::Action> sends;
    std::vector<AddCall> calls;
    bool lands = false;
};

std::vector<Outcome> outcomes()
{
    const std::string by = "let go by the drop: ";
    const Receiving puttingIn{1, 5, true, false};
    const Receiving angling{1, 5, false, true};
    const Receiving full{5, 5, false, false};
    const Receiving none{0, 5, false, false};
    const Receiving four{4, 5, false, false};
    const Point onRuler{soundX, rulerY}, onBand{soundX, bandY}, onAngle{soundX, angleY}, onScreen{soundX, screenY},
        onZoom{soundX, zoomY}, onSound{soundX, soundY};
    const Point atAngle{angleX, angleY}, atBand{angleX, bandY}, atScreen{angleX, screenY};
    const Guest guest = Guest::recording(guestId);

    LetGo::Ask nothing;
    nothing.point = atScreen;
    LetGo::Ask noPlaces = recordingAt({270, screenY});
    TrackLanes placeless = frame.lanes();
    placeless.places.clear();
    noPlaces.aimed = DropAim{T::between(1, 3), {270, screenY}, placeless};

    return {
        {"nothing carried", nothing, idle, "", {away}},
        {"no point and no aim", filesAt(std::nullopt, {song}), idle, by + "off the tracks", {away}},
        {"left of the lanes", recordingAt({-5, screenY}), idle, by + "off the tracks", {away}},
        {"more than 8 points below the last lane", filesAt({{soundX, 227}}, {song}), idle, by + "off the tracks", {away}},

        {"a recording while one is put in", recordingAt(atAngle), puttingIn, by + "refused: another is being put in",
         {away, refusedAt(R::puttingIn(), atAngle)}},
        {"a sound while one is put in", filesAt(onSound, {song}), puttingIn, by + "refused: another is being put in",
         {away, refusedAt(R::puttingIn(), onSound)}},

        {"a sound on the ruler", filesAt(onRuler, {song}), idle, by + "as a sound, from x 264", {away}, {soundCall(song, 50)}, true},
        {"a sound on the band", filesAt(onBand, {song}), idle, by + "as a sound, from x 264", {away}, {soundCall(song, 50)}, true},
        {"a sound on an angle", filesAt(onAngle, {song}), idle, by + "as a sound, from x 264", {away}, {soundCall(song, 50)}, true},
        {"a sound on the screen", filesAt(onScreen, {song}), idle, by + "as a sound, from x 264", {away}, {soundCall(song, 50)}, true},
        {"a sound on the zoom", filesAt(onZoom, {song}), idle, by + "as a sound, from x 264", {away}, {soundCall(song, 50)}, true},
        {"a sound on a sound", filesAt(onSound, {song}), idle, by + "as a sound, from x 264", {away}, {soundCall(song, 50)}, true},
        {"a sound while an angle is lined up", filesAt(onSound, {song}), angling, by + "as a sound, from x 264", {away},
         {soundCall(song, 50)}, true},

        {"a picture recording as an angle", recordingAt(atAngle, facts(true)), idle, by + "refused: picture as angle",
         {away, refusedAt(R::pictureAsAngle(), atAngle)}},
        {"the open recording as an angle", recordingAt(atAngle, facts(false, true, true)), idle,
         by + "refused: its own angle", {away, refusedAt(R::ownAngle(), atAngle)}},
        {"a recording already an angle", recordingAt(atAngle, facts(false, true, false, 4)), idle,
         by + "refused: already angle 4", {away, refusedAt(R::alreadyAngle(4), atAngle)}},
        {"a recording with the angles full", recordingAt(atAngle), full, by + "refused: all the angles it can have",
         {away, refusedAt(R::anglesFull(), atAngle)}},
        {"a recording while an angle is lined up", recordingAt(atAngle), angling,
         by + "refused: an angle is being lined up", {away, refusedAt(R::angling(), atAngle)}},
        {"a recording with sound as an angle", recordingAt(atAngle), idle, by + "as angle 3, lined up by its sound",
         {away}, {angleCall(guest)}, true},
        {"a recording without sound on the band", recordingAt(atBand, facts(false, false)), idle,
         by + "as angle 3, no sound to line up by", {away}, {angleCall(guest)}, true},

        {"a video with the angles full", filesAt(atAngle, {clip}), full, by + "refused: all the angles it can have",
         {away, refusedAt(R::anglesFull(), atAngle)}},
        {"a video while an angle is lined up", filesAt(atAngle, {clip}), angling,
         by + "refused: an angle is being lined up", {away, refusedAt(R::angling(), atAngle)}},
        {"a video as an angle", filesAt(atAngle, {clip}), idle, by + "as angle 3, sound not known yet", {away},
         {angleCall(Guest::file(clip))}, true},
        {"a picture as an angle", filesAt(atAngle, {still}), idle, by + "refused: picture as angle",
         {away, refusedAt(R::pictureAsAngle(), atAngle)}},
        {"an unreadable file", filesAt(atScreen, {notes}), idle, by + "refused: unreadable",
         {away, refusedAt(R::unreadable(), atScreen)}},
        {"one unread file", unreadAt(atScreen, 1), idle, by + "to be looked at once let go",
         {away, LetGo::Delegate{LetGo::ToBeSeen{atScreen}}}},

        {"two unread files on an angle", unreadAt(atAngle, 2), idle, by + "to be looked at once let go",
         {away, LetGo::Delegate{LetGo::ToBeSeen{atAngle}}}},
        {"a video and a picture on an angle", filesAt(atAngle, {clip, still}), idle, by + "refused: 2 files",
         {away, refusedAt(R::several(2), atAngle)}},
        {"two videos with the angles full", filesAt(atAngle, {clip, clip2}), full,
         by + "refused: all the angles it can have", {away, refusedAt(R::anglesFull(), atAngle)}},
        {"two videos while an angle is lined up", filesAt(atBand, {clip, clip2}), angling,
         by + "refused: an angle is being lined up", {away, refusedAt(R::angling(), atBand)}},
        {"two videos as angles", filesAt(atBand, {clip, clip2}), none, by + "as 2 video tracks", {away},
         {angleCall(Guest::file(clip)), angleCall(Guest::file(clip2))}, true},
        {"three videos with room for one", filesAt(atAngle, {clip, clip2, clip3}), four, by + "as 1 video tracks",
         {away}, {angleCall(Guest::file(clip))}, true},
        {"two unread files on the screen", unreadAt(atScreen, 2), idle, by + "refused: 2 files",
         {away, refusedAt(R::several(2), atScreen)}},
        {"two videos on the screen", filesAt(atScreen, {clip, clip2}), idle, by + "refused: 2 files",
         {away, refusedAt(R::several(2), atScreen)}},

        {"a recording between while an angle is lined up", recordingAt(atScreen), angling,
         by + "refused: an angle is being lined up", {away, refusedAt(R::angling(), atScreen)}},
        {"a video between while an angle is lined up", filesAt(onZoom, {clip}), angling,
         by + "refused: an angle is being lined up", {away, refusedAt(R::angling(), onZoom)}},
        {"a picture between while an angle is lined up", filesAt(onRuler, {still}), angling,
         by + "refused: an angle is being lined up", {away, refusedAt(R::angling(), onRuler)}},

        {"a recording between, a tie going to the first place", recordingAt(atScreen), idle,
         by + "between, place 0 of 3", {between(0, guest, 42)}, {}, true},
        {"a recording over the zoom lane", recordingAt({270, zoomY}), idle, by + "between, place 1 of 3",
         {between(1, guest, 42)}, {}, true},
        {"a recording over a sound lane", recordingAt({500, soundY}), idle, by + "between, place 2 of 3",
         {between(2, guest, 42)}, {}, true},
        {"a video between", filesAt({{270, screenY}}, {clip}), idle, by + "between, place 1 of 3",
         {between(1, Guest::file(clip), std::nullopt)}, {}, true},
        {"a picture between", filesAt({{20, rulerY}}, {still}), idle, by + "between, place 0 of 3",
         {between(0, Guest::file(still), std::nullopt)}, {}, true},
        {"lanes without places", noPlaces, idle, by + "off the tracks", {away}},
    };
}

TEST_F(LetGoReducerTest, EachCarriedThingLandsAsTheTracksSayWhereItIsLetGo)
{
    for (const Outcome& row : outcomes()) {
        SCOPED_TRACE(row.name);
        lines->clear();
        calls.clear();
        const bool angles = !row.calls.empty() && row.calls.front().what == "angle";
        const bool sound = !row.calls.empty() && row.calls.front().what == "sound";
        auto store = makeStore(laid(row.receiving));
        store->send(letGo(row.ask), [&](LetGo::State& s) {
            s.hasLanded = row.lands;
            s.heldBand = angles;
        });
        for (const LetGo::Action& sent : row.sends) store->receive(sent);
        if (angles) {
            store->receive(angleAnswered(AngleOutcome::linedUp), [](LetGo::State& s) { s.heldBand = false; });
            store->receive(angleAdded);
        }
        if (sound) {
            store->receive(LetGo::Internal{LetGo::SoundAnswered{soundAnswer}});
            store->receive(LetGo::Delegate{LetGo::PlacedReport{Placed{Placed::Clip{clipId}}}});
        }
        if (row.lands) {
            clock->advance(LetGo::landedHeld);
            store->receive(landedOver, [](LetGo::State& s) { s.hasLanded = false; });
        }
        store->finish();
        EXPECT_EQ(*lines, row.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.line});
        EXPECT_EQ(calls, row.calls);
    }
}

// One drop is often seen twice, by the drop and by the mouse button: the second does nothing at all, and the
// mark is not started again by it, so a let-go 2 s after the first landing counts.
TEST_F(LetGoReducerTest, ALetGoWithinTwoSecondsOfALandingIsIgnored)
{
    auto store = makeStore();
    store->send(letGo(recordingAt({270, screenY})), [](LetGo::State& s) { s.hasLanded = true; });
    store->receive(between(1, Guest::recording(guestId), 42));
    clock->advance(1.5);
    lines->clear();
    LetGo::Ask again = filesAt({{soundX, soundY}}, {song}, LettingGo::mouse);
    store->send(letGo(again));
    clock->advance(0.5);
    store->receive(landedOver, [](LetGo::State& s) { s.hasLanded = false; });
    EXPECT_TRUE(lines->empty());
    EXPECT_TRUE(calls.empty());

    store->send(letGo(again), [](LetGo::State& s) { s.hasLanded = true; });
    store->receive(away);
    store->receive(LetGo::Internal{LetGo::SoundAnswered{soundAnswer}});
    store->receive(LetGo::Delegate{LetGo::PlacedReport{Placed{Placed::Clip{clipId}}}});
    EXPECT_EQ(*lines, std::vector<std::string>{"let go by the mouse: as a sound, from x 264"});
    clock->advance(2);
    store->receive(landedOver, [](LetGo::State& s) { s.hasLanded = false; });
}

// The first let-go could not tell the kind; once the address is read the second decides by it.
TEST_F(LetGoReducerTest, AnUnreadFileIsDecidedOnceLookedAt)
{
    const Point at{270, screenY};
    auto store = makeStore();
    store->send(letGo(unreadAt(at, 1)));
    store->receive(away);
    store->receive(LetGo::Delegate{LetGo::ToBeSeen{at}});
    store->send(letGo(filesAt(at, {clip}, LettingGo::lookedAt)), [](LetGo::State& s) { s.hasLanded = true; });
    store->receive(between(1, Guest::file(clip), std::nullopt));
    EXPECT_EQ(*lines, (std::vector<std::string>{"let go by the drop: to be looked at once let go",
                                                "let go once looked at: between, place 1 of 3"}));
    clock->advance(2);
    store->receive(landedOver, [](LetGo::State& s) { s.hasLanded = false; });
}

// Each video is lined up against the recording as the one before left it: the next call waits for the last
// answer, and only the last answer comes back.
TEST_F(LetGoReducerTest, SeveralVideosAreAddedOneAfterAnother)
{
    angleTakes = {1, 1, 1.5};
    angleAnswers = {AngleOutcome::linedUp, AngleOutcome::notLinedUp, AngleOutcome::notAdded};
    auto store = makeStore(laid({0, 5, false, false}));
    store->send(letGo(filesAt({{angleX, angleY}}, {clip, clip2, clip3})), [](LetGo::State& s) {
        s.hasLanded = true;
        s.heldBand = true;
    });
    store->receive(away);
    clock->advance(0);
    EXPECT_EQ(calls.size(), 1u);
    clock->advance(1);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(anglesEnded, 1);
    clock->advance(1);
    store->receive(landedOver, [](LetGo::State& s) { s.hasLanded = false; });
    EXPECT_EQ(calls.size(), 3u);
    clock->advance(1.5);
    store->receive(angleAnswered(AngleOutcome::notAdded), [](LetGo::State& s) { s.heldBand = false; });
    store->receive(angleAdded);
    EXPECT_EQ(calls, (std::vector<AddCall>{angleCall(Guest::file(clip)), angleCall(Guest::file(clip2)),
                                           angleCall(Guest::file(clip3))}));
}

// The band stands only where it was; two adds under way share it, and the first answer lets it go.
TEST_F(LetGoReducerTest, TheBandIsHeldUntilAnAddAnswers)
{
    {
        SCOPED_TRACE("lanes without the band");
        auto store = makeStore(laid(idle, bandless));
        store->send(letGo(recordingAt({angleX, 40})), [](LetGo::State& s) { s.hasLanded = true; });
        store->receive(away);
        store->receive(angleAnswered(AngleOutcome::linedUp));
        store->receive(angleAdded);
        clock->advance(2);
        store->receive(landedOver, [](LetGo::State& s) { s.hasLanded = false; });
    }
    calls.clear();
    angleTakes = {5, 5};
    auto store = makeStore();
    store->send(letGo(recordingAt({angleX, bandY})), [](LetGo::State& s) {
        s.hasLanded = true;
        s.heldBand = true;
    });
    store->receive(away);
    clock->advance(2);
    store->receive(landedOver, [](LetGo::State& s) { s.hasLanded = false; });
    store->send(letGo(filesAt({{angleX, angleY}}, {clip})), [](LetGo::State& s) { s.hasLanded = true; });
    store->receive(away);
    clock->advance(2);
    store->receive(landedOver, [](LetGo::State& s) { s.hasLanded = false; });
    clock->advance(1);
    store->receive(angleAnswered(AngleOutcome::linedUp), [](LetGo::State& s) { s.heldBand = false; });
    store->receive(angleAdded);
    clock->advance(2);
    store->receive(angleAnswered(AngleOutcome::linedUp));
    store->receive(angleAdded);
    EXPECT_EQ(calls, (std::vector<AddCall>{angleCall(Guest::recording(guestId)), angleCall(Guest::file(clip))}));
}

// Only a placed clip goes up; any other answer was already told by the data layer.
TEST_F(LetGoReducerTest, OnlyAnAddedClipIsPlaced)
{
    const Uuid zoomId{{0x20}};
    const struct {
        const char* name;
        ChangeOutcome answer;
        bool placed;
    } cases[] = {
        {"done with a clip", ChangeOutcome::done(Placed{Placed::Clip{clipId}}, 3), true},
        {"done with nothing placed", ChangeOutcome::done(), false},
        {"done with a zoom", ChangeOutcome::done(Placed{Placed::Zoom{zoomId}}), false},
        {"told", ChangeOutcome::refused(ChangeRefusal::told), false},
        {"nothing there", ChangeOutcome::refused(ChangeRefusal::nothingThere), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore();
        store->send(LetGo::Internal{LetGo::SoundAnswered{c.answer}});
        if (c.placed) store->receive(LetGo::Delegate{LetGo::PlacedReport{Placed{Placed::Clip{clipId}}}});
        store->finish();
    }
}

// The aim may be stale: what is refused is the target of now, at the aim's point on the aim's lanes.
TEST_F(LetGoReducerTest, ARefusalShowsTheTargetJustWorkedOut)
{
    // On the aim's lanes y 90 is the angle; on the laid ones it would be the screen, between two pieces.
    const Point aimedAt{angleX, 90};
    LetGo::Ask ask = recordingAt(aimedAt, facts(true));
    ask.point.reset();
    ask.aimed = DropAim{T::between(0, 3), aimedAt, frame.lanes()};
    auto store = makeStore(laid(idle, bandless));
    store->send(letGo(ask));
    store->receive(away);
    store->receive(refusedAt(R::pictureAsAngle(), aimedAt, frame));
    EXPECT_EQ(*lines, std::vector<std::string>{"let go by the drop: refused: picture as angle"});
}

// Without a frame there is no time to put a sound at.
TEST_F(LetGoReducerTest, ASoundBeforeAnyFrameAddsNothing)
{
    LetGo::Ask ask = filesAt({{soundX, soundY}}, {song});
    ask.aimed = DropAim{T::sound(soundX), {soundX, soundY}, frame.lanes()};
    auto store = makeStore(laid(idle, std::nullopt));
    store->send(letGo(ask));
    store->receive(away);
    store->finish();
    EXPECT_EQ(*lines, std::vector<std::string>{"let go by the drop: as a sound, from x 264"});
    EXPECT_TRUE(calls.empty());
}

// The scene's end stops the mark; an add under way is the data layer's to finish and still answers.
TEST_F(LetGoReducerTest, TheSceneEndingStopsOnlyTheMark)
{
    angleTakes = {5};
    auto store = makeStore();
    store->send(letGo(recordingAt({angleX, angleY})), [](LetGo::State& s) {
        s.hasLanded = true;
        s.heldBand = true;
    });
    store->receive(away);
    clock->advance(1);
    store->send(LetGo::Internal{LetGo::SceneFinished{}});
    clock->advance(4);
    store->receive(angleAnswered(AngleOutcome::linedUp), [](LetGo::State& s) { s.heldBand = false; });
    store->receive(angleAdded);
    store->finish();
}

TEST_F(LetGoReducerTest, ALayOutIsKept)
{
    const Receiving busy{2, 5, true, false};
    auto store = makeStore(LetGo::State::make(recordingId));
    store->send(LetGo::Internal{LetGo::Laid{busy, frame}}, [&](LetGo::State& s) {
        s.receiving = busy;
        s.frame = frame;
    });
    // Delegate actions reaching it change nothing.
    store->send(away);
}

} // namespace let_go_reducer_tests

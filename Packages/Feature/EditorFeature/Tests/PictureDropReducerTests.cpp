/*
 * Checks how a drag held over the picture becomes an offer, a line of words and a log entry, first
 * through the mapper alone and then through the reducer in a TestStore. How the tracks stand and
 * which recording is carried arrive as separate actions that only store facts. The next move over
 * the picture combines those facts with the files on the drag, and leaving or dropping clears the
 * result. Fakes write into shared vectors that the tests read back, and the carried stream can be
 * fed only once the store has asked for it.
 */
#include <EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h>
#include <EditorFeature/UI/Carrying/PictureDropReducer.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using PictureDrop = PictureDropReducer;
using Urls = std::vector<std::filesystem::path>;
using O = TrackDrop::Offers;

namespace picture_drop_reducer_tests {

const Uuid shownOpen{{0x0f}};
const Uuid carriedOther{{0x07}};

// The count is passed apart from the urls because a drag can announce files before they are read:
// no urls with a count of 1 is a file not yet read.
PictureDrop::Action overThePicture(Urls urls, int fileCount)
{
    return PictureDrop::View{PictureDrop::OverPicture{std::move(urls), fileCount}};
}

PictureDrop::Action overThePicture(Urls urls)
{
    // Counted before the call, since the order in which arguments are initialised is not fixed and
    // the move could empty the vector first.
    const int count = int(urls.size());
    return overThePicture(std::move(urls), count);
}

// Tells the reducer how the tracks stand: what they can receive, and whether they are shown or
// folded away.
PictureDrop::Action laidOnPicture(Receiving receiving, bool tracksShown = true)
{
    return PictureDrop::Internal{PictureDrop::Laid{receiving, tracksShown}};
}

PictureDrop::Action factsUpdated(std::optional<CarriedFacts> facts)
{
    return PictureDrop::Internal{PictureDrop::CarriedUpdated{facts}};
}

const PictureDrop::Action pictureAppears = PictureDrop::View{PictureDrop::OnAppear{}};
const PictureDrop::Action leftThePicture = PictureDrop::View{PictureDrop::LeftPicture{}};
const PictureDrop::Action droppedOnThePicture = PictureDrop::View{PictureDrop::DroppedOnPicture{}};
const PictureDrop::Action pictureSceneFinished = PictureDrop::Internal{PictureDrop::SceneFinished{}};

// Filled by position: the first flag marks a picture, the third the open recording itself, and the
// last value is the number of the angle it already is. The table of carried things below relies on
// this order.
const CarriedFacts videoFacts{false, true, false, std::nullopt};
const CarriedFacts stillFacts{true, false, false, std::nullopt};
const CarriedFacts itselfFacts{false, true, true, std::nullopt};
const CarriedFacts angleFacts{false, true, false, 3};

// By position: how many angles there are, how many fit, whether a put-in is running and whether an
// angle is being added. 5 of 5 is full, and 1 of 5 leaves room for the two videos dragged together
// below.
const Receiving roomyTracks{1, 5, false, false};
const Receiving fullTracks{5, 5, false, false};
const Receiving puttingInTracks{1, 5, true, false};
const Receiving anglingTracks{1, 5, false, true};
const Receiving bothBusyTracks{1, 5, true, true};

// Replaces the words of every offer in the table while the tracks are folded, refusals included.
const std::string foldedWords = "The tracks are folded away · bring them back to let go on them";
const std::string betweenWords = "Let go on the tracks · between two pieces";
const std::string betweenOrAngleWords = "Let go on the tracks · between two pieces, or as a video track above";
const std::string soundWords = "Let go on the tracks · as a sound";
const std::string stackedWords = "Let go on + Add video track to stack them as video tracks";
const std::string waitPutInWords = "Wait · another is being put in";
const std::string waitAngleWords = "Wait · a video track is being added";
const std::string unreadableWords = "Vantrel cannot read this file";

struct PictureDropReducerTest : testing::Test {
    // Held by shared pointer because the fakes keep their own copies of the pointer: what they
    // append shows up here. Stores made in the same test share it too, so a loop must clear it
    // between rows.
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<Uuid>> streamsAsked = std::make_shared<std::vector<Uuid>>();
    // Starts as an empty continuation and is overwritten when the store asks for the stream. A
    // test has to let that effect run, with advance(0), before it yields anything.
    std::shared_ptr<AsyncKit::AsyncStream<std::optional<CarriedGuest>>::Continuation> guests =
        std::make_shared<AsyncKit::AsyncStream<std::optional<CarriedGuest>>::Continuation>();

    // The fixture's pointers are captured by value, so the fakes do not depend on the fixture's
    // this pointer. The default argument works because fresh() is static; a non-static member
    // could not be called there.
    std::unique_ptr<TestStore<PictureDrop>> makeStore(PictureDrop::State state = fresh())
    {
        return std::make_unique<TestStore<PictureDrop>>(
            std::move(state), PictureDrop{}, [lines = lines, asked = streamsAsked, guests = guests](DependencyValues& values) {
                // Only the first of the two log functions is recorded; text sent to the second is
                // dropped and would not show in lines.
                values.set(EditorLogging{[lines](const std::string& line) { lines->push_back(line); },
                                         [](const std::string&) {}});
                values.set(StreamCarriedGuestUseCase{
                    [asked, guests](Uuid id) -> AsyncKit::Task<AsyncKit::AsyncStream<std::optional<CarriedGuest>>> {
                        asked->push_back(id);
                        // Unbounded, so values yielded before the reducer reads them are kept
                        // rather than dropped.
                        auto [stream, continuation] = AsyncKit::AsyncStream<std::optional<CarriedGuest>>::makeStream(
                            AsyncKit::BufferingPolicy::unbounded());
                        *guests = continuation;
                        // The move is written out because stream is a structured binding, which is
                        // not moved implicitly on return.
                        co_return std::move(stream);
                    }});
            });
    }

    static PictureDrop::State fresh()
    {
        PictureDrop::State state;
        state.id = shownOpen;
        return state;
    }
};

} // namespace picture_drop_reducer_tests

using namespace picture_drop_reducer_tests;

TEST(PictureToldMapper, WordsOfEveryOfferShownAndFolded)
{
    struct Case {
        const char* name;
        O offers;
        std::string shown;
        bool refuses;
    };
    // Numbers enter the words unchanged: several(3) reads "3 files" and alreadyAngle(4) reads
    // "video track 4", with no offset added.
    const Case cases[] = {
        {"sound", O::sound(), soundWords, false},
        {"angles only", O::anglesOnly(), stackedWords, false},
        {"between or angle", O::betweenOrAngle(), betweenOrAngleWords, false},
        {"between", O::between(), betweenWords, false},
        {"several", O::none(DropRefusal::several(3)), "3 files · drop videos on + Add video track, or drop on the list", true},
        {"already an angle", O::none(DropRefusal::alreadyAngle(4)), "Already video track 4", true},
        {"unreadable", O::none(DropRefusal::unreadable()), unreadableWords, true},
        {"picture as angle", O::none(DropRefusal::pictureAsAngle()), "A picture cannot be a video track", true},
        {"own angle", O::none(DropRefusal::ownAngle()), "Not a video track of itself", true},
        {"angles full", O::none(DropRefusal::anglesFull()), "Six video tracks already · the most", true},
        {"putting in", O::none(DropRefusal::puttingIn()), waitPutInWords, true},
        {"angling", O::none(DropRefusal::angling()), waitAngleWords, true},
    };
    const PictureToldViewModelMapper mapper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mapper.map({c.offers, true}), (PictureToldViewModel{c.shown, c.refuses}));
        // Folded away, the words only say so; a refusal keeps its dot.
        EXPECT_EQ(mapper.map({c.offers, false}), (PictureToldViewModel{foldedWords, c.refuses}));
    }
}

// Runs each row through the real order of events: the tracks are laid, a recording is perhaps
// carried, then the pointer moves over the picture. The rows fix the precedence between facts that
// hold at the same time, so a new rule has to be placed among them.
TEST_F(PictureDropReducerTest, WhatIsCarriedOverThePictureIsToldWhereToGo)
{
    struct Case {
        const char* name;
        Receiving receiving;
        std::optional<CarriedFacts> carried;
        Urls urls;
        int fileCount;
        O offers;
        std::string words;
    };
    // A carried recording goes before files, and a put-in before an added angle. An unreadable
    // file is refused as such even when busy, and a sound is accepted even when busy. Several
    // files are offered as angles only if all are videos, there is room and nothing is running.
    // Two videos during a put-in therefore get several(2), while one video in the same state is
    // told to wait.
    const Case cases[] = {
        {"a recording, putting in", puttingInTracks, videoFacts, {}, 0, O::none(DropRefusal::puttingIn()), waitPutInWords},
        {"a recording, angling", anglingTracks, videoFacts, {}, 0, O::none(DropRefusal::angling()), waitAngleWords},
        {"a recording, both busy: the put-in wins", bothBusyTracks, videoFacts, {}, 0, O::none(DropRefusal::puttingIn()), waitPutInWords},
        {"a recording with room for an angle", roomyTracks, videoFacts, {}, 0, O::betweenOrAngle(), betweenOrAngleWords},
        {"a recording of a picture", roomyTracks, stillFacts, {}, 0, O::between(), betweenWords},
        {"the open recording itself", roomyTracks, itselfFacts, {}, 0, O::between(), betweenWords},
        {"a recording already an angle", roomyTracks, angleFacts, {}, 0, O::between(), betweenWords},
        {"a recording, angles full", fullTracks, videoFacts, {}, 0, O::between(), betweenWords},
        {"a recording wins over files on the drag", roomyTracks, videoFacts, {"/m/song.m4a"}, 1, O::betweenOrAngle(), betweenOrAngleWords},
        {"a sound file", roomyTracks, std::nullopt, {"/m/song.m4a"}, 1, O::sound(), soundWords},
        {"a sound file, busy", bothBusyTracks, std::nullopt, {"/m/song.m4a"}, 1, O::sound(), soundWords},
        {"an unreadable file, busy", puttingInTracks, std::nullopt, {"/m/notes.qqqzz"}, 1, O::none(DropRefusal::unreadable()), unreadableWords},
        {"a video file, angling", anglingTracks, std::nullopt, {"/m/a.mov"}, 1, O::none(DropRefusal::angling()), waitAngleWords},
        {"a video file", roomyTracks, std::nullopt, {"/m/a.mov"}, 1, O::betweenOrAngle(), betweenOrAngleWords},
        {"a video file, angles full", fullTracks, std::nullopt, {"/m/a.mov"}, 1, O::between(), betweenWords},
        {"a picture file", roomyTracks, std::nullopt, {"/m/a.png"}, 1, O::between(), betweenWords},
        {"a picture file, putting in", puttingInTracks, std::nullopt, {"/m/a.png"}, 1, O::none(DropRefusal::puttingIn()), waitPutInWords},
        {"a file not yet read", roomyTracks, std::nullopt, {}, 1, O::between(), betweenWords},
        {"a file not yet read, angling", anglingTracks, std::nullopt, {}, 1, O::none(DropRefusal::angling()), waitAngleWords},
        {"two videos", roomyTracks, std::nullopt, {"/m/a.mov", "/m/b.mov"}, 2, O::anglesOnly(), stackedWords},
        {"two videos, angles full", fullTracks, std::nullopt, {"/m/a.mov", "/m/b.mov"}, 2, O::none(DropRefusal::several(2)),
         "2 files · drop videos on + Add video track, or drop on the list"},
        {"two videos, putting in", puttingInTracks, std::nullopt, {"/m/a.mov", "/m/b.mov"}, 2,
         O::none(DropRefusal::several(2)), "2 files · drop videos on + Add video track, or drop on the list"},
        {"a video and a sound", roomyTracks, std::nullopt, {"/m/a.mov", "/m/b.wav"}, 2, O::none(DropRefusal::several(2)),
         "2 files · drop videos on + Add video track, or drop on the list"},
        {"three items not yet read", roomyTracks, std::nullopt, {}, 3, O::none(DropRefusal::several(3)),
         "3 files · drop videos on + Add video track, or drop on the list"},
    };
    // Folding may change only the words: the offer, the refusal flag and the log line are expected
    // to be the same in both rounds.
    for (const bool shown : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shown ? "" : ", folded"));
            // The log outlives each store, so without this the lines of earlier rows would fail
            // the comparison at the end.
            lines->clear();
            auto store = makeStore();
            store->send(laidOnPicture(c.receiving, shown), [&](auto& state) {
                state.receiving = c.receiving;
                state.tracksShown = shown;
            });
            // Skipped for file rows, since a fresh state already carries nothing.
            if (c.carried) store->send(factsUpdated(c.carried), [&](auto& state) { state.carried = c.carried; });
            // Makes the same choice as the reducer, recording before files. The expected log text
            // comes from Carried itself, so this table does not check its wording; the logging
            // test below does, with literal strings.
            const Carried thing = c.carried ? Carried::recording(*c.carried)
                                            : Carried::ofFiles(Carried::files(c.urls, c.fileCount));
            store->send(overThePicture(c.urls, c.fileCount), [&](auto& state) {
                state.offers = c.offers;
                // The refusal flag is true exactly when the offer is None, so the table needs no
                // column for it.
                state.told = PictureToldViewModel{shown ? c.words : foldedWords,
                                                  std::holds_alternative<O::None>(c.offers.value)};
                state.logged = thing.logged();
            });
            EXPECT_EQ(*lines, std::vector<std::string>{"over the picture: " + thing.logged() + ", told to go to the tracks"});
        }
    }
}

// The state starts with an earlier answer so that a wrongly cleared field would show. Sending
// without a closure expects no change at all.
TEST_F(PictureDropReducerTest, ADragWithNothingKnownLeavesEverythingAsItWas)
{
    auto state = fresh();
    state.offers = O::sound();
    state.told = PictureToldViewModel{soundWords, false};
    state.logged = "files: 1 sound";
    auto store = makeStore(state);
    store->send(overThePicture({}, 0));
    // The count decides, not the urls: one path with a count of 0 is still a drag about which
    // nothing is known.
    store->send(overThePicture({"/m/a.mov"}, 0));
    EXPECT_TRUE(lines->empty());
}

// The logged text in the state is what stops repeats, so it must be set together with the log line
// and cleared when the stay ends.
TEST_F(PictureDropReducerTest, OneLogLinePerThingAndStay)
{
    auto store = makeStore();
    const std::string sound = "over the picture: files: 1 sound, told to go to the tracks";
    const auto told = [](auto& state) {
        state.offers = O::sound();
        state.told = PictureToldViewModel{soundWords, false};
        state.logged = "files: 1 sound";
    };
    store->send(overThePicture({"/m/song.m4a"}), told);
    store->send(overThePicture({"/m/song.m4a"}));
    // Another path, but it is described by the same text, "files: 1 sound", so neither the state
    // nor the log changes.
    store->send(overThePicture({"/m/other.wav"}));
    EXPECT_EQ(*lines, std::vector<std::string>{sound});

    // Another thing in the same stay is logged once too.
    store->send(overThePicture({"/m/a.mov", "/m/b.mov"}), [](auto& state) {
        state.offers = O::anglesOnly();
        state.told = PictureToldViewModel{stackedWords, false};
        state.logged = "files: 2 video";
    });
    // Clearing logged is what lets the same sound be logged again on return, giving three lines in
    // the end.
    store->send(leftThePicture, [](auto& state) {
        state.offers.reset();
        state.told.reset();
        state.logged.reset();
    });
    store->send(overThePicture({"/m/song.m4a"}), told);
    EXPECT_EQ(*lines, (std::vector<std::string>{sound, "over the picture: files: 2 video, told to go to the tracks", sound}));
}

// New facts do not retell the line on their own. After the put-in starts and the tracks fold, the
// state still holds the old words until the pointer moves again.
TEST_F(PictureDropReducerTest, FoldingOrACarriedRecordingShowsOnlyAtTheNextMove)
{
    auto store = makeStore();
    store->send(overThePicture({"/m/a.mov"}), [](auto& state) {
        state.offers = O::betweenOrAngle();
        state.told = PictureToldViewModel{betweenOrAngleWords, false};
        state.logged = "files: 1 video";
    });
    // Only the two stored facts change here; offers and told keep the answer for the video file.
    store->send(laidOnPicture(puttingInTracks, false), [](auto& state) {
        state.receiving = puttingInTracks;
        state.tracksShown = false;
    });
    store->send(factsUpdated(videoFacts), [](auto& state) { state.carried = videoFacts; });
    // The refusal comes from the put-in and the words from the folding, which shows that the two
    // are worked out independently.
    store->send(overThePicture({"/m/a.mov"}), [](auto& state) {
        state.offers = O::none(DropRefusal::puttingIn());
        state.told = PictureToldViewModel{foldedWords, true};
        state.logged = Carried::recording(videoFacts).logged();
    });
    // Its carry ended: the files on the drag are told again.
    store->send(factsUpdated(std::nullopt), [](auto& state) { state.carried.reset(); });
    // told is not listed because it is already the folded words with a refusal; only the logged
    // text really differs.
    store->send(overThePicture({"/m/a.mov"}), [](auto& state) {
        state.offers = O::none(DropRefusal::puttingIn());
        state.logged = "files: 1 video";
    });
    // Only the last thing told is remembered, so video file, recording, video file again makes
    // three lines although the first and third are alike.
    EXPECT_EQ(lines->size(), 3u);
}

// A drop here clears the same three fields as leaving does, but also writes a line of its own, so
// the log holds two lines.
TEST_F(PictureDropReducerTest, ADropOnThePictureOnlyClearsTheLine)
{
    auto store = makeStore();
    store->send(overThePicture({"/m/song.m4a"}), [](auto& state) {
        state.offers = O::sound();
        state.told = PictureToldViewModel{soundWords, false};
        state.logged = "files: 1 sound";
    });
    store->send(droppedOnThePicture, [](auto& state) {
        state.offers.reset();
        state.told.reset();
        state.logged.reset();
    });
    EXPECT_EQ(lines->back(), "let go on the picture: nothing done");
    EXPECT_EQ(lines->size(), 2u);
}

// Follows one subscription from start to end: appearing starts it, finishing the scene cancels it,
// and appearing afterwards must not start another.
TEST_F(PictureDropReducerTest, TheCarriedRecordingIsFollowedOnceAndNeverAfterTheSceneEnds)
{
    auto store = makeStore();
    store->send(pictureAppears, [](auto& state) { state.isObserving = true; });
    // isObserving is already true, so this second appearance asks for no second stream.
    store->send(pictureAppears);
    // Lets the observing effect run; until then no stream has been asked for and guests is not
    // connected.
    store->clock().advance(0);
    EXPECT_EQ(*streamsAsked, std::vector<Uuid>{shownOpen});

    guests->yield(CarriedGuest{carriedOther, "Other", 12, angleFacts});
    // Only the facts of the guest travel on in the action; the id, name and length given above are
    // not part of it.
    store->receive(factsUpdated(angleFacts), [](auto& state) { state.carried = angleFacts; });
    guests->yield(std::nullopt);
    store->receive(factsUpdated(std::nullopt), [](auto& state) { state.carried.reset(); });

    store->send(pictureSceneFinished, [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
    // Nothing sent after it was cancelled.
    guests->yield(CarriedGuest{carriedOther, "Other", 12, videoFacts});
    // isObserving is false again by now, so it is isFinished that has to keep this from starting a
    // new stream.
    store->send(pictureAppears);
    store->clock().advance(1);
    EXPECT_EQ(streamsAsked->size(), 1u);
}

// The end of the stream sends no action, so isObserving stays true and the later appearance is
// ignored. The count would be 2 if the end reset it.
TEST_F(PictureDropReducerTest, AStreamThatEndsByItselfIsNotAskedAgain)
{
    auto store = makeStore();
    store->send(pictureAppears, [](auto& state) { state.isObserving = true; });
    store->clock().advance(0);
    guests->finish();
    store->clock().advance(0);
    store->send(pictureAppears);
    store->clock().advance(0);
    EXPECT_EQ(streamsAsked->size(), 1u);
}

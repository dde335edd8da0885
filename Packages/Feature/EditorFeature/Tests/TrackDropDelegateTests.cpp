/*
 * Drives TrackDropDelegate with Qt drag events and checks three things: the actions it sends, the
 * answer each event gets, and what the DropReducer store adds in the end. DropHost is a bare
 * widget that hands its drag events to the delegate. In the fixture the delegate's view of the
 * store passes through a tap that writes down the view actions, and the use cases that add sounds
 * and angles only count or record. The lanes must be laid in the store before the first event. The
 * last test does the same with a real pointer, a real window and a second program on X11.
 */
#include "CarryingTestSupport.h"
#include "MediaCommands.h"

#include <EditorFeature/Data/LocalDataSource/PointerButtonsLocalDataSource.h>
#include <EditorFeature/Domain/UseCase/EditorUseCases.h>

#include <EditorFeature/Domain/UseCase/AddAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/AddSoundUseCase.h>
#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/IsMouseDownUseCase.h>
#include <EditorFeature/UI/Carrying/TrackDropDelegate.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <AsyncKit/TestClock.h>
#include <StoreKit/Store.h>

#include <TestSupport.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using namespace carrying_test_support;
using FoundationKit::Point;
using FoundationKit::Uuid;
using Drop = DropReducer;
using LanePaths = std::vector<std::filesystem::path>;

namespace track_drop_delegate_tests {

const Uuid openID{{0x0e}};
// 600 points over 100 s, places at 0, 50 and 100 s. Ruler 0-24, an angle 24-68, the screen 68-116, a sound 116-152.
const TrackFrame lanesFrame = frameOf(600, plainRows(), {0, 50, 100});
// At 6 points a second, x 290 is about 48.3 s, 10 points short of the place at 50 s, so a video
// let go here is aimed between pieces. y 90 is on the screen's row.
const QPoint screenAt{290, 90};
const QPoint angleAt{200, 40};
const QPoint soundAt{200, 130};
// Below the widget's 152 points as well. It can be tested because the events are sent to the
// widget directly and not routed by position.
const QPoint belowAt{200, 400};

QUrl fileURL(const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); }

// The lanes as far as dropping goes: every drag event to the delegate.
class DropHost : public QWidget {
public:
    explicit DropHost(TrackDropDelegate delegate) : delegate_(std::move(delegate))
    {
        // Qt brings drags from outside only to widgets that accept drops, which the X11 test
        // depends on.
        setAcceptDrops(true);
        // As wide as the frame, and as high as the bottom of the sound row.
        resize(600, 152);
    }

protected:
    // The host neither accepts nor ignores an event itself, so the answer a test reads afterwards
    // is the delegate's.
    void dragEnterEvent(QDragEnterEvent* event) override { delegate_.dropEntered(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { delegate_.dropUpdated(event); }
    void dragLeaveEvent(QDragLeaveEvent* event) override { delegate_.dropExited(event); }
    void dropEvent(QDropEvent* event) override { delegate_.performDrop(event); }

private:
    TrackDropDelegate delegate_;
};

struct SoundAsked {
    std::filesystem::path file;
    double at = 0;
};

// The recorders are shared pointers and the closures capture copies of them, so a use case or the
// tap can still write to them whatever happens to the fixture's own fields.
struct TrackDropDelegateTest : testing::Test {
    std::shared_ptr<AsyncKit::TestClock> clock = std::make_shared<AsyncKit::TestClock>();
    std::shared_ptr<std::vector<SoundAsked>> sounds = std::make_shared<std::vector<SoundAsked>>();
    std::shared_ptr<int> angles = std::make_shared<int>(0);
    std::unique_ptr<StoreKit::Store<Drop>> store;
    // What the delegate sent, in order.
    std::shared_ptr<std::vector<Drop::View>> sent = std::make_shared<std::vector<Drop::View>>();
    std::unique_ptr<DropHost> host;

    void SetUp() override
    {
        store = std::make_unique<StoreKit::Store<Drop>>(Drop::State::make(openID), Drop{}, [this](StoreKit::DependencyValues& values) {
            // Time stands still unless a test advances this clock.
            values.set(StoreKit::EffectClock{clock});
            values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
            // The button counts as held throughout, so a landing in these tests comes from the
            // drop event and not from the watch on the button.
            values.set(IsMouseDownUseCase{[]() -> AsyncKit::Task<bool> { co_return true; }});
            values.set(GetRecordingPictureUseCase{[](Uuid) -> AsyncKit::Task<std::optional<Picture>> {
                co_return std::nullopt;
            }});
            values.set(AddSoundUseCase{[sounds = sounds](std::filesystem::path file, Uuid,
                                                         double at) -> AsyncKit::Task<ChangeOutcome> {
                sounds->push_back({file, at});
                co_return ChangeOutcome::done(Placed{Placed::Clip{Uuid{{0xc1}}}});
            }});
            values.set(AddAngleUseCase{[angles = angles](Guest, Uuid, std::optional<double>,
                                                        bool) -> AsyncKit::Task<AngleOutcome> {
                // Counts the calls and not the tracks: two videos dropped together add 2.
                ++*angles;
                co_return AngleOutcome::linedUp;
            }});
        });
        // Sent straight to the store, so it does not show in `sent`. Points are judged against
        // this frame, which is why it comes before any drag event.
        store->send(Drop::Internal{Drop::Laid{Receiving{1, 5, false, false}, lanesFrame}});
        // The state passes through unchanged. The action function is the tap: it notes a view
        // action and hands it on as it was, so the reducer behaves as without it.
        auto delegateStore = store->view().scope<Drop::State, Drop::Action>(
            [](const Drop::State& state) -> const Drop::State& { return state; },
            [sent = sent](Drop::Action action) {
                if (const auto* view = std::get_if<Drop::View>(&action)) sent->push_back(*view);
                return action;
            });
        host = std::make_unique<DropHost>(TrackDropDelegate(std::move(delegateStore)));
    }

    void TearDown() override
    {
        // The host goes first, as its delegate holds a view onto the store. The reducer then hears
        // that the scene is over while there is still a store to tell.
        host.reset();
        store->send(Drop::Internal{Drop::SceneFinished{}});
        store.reset();
    }

    // The names of what was sent, in order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const Drop::View& action : *sent) {
            // The last branch takes whatever is left, so a new kind of view action would be called
            // leftTracks until it gets a branch of its own.
            result.push_back(std::visit(
                [](const auto& a) -> std::string {
                    using A = std::decay_t<decltype(a)>;
                    if constexpr (std::is_same_v<A, Drop::CarriedOver>) return "carriedOver";
                    else if constexpr (std::is_same_v<A, Drop::FilesLookedAt>) return "filesLookedAt";
                    else if constexpr (std::is_same_v<A, Drop::DroppedHere>) return "droppedHere";
                    else if constexpr (std::is_same_v<A, Drop::OnAppear>) return "onAppear";
                    else if constexpr (std::is_same_v<A, Drop::LookingAtFiles>) return "lookingAtFiles";
                    else return "leftTracks";
                },
                action));
        }
        return result;
    }
    template <class A>
    const A& sentAt(std::size_t index) const
    {
        // A wrong index or a wrong kind throws here, which fails the test instead of reading
        // something else.
        return std::get<A>(sent->at(index));
    }

    // An entry and the move Qt sends right after it; answers whether the move was taken as a copy.
    bool enter(QMimeData& data, QPoint at)
    {
        QDragEnterEvent entered(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(host.get(), &entered);
        // After a refused entry no move follows. An accepted one therefore leaves two carriedOver
        // actions in `sent`, one from each event.
        if (!entered.isAccepted()) return false;
        return move(data, at);
    }
    bool move(QMimeData& data, QPoint at)
    {
        QDragMoveEvent moved(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(host.get(), &moved);
        // Both are asked, since an event can be accepted with another action than copy.
        return moved.isAccepted() && moved.dropAction() == Qt::CopyAction;
    }
    bool drop(QMimeData& data, QPoint at)
    {
        // The drop event takes its position as a QPointF, unlike the entry and the move.
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(host.get(), &dropped);
        return dropped.isAccepted() && dropped.dropAction() == Qt::CopyAction;
    }
    // What is queued on the event loop now, and what that queues in turn.
    static void drain()
    {
        // A fixed number of turns, for showing that nothing more arrives: there is no condition to
        // wait for then.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    }
    // The next turns of the event loop, until the addresses arrive.
    bool looked()
    {
        // Searches all of `sent`, so an earlier answer counts as well. A test that waits for a
        // second reading has to clear `sent` first. Answers false when the time runs out.
        return TestSupport::waitUntil([&] {
            for (const auto& action : *sent)
                if (std::holds_alternative<Drop::FilesLookedAt>(action)) return true;
            return false;
        });
    }
};

} // namespace track_drop_delegate_tests

using namespace track_drop_delegate_tests;

// A recording from the list is the list's own drag of its name.
TEST_F(TrackDropDelegateTest, TextCountsNoFilesAndTheAnswerFollowsTheListsRecording)
{
    QMimeData text;
    text.setText(QStringLiteral("Demo"));
    // The entry itself is accepted, as the two actions below show. It is the move that is not
    // taken as a copy.
    EXPECT_FALSE(enter(text, screenAt)) << "nothing is carried that the tracks know of";
    ASSERT_EQ(names(), (std::vector<std::string>{"carriedOver", "carriedOver"}));
    EXPECT_EQ(sentAt<Drop::CarriedOver>(0), (Drop::CarriedOver{{290, 90}, {}, 0}));

    const CarriedViewModel demo =
        CarriedViewModelMapper().map(CarriedGuest{Uuid{{0x01}}, "Demo", 12.5, {false, true, false, std::nullopt}});
    // What the list carries reaches the reducer by this action and not through the delegate. The
    // same text, refused a moment ago, is then taken.
    store->send(ListCarryReducer::Action(ListCarryReducer::Internal{ListCarryReducer::CarriedUpdated{demo}}));
    EXPECT_TRUE(move(text, screenAt));
    EXPECT_TRUE(move(text, angleAt)) << "a new video track";
    // Two from the entry and one from each of the two moves.
    EXPECT_EQ(names().size(), 4u);
    EXPECT_EQ(store->state().aim()->target, DropTarget::angle(3, true));
}

TEST_F(TrackDropDelegateTest, OnlyTextAndAddressesAreTakenAtTheEntry)
{
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), QByteArray("png"));
    QDragEnterEvent entered(screenAt, Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host.get(), &entered);
    EXPECT_FALSE(entered.isAccepted());
    // Turned away at the entry, before the reducer hears anything of it.
    EXPECT_TRUE(sent->empty());

    // The bare "x" is no real list of addresses, yet it is taken: the type's name decides here,
    // not the content.
    for (const char* type : {"text/plain;charset=utf-8", "text/plain", "text/html", "text/uri-list"}) {
        SCOPED_TRACE(type);
        QMimeData data;
        data.setData(QString::fromUtf8(type), QByteArray("x"));
        EXPECT_TRUE(TrackDropDelegate::takes(&data));
    }
    EXPECT_FALSE(TrackDropDelegate::takes(&picture));
}

TEST_F(TrackDropDelegateTest, AddressesTheDragShowsAreCarriedAtOnceAndWebAddressesLeftOut)
{
    QMimeData files;
    files.setUrls({QUrl(QStringLiteral("https://example.com/a.mov")), fileURL("/home/me/Videos/clip.mov")});
    EXPECT_TRUE(enter(files, screenAt));
    // The web address is missing from the paths and from the count too, which is 1 and not 2.
    EXPECT_EQ(sentAt<Drop::CarriedOver>(0), (Drop::CarriedOver{{290, 90}, {"/home/me/Videos/clip.mov"}, 1}));
    // The paths came with the drag, so there is nothing left to look up.
    EXPECT_FALSE(store->state().view.wantsFilesLookedAt);

    QDragLeaveEvent left;
    QCoreApplication::sendEvent(host.get(), &left);
    EXPECT_EQ(names(), (std::vector<std::string>{"carriedOver", "carriedOver", "leftTracks"}));
    EXPECT_FALSE(store->state().carrying());
}

TEST_F(TrackDropDelegateTest, TheAnswerFollowsTheTarget)
{
    // `copy` is the answer expected from the move and again from the drop.
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QPoint at;
        DropTarget target;
        bool copy;
    };
    // The sound is dropped on the screen's row and still becomes a sound at x 290, while a video
    // at the same point goes between pieces. So the kind of file is weighed along with the row.
    const Case cases[] = {
        {"a video between pieces", {fileURL("/v/clip.mov")}, screenAt, DropTarget::between(1, 3), true},
        {"a video on the angle lane", {fileURL("/v/clip.mov")}, angleAt, DropTarget::angle(3, std::nullopt), true},
        {"two videos on the angle lane", {fileURL("/v/a.mov"), fileURL("/v/b.mov")}, angleAt, DropTarget::angles(2),
         true},
        {"a sound anywhere", {fileURL("/m/song.m4a")}, screenAt, DropTarget::sound(290), true},
        {"a picture as an angle", {fileURL("/p/still.png")}, angleAt,
         DropTarget::refused(DropRefusal::pictureAsAngle()), false},
        {"a file nobody reads", {fileURL("/d/notes.txt")}, screenAt, DropTarget::refused(DropRefusal::unreadable()),
         false},
        {"below the lanes", {fileURL("/v/clip.mov")}, belowAt, DropTarget::off(), false},
    };
    // The cases share one store, so each begins where the last one ended. That is why the loop
    // waits at its end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setUrls(c.urls);
        EXPECT_EQ(enter(data, c.at), c.copy);
        // A refusal is an aim as well: even the cases that allow no copy leave a target behind.
        ASSERT_TRUE(store->state().aim());
        EXPECT_EQ(store->state().aim()->target, c.target);
        // The drop answers as the marks proposed; the reducer hears of it either way.
        const std::size_t before = sent->size();
        EXPECT_EQ(drop(data, c.at), c.copy);
        ASSERT_EQ(sent->size(), before + 1);
        // Each address in these cases is a local file, so the count equals the number of addresses
        // given.
        EXPECT_EQ(std::get<Drop::DroppedHere>(sent->back()).fileCount, int(c.urls.size()));
        // The landing of one let-go holds off the next for a moment.
        clock->advance(LetGoReducer::landedHeld);
        // Advancing the clock only makes the wait due. The flag falls once the event loop has run
        // the effect, and the next case needs it down.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !store->state().letGo.hasLanded; }));
    }
    // One video on the angle lane and then two make 3. The video between pieces, the sound and the
    // refused files add no angle.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return *angles == 3; }));
    EXPECT_EQ(sounds->size(), 1u);
}

// The data names a list of addresses and gives it only at the drop; one of them is a web address.
TEST_F(TrackDropDelegateTest, AddressesGivenOnlyAtTheDropAreReadOnceMoreThereAndLandByTheirKind)
{
    LateDroppedURLs data({QUrl(QStringLiteral("https://example.com/song.m4a")), fileURL("/home/me/Music/song.m4a")});
    EXPECT_TRUE(enter(data, soundAt)) << "copy while it is looked at";
    // The reading is announced between the entry and the move that follows it, and the move does
    // not announce another.
    EXPECT_EQ(names(), (std::vector<std::string>{"carriedOver", "lookingAtFiles", "carriedOver"}));
    // An address list that cannot be read yet has no paths and counts as one file, although this
    // one holds two.
    EXPECT_EQ(sentAt<Drop::CarriedOver>(0), (Drop::CarriedOver{{200, 130}, {}, 1}));
    ASSERT_TRUE(looked());
    // The fourth action. The reading comes back empty because the data has not been dropped yet.
    EXPECT_EQ(sentAt<Drop::FilesLookedAt>(3).urls, LanePaths{});
    // An empty reading does not end the drag: the chip stays and still says that the file is being
    // looked at.
    ASSERT_TRUE(store->state().view.chip);
    EXPECT_EQ(store->state().view.chip->words, "Looking at what it is…");

    // Later moves start no second reading.
    EXPECT_TRUE(move(data, soundAt));
    // Had the move begun a reading, lookingAtFiles would be the last action.
    EXPECT_EQ(names().back(), "carriedOver");
    EXPECT_TRUE(sounds->empty());

    // From here on the data gives its addresses. `sent` is cleared so that looked() waits for the
    // new reading and is not content with the first.
    data.dropped = true;
    sent->clear();
    EXPECT_TRUE(drop(data, soundAt));
    // The first reading is over, so the drop may begin another.
    EXPECT_EQ(names(), (std::vector<std::string>{"droppedHere", "lookingAtFiles"}));
    EXPECT_EQ(sentAt<Drop::DroppedHere>(0), (Drop::DroppedHere{{200, 130}, 1}));
    ASSERT_TRUE(looked());
    // Two addresses were given and one path is left, as the web address is dropped here too.
    EXPECT_EQ(sentAt<Drop::FilesLookedAt>(2).urls, LanePaths{"/home/me/Music/song.m4a"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sounds->empty(); }));
    EXPECT_EQ(sounds->front().file, "/home/me/Music/song.m4a");
    // The sound goes where x 200 lies on the frame's time, about 33.3 s at 6 points a second.
    EXPECT_EQ(sounds->front().at, lanesFrame.plain.time(200));
    // Gives a second landing the chance to show itself before the count is checked again.
    drain();
    EXPECT_EQ(sounds->size(), 1u);
}

// The reading that runs brings what the data gave when it began: nothing, here.
TEST_F(TrackDropDelegateTest, ADropWhileLookingStartsNoSecondReading)
{
    LateDroppedURLs data({fileURL("/home/me/Music/song.m4a")});
    // The event loop is not run between this entry and the drop, so the reading that began here is
    // still under way when the drop comes.
    EXPECT_TRUE(enter(data, soundAt));
    data.dropped = true;
    drop(data, soundAt);
    // No second lookingAtFiles after droppedHere.
    EXPECT_EQ(names(), (std::vector<std::string>{"carriedOver", "lookingAtFiles", "carriedOver", "droppedHere"}));
    ASSERT_TRUE(looked());
    EXPECT_EQ(names().back(), "filesLookedAt");
    EXPECT_EQ(sentAt<Drop::FilesLookedAt>(4).urls, LanePaths{});
    drain();
    // Five actions in all: the four above and the single answer.
    EXPECT_EQ(sent->size(), 5u);
    EXPECT_TRUE(sounds->empty());
    // With no file to add, the drag is over all the same and does not hang on as carried.
    EXPECT_FALSE(store->state().carrying());
}

namespace track_drop_delegate_tests {

// Needs xdotool on the path. A failed ASSERT leaves only this function, so the test that called it
// goes on to its next line.
void dragXdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
}

// Lets the button go however the test ends, so the tests after it find it up.
struct DragButtonHeld {
    // Runs after a normal release too, and the result is ignored because the test is already
    // ending.
    ~DragButtonHeld() { QProcess::execute("xdotool", {"mouseup", "1"}); }
};

// buttonDown is read at the moment the sound is added, not when the test looks at it.
struct SoundLanded {
    std::filesystem::path file;
    double at = 0;
    bool buttonDown = false;
};

} // namespace track_drop_delegate_tests

// A person drags a sound out of another program and lets go over the sound row: it is added once, at the time
// under the point, and only once the button is up.
TEST(X11_TrackDrop, ASoundDraggedFromAnotherProgramLandsOnceWhereItIsLetGo)
{
    const std::filesystem::path tone = TestSupport::makeTempFolder("drag") / "tone.m4a";
    ASSERT_TRUE(EditsFixture::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "aac",
                                      EditsFixture::arg(tone)}));

    // One source for both questions: whether the button is held, as the reducer asks it, and
    // whether it was down when the sound was added.
    auto buttons = std::make_shared<PointerButtonsLocalDataSource>();
    // Only isMouseDown is taken from this bundle, which is why every other source is passed as
    // null.
    const EditorUseCases live = EditorUseCases::live(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, buttons, nullptr, nullptr, nullptr, nullptr, {},
                                                     std::nullopt);
    auto landed = std::make_shared<std::vector<SoundLanded>>();
    auto angles = std::make_shared<int>(0);
    StoreKit::Store<Drop> store(Drop::State::make(openID), Drop{}, [&](StoreKit::DependencyValues& values) {
        // Real time here, as the watch on the button has to keep up with a real pointer.
        values.set(StoreKit::EffectClock::liveValue());
        values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
        values.set(live.isMouseDown);
        values.set(AddSoundUseCase{[landed, buttons](std::filesystem::path file, Uuid,
                                                     double at) -> AsyncKit::Task<ChangeOutcome> {
            landed->push_back({file, at, buttons->isPrimaryDown()});
            co_return ChangeOutcome::done(Placed{Placed::Clip{Uuid{{0xc1}}}});
        }});
        values.set(AddAngleUseCase{[angles](Guest, Uuid, std::optional<double>, bool) -> AsyncKit::Task<AngleOutcome> {
            ++*angles;
            co_return AngleOutcome::linedUp;
        }});
    });
    store.send(Drop::Internal{Drop::Laid{Receiving{1, 5, false, false}, lanesFrame}});
    {
        // No tap this time: the delegate talks to the store itself. The block ends the host and
        // its delegate before the store is told that the scene is over.
        DropHost host{TrackDropDelegate(store.view())};
        // Without a window manager or a frame, the window stays at the place given below and its
        // points map straight to the screen.
        host.setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        host.setGeometry(700, 100, 600, 152);
        host.show();
        // The pointer can only find a window that is on the screen, so nothing is moved before it
        // is exposed.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return host.windowHandle() && host.windowHandle()->isExposed(); }));
        const QPoint target = host.mapToGlobal(soundAt);

        QProcess source;
        source.start(QString(TRACK_DRAG_SOURCE), {EditsFixture::arg(tone)});
        QByteArray told;
        // Keeps all that the program has written so far, because a word can arrive in two pieces.
        // Waits up to 10 seconds for it.
        const auto heard = [&](const char* word) {
            return TestSupport::waitUntil([&] {
                told += source.readAllStandardOutput();
                return told.contains(word);
            }, 10000);
        };
        ASSERT_TRUE(heard("ready")) << told.toStdString();
        const QList<QByteArray> ready = told.trimmed().split(' ');
        // The word and two numbers: "ready 120 80" would put the press at x 120, y 80 on the
        // screen.
        ASSERT_EQ(ready.size(), 3);
        const QPoint from(ready[1].toInt(), ready[2].toInt());

        // Declared after the host and the source, so it is destroyed before them and the button
        // goes up while both still exist.
        DragButtonHeld letGoAtTheEnd;
        dragXdotool({"mousemove", QString::number(from.x()), QString::number(from.y())});
        dragXdotool({"mousedown", "1"});
        // Over the program's own window first, then across to the sound row; each move over the lanes is heard
        // before the next, as a hand is slower than the messages.
        for (int step = 1; step <= 4; ++step) {
            // Multiplied before it is divided, so that the fourth step lands on the target
            // exactly. Over a distance of 401 the first step is 100 and the last is 401.
            const QPoint at = from + (target - from) * step / 4;
            dragXdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
            const QPoint local = host.mapFromGlobal(at);
            // Outside the lanes there is no aim to wait for.
            if (!host.rect().contains(local)) continue;
            // The result is not checked: a point missed on the way is no failure. The wait after
            // the loop decides.
            TestSupport::waitUntil([&] {
                return store.state().aim() && store.state().aim()->point == Point{double(local.x()), double(local.y())};
            });
        }
        // The exact point matters, because the time of the landed sound is compared without a
        // tolerance below.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return store.state().aim() && store.state().aim()->point == Point{double(soundAt.x()), double(soundAt.y())} &&
                   store.state().view.proposesCopy;
        })) << "the drag never came over the sound row";
        EXPECT_TRUE(landed->empty()) << "added while the button was held";

        dragXdotool({"mouseup", "1"});
        ASSERT_TRUE(heard("ended")) << told.toStdString();
        // The other program's side of it: the drag ended there as a copy.
        EXPECT_TRUE(told.contains("ended copy")) << told.toStdString();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !landed->empty(); }));
        // The end of its input is the source's sign to quit.
        source.closeWriteChannel();
        // The source program ends once it has read its input's end: on a busy machine that takes a while.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return source.state() == QProcess::NotRunning; }, 30000));
        // The drop is handled and the watch on the button ended: whichever saw the let-go first, the other added
        // nothing.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        EXPECT_FALSE(store.state().files.isWatchingFiles);
    }
    // Both the drop event and the watch on the button have had their turn by now, so a sound added
    // twice would show.
    ASSERT_EQ(landed->size(), 1u);
    EXPECT_EQ(landed->front().file, tone);
    EXPECT_EQ(landed->front().at, lanesFrame.plain.time(soundAt.x()));
    // The sound was added after the let-go, not while the drag was still on its way.
    EXPECT_FALSE(landed->front().buttonDown);
    EXPECT_EQ(*angles, 0);
    store.send(Drop::Internal{Drop::SceneFinished{}});
}

/*
 * Drives the empty editor's widgets with Qt events and checks what they send, where they lie and
 * what they paint. EmptyScreen owns a TestStore with fake use cases and the widget on top of it.
 * After an event a test receives the expected actions in their order, and the new state reaches
 * the widgets, whose geometry, texts and pixels are then read. Paint is checked by grabbing a
 * widget into an image and measuring lit pixels along a row. Pending events are processed before
 * reading, since layout and updates may still be queued.
 */
#include <EditorFeature/Domain/UseCase/BringInFilesUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFilesToBringInUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamFilesUnderWayUseCase.h>
#include <EditorFeature/EditorStrings.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorLine.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorReducer.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorSceneOutput.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorTracksView.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorView.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorViewModelMapper.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Chip.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/DotRow.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/LineButton.h>
#include <StoreKit/TestStore.h>
#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Inside a namespace of their own, tests and all: twelve test files share a unit.
namespace empty_editor_view_tests {

using namespace EditorFeature;

using EditorFeatureInterface::EditorFilesUnderWay;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Empty = EmptyEditorReducer;
using Files = std::vector<EditorFilesUnderWay>;
using Paths = std::vector<std::filesystem::path>;
using FilesStream = AsyncKit::AsyncStream<Files>;

// Builds the view expected for a state from the three fields the mapper reads. Set those fields
// first: called earlier, it would map the old values.
EmptyEditorViewModel remapped(const Empty::State& state)
{
    return EmptyEditorViewModelMapper{}.map(EmptyEditorViewModelInput{state.files, state.isTargeted, state.width});
}

// Takes the stream by value so that the coroutine's frame owns it until it is handed on.
AsyncKit::Task<FilesStream> openedFeed(FilesStream stream)
{
    co_return std::move(stream);
}

// Keeps whole paths in the order given, one entry per call. `into` has to outlive the task.
AsyncKit::Task<void> noted(std::vector<Paths>* into, Paths paths)
{
    into->push_back(std::move(paths));
    co_return;
}

AsyncKit::Task<void> chosen(int* into)
{
    ++*into;
    co_return;
}

// The window's dark ground, as the main window gives it.
void inTheWindow(QWidget& widget)
{
    // Changes a copy of the widget's own palette, so its other colours stay. The pixel checks
    // measure against this ground.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, DesignKit::AppColor::canvas());
    widget.setPalette(palette);
    // Makes the widget fill itself with the Window colour before it paints.
    widget.setAutoFillBackground(true);
}

// The empty editor on a test store: every action the widgets send has to be checked, in order.
struct EmptyScreen {
    std::optional<FilesStream::Continuation> feed;
    std::vector<Paths> broughtIn;
    int chooseRequests = 0;
    std::vector<EmptyEditorSceneOutput> told;
    std::unique_ptr<TestStore<Empty>> store;
    // Declared after the store, whose view it is built on, so it would go first even without the
    // destructor's reset.
    std::unique_ptr<QWidget> widget;

    // The fakes capture this object's address. It can be neither copied nor moved, because of the
    // unique_ptr members and the destructor of its own, so that address stays good.
    explicit EmptyScreen(Empty::State initial = {})
    {
        store = std::make_unique<TestStore<Empty>>(std::move(initial), Empty{}, [this](DependencyValues& values) {
            values.set(StreamFilesUnderWayUseCase{[this] {
                auto [stream, continuation] = FilesStream::makeStream(AsyncKit::BufferingPolicy::unbounded());
                feed = continuation;
                return openedFeed(std::move(stream));
            }});
            values.set(BringInFilesUseCase{[this](Paths paths) { return noted(&broughtIn, std::move(paths)); }});
            values.set(ChooseFilesToBringInUseCase{[this] { return chosen(&chooseRequests); }});
            values.set(EmptyEditorSceneDelegate{[this](EmptyEditorSceneOutput output) { told.push_back(output); }});
        });
    }
    // The widget goes first, while the store it is built on still exists. The scene is then
    // finished if it was observing, which ends the subscription to the file lists. A screen that
    // never appeared has none, and is left alone.
    ~EmptyScreen()
    {
        widget.reset();
        if (store->state().isObserving)
            store->send(Empty::Internal{Empty::SceneFinished{}}, [](auto& state) {
                state.isObserving = false;
                state.isFinished = true;
            });
    }

    // The whole screen shown at a size: it tells of its appearance and of its lanes' width.
    EmptyEditorView& show(int width, int height)
    {
        auto* view = new EmptyEditorView(store->view());
        // Takes ownership, and destroys the widget of an earlier call if there was one.
        widget.reset(view);
        inTheWindow(*view);
        view->resize(width, height);
        view->show();
        // Delivers the queued show, resize and layout events, from which the two actions below
        // come.
        QApplication::processEvents();
        // The width comes before the appearance, and the actions are received in the order they
        // were sent, so these two checks cannot be swapped. The lanes are 157 narrower than the
        // screen: 1280 gives 1123.
        expectWidth(width - 157);
        store->receive(Empty::View{Empty::OnAppear{}}, [](auto& state) { state.isObserving = true; });
        return *view;
    }

    // The default argument is evaluated where the helper is called, so a failure names the test's
    // line and not one in here.
    void expectWidth(double width, std::source_location where = std::source_location::current())
    {
        store->receive(Empty::View{Empty::WidthMeasured{width}}, [width](auto& state) {
            state.width = width;
            // After the width, since the mapper reads it from this same state.
            state.view = remapped(state);
        }, where);
    }
    void expectTargeted(bool targeted, std::source_location where = std::source_location::current())
    {
        store->receive(Empty::View{Empty::TargetedChanged{targeted}}, [targeted](auto& state) {
            state.isTargeted = targeted;
            state.view = remapped(state);
        }, where);
    }
    // Processes events first, so that an action still on its way counts as well. Actions a test
    // expects have to be received before this is called, or they are reported here.
    void expectNothingSent(std::source_location where = std::source_location::current())
    {
        QApplication::processEvents();
        EXPECT_TRUE(store->pending().empty()) << "sent: " << store->pending().size() << " at line " << where.line();
    }
    // Sends the action a new list arrives as, without going through the stream, then lets the
    // widgets take up the new state and lay themselves out.
    void update(Files files)
    {
        store->send(Empty::Internal{Empty::FilesUpdated{files}}, [&](auto& state) {
            state.files = files;
            state.view = remapped(state);
        });
        QApplication::processEvents();
    }

    template <class T = QWidget>
    T* find(const char* name) const
    {
        // Searches the whole tree below the widget, not the widget itself. A wrong name or type
        // fails the test and returns null; ASSERT is not possible in a function that returns a
        // value, so a caller that would crash on null checks for itself.
        auto* found = widget->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

// Writes a picture for people to look at and compares it with nothing. The test fails only if the
// folder or the file cannot be written; mkpath also succeeds for a folder that exists.
void saveSnapshot(QWidget& widget, const std::string& name)
{
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(widget.grab().toImage().save(folder + "/" + QString::fromStdString(name) + ".png"));
}

// Grey level 0 to 255 of a pixel.
int grey(const QImage& image, int x, int y)
{
    // Coordinates are image pixels and must lie inside the image. They match widget coordinates
    // where the device pixel ratio is 1.
    return qGray(image.pixel(x, y));
}

// What a row of pixels holds from x0 to x1: the lit stretches (brighter than `floor`) and their levels.
struct PixelRun {
    int lit = 0;      // lit pixels
    int stretches = 0; // separate lit stretches
    // Taken over the whole run, also from pixels that do not pass the floor.
    int brightest = 0;
};
// Reads x0 up to but not including x1. With a floor of 20, the levels 10, 50, 60, 10, 50 give 3
// lit pixels, 2 stretches and a brightest of 60.
PixelRun runAlong(const QImage& image, int y, int x0, int x1, int floor)
{
    PixelRun run;
    bool inside = false;
    for (int x = x0; x < x1; ++x) {
        const int level = grey(image, x, y);
        run.brightest = std::max(run.brightest, level);
        const bool lit = level > floor;
        if (lit) ++run.lit;
        // A stretch is counted at its first lit pixel only, where the pixel before was dark or the
        // run began.
        if (lit && !inside) ++run.stretches;
        inside = lit;
    }
    return run;
}

// The first column from x0 on with a pixel brighter than `floor` between rows y0 and y1, or -1.
int firstLitColumn(const QImage& image, int x0, int y0, int y1, int floor)
{
    // Columns are the outer loop, so the leftmost lit column wins whatever its row. Row y1 is not
    // read.
    for (int x = x0; x < image.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (grey(image, x, y) > floor) return x;
    return -1;
}

// Three local files with a web address among them, to show that the address is left out and the
// order kept. One name has a space, which must come back as a space in the path. The caller owns
// the result; the drag events only point to it.
QMimeData* filesAndAnAddress()
{
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile("/home/me/b.mov"), QUrl("https://example.com/talk.mov"),
                   QUrl::fromLocalFile("/home/me/a b.mov"), QUrl::fromLocalFile("/home/me/c.mp4")});
    return data;
}

// The stage's border along the top of its box: solid line colour, or dashed ink.
PixelRun stageBorder(EmptyScreen& screen)
{
    auto* box = screen.find("emptyEditorStageBox");
    const QImage image = box->grab().toImage();
    // Reads the topmost row and leaves out 20 pixels at either end, where the corners are. A solid
    // border is one stretch, a dashed one many.
    return runAlong(image, 0, 20, image.width() - 20, 20);
}


TEST(EmptyEditorView, FilesDraggedAnywhereTargetItAndALetGoHandsTheLocalOnesOverInOrder)
{
    EmptyScreen screen;
    auto& view = screen.show(1280, 820);
    saveSnapshot(view, "empty-editor-start");
    auto* line = screen.find<EmptyEditorLine>("emptyEditorTargetedLine");
    ASSERT_NE(line, nullptr);
    const PixelRun resting = stageBorder(screen);
    EXPECT_EQ(resting.stretches, 1) << "solid";
    EXPECT_LT(resting.brightest, 80) << "in the line colour";
    EXPECT_EQ(line->fullText(), "or drop them anywhere in this window");
    EXPECT_EQ(line->color(), DesignKit::AppColor::faint());

    // One target: no child takes drops of its own, so a drag anywhere reaches the view.
    for (auto* child : view.findChildren<QWidget*>()) EXPECT_FALSE(child->acceptDrops()) << child->objectName().toStdString();

    // Text alone does not target it.
    {
        // The event keeps a pointer to this data, so it is declared first and outlives it.
        QMimeData text;
        text.setText("a few words");
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &enter);
        EXPECT_FALSE(enter.isAccepted());
        screen.expectNothingSent();
    }

    // In and out again, without letting go.
    std::unique_ptr<QMimeData> files(filesAndAnAddress());
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, files.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The drag's action has to be received before the look is checked: it is the new state that
    // turns the border and the line.
    screen.expectTargeted(true);
    QApplication::processEvents();
    saveSnapshot(view, "empty-editor-targeted");
    const PixelRun targeted = stageBorder(screen);
    EXPECT_GT(targeted.stretches, 20) << "dashed";
    EXPECT_GT(targeted.brightest, 200) << "in ink";
    const int along = screen.find("emptyEditorStageBox")->width() - 40;
    // One dash and one gap take 7 pixels. A box 840 wide leaves 800 to read, so about 114 dashes,
    // give or take 3.
    EXPECT_NEAR(targeted.stretches, along / 7.0, 3) << "4 on, 3 off";
    const QImage top = screen.find("emptyEditorStageBox")->grab().toImage();
    // Counts how much of the border is drawn: 4 of every 7 pixels, about 457 of 800, within a
    // tenth of the length. The floor of 128 leaves the dim pixels out.
    EXPECT_NEAR(runAlong(top, 0, 20, top.width() - 20, 128).lit, along * 4.0 / 7.0, along * 0.1);
    EXPECT_EQ(line->fullText(), "Let go, and it opens here");
    EXPECT_EQ(line->color(), DesignKit::AppColor::ink());
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    screen.expectTargeted(false);
    QApplication::processEvents();
    EXPECT_EQ(stageBorder(screen).stretches, 1);
    EXPECT_EQ(line->color(), DesignKit::AppColor::faint());

    // In again, and let go: accepted at once, then the three files in the order they came.
    QDragEnterEvent again(QPoint(900, 700), Qt::CopyAction, files.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &again);
    screen.expectTargeted(true);
    QDropEvent drop(QPoint(900, 700), Qt::CopyAction, files.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &drop);
    // Read straight after sendEvent: the drop has to be accepted while the event is handled, not
    // once the files have been brought in.
    EXPECT_TRUE(drop.isAccepted());
    // Letting go ends the targeting first and hands the files over second; received the other way
    // round, the test would fail.
    screen.expectTargeted(false);
    const Paths three = {"/home/me/b.mov", "/home/me/a b.mov", "/home/me/c.mp4"};
    screen.store->receive(Empty::View{Empty::FilesDropped{three}});
    // The action starts the use case, which may run later, so the call is waited for.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.broughtIn.empty(); }));
    EXPECT_EQ(screen.broughtIn, std::vector<Paths>{three});
}

TEST(EmptyEditorView, TheStageBoxIsTheLargestWideRectangleInsideItsMarginsAndTheButtonsKeepTheirSize)
{
    struct Case {
        const char* name;
        int width, height;
    };
    // Wide and short windows leave rooms of different shape, so the box is tried against its width
    // as well as its height.
    const Case cases[] = {{"wide", 1280, 820}, {"narrow", 720, 820}, {"short", 1280, 470},
                          {"steps at 1000", 1000, 820}, {"steps at 1800", 1800, 820}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScreen screen;
        auto& view = screen.show(c.width, c.height);
        // Compared as std::string: with == two char pointers would compare addresses, not text.
        if (std::string(c.name) == "narrow") saveSnapshot(view, "empty-editor-narrow");
        auto* steps = screen.find("emptyEditorStepsColumn");
        auto* left = screen.find("emptyEditorLeftColumn");
        EXPECT_EQ(steps->width(), 332);
        // The steps column keeps its 332 at any size and the left one takes the rest less one
        // pixel: 947 of 1280, 387 of 720.
        EXPECT_EQ(left->width(), c.width - 332 - 1);

        auto* stage = screen.find("emptyEditorStage");
        const QRect box = screen.find("emptyEditorStageBox")->geometry();
        // Margins of 22 at the sides and 14 above and below, both sides taken together.
        const double roomWidth = stage->width() - 44.0, roomHeight = stage->height() - 28.0;
        EXPECT_NEAR(double(box.width()) / box.height(), 16.0 / 9.0, 0.02);
        // A 16:9 box as large as possible is stopped by one axis. In a room of 900 by 600 the
        // width stops it, at 506 high; in 900 by 400 the height does, at 711 wide. The pixel of
        // play is for rounding to whole pixels.
        EXPECT_TRUE(std::abs(box.width() - roomWidth) <= 1 || std::abs(box.height() - roomHeight) <= 1)
            << "touches the margins on one axis";
        EXPECT_LE(box.width(), roomWidth + 1);
        EXPECT_LE(box.height(), roomHeight + 1);
        EXPECT_NEAR(box.center().x(), stage->width() / 2.0, 1);
        EXPECT_NEAR(box.center().y(), stage->height() / 2.0, 1);

        auto* record = screen.find<DesignKit::InkButton>("emptyEditorRecord");
        auto* add = screen.find<DesignKit::LineButton>("emptyEditorAddVideos");
        // Equal to the size hint in every case above, so a narrow window neither squeezes the
        // buttons nor a wide one stretches them.
        EXPECT_EQ(record->size(), record->sizeHint());
        EXPECT_EQ(add->size(), add->sizeHint());
        EXPECT_EQ(record->height(), 34);
        EXPECT_EQ(record->y(), add->y()) << "one row";
        EXPECT_GT(add->x(), record->x() + record->width());
    }
}

TEST(EmptyEditorView, ExportCannotBeUsedAndSaysWhyOnHover)
{
    EmptyScreen screen;
    auto& view = screen.show(1280, 820);
    auto* exportButton = screen.find<DesignKit::InkButton>("emptyEditorExport");
    ASSERT_NE(exportButton, nullptr);
    EXPECT_FALSE(exportButton->isEnabled());
    // Qt gives a disabled widget no mouse clicks, so nothing may reach the store.
    QTest::mouseClick(exportButton, Qt::LeftButton, {}, exportButton->rect().center());
    screen.expectNothingSent();

    // Sent by hand, so the test need not wait for the pointer to rest. A disabled widget still
    // handles this event, which lets the button explain itself.
    QHelpEvent hover(QEvent::ToolTip, exportButton->rect().center(), exportButton->mapToGlobal(exportButton->rect().center()));
    QApplication::sendEvent(exportButton, &hover);
    ASSERT_TRUE(TestSupport::waitUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text().toStdString(), EditorStrings::Empty::exportHelp);
    // The tooltip is one for the whole application; left open, it would still be visible in later
    // checks.
    QToolTip::hideText();

    // The two buttons of the stage send their one action each.
    QTest::mouseClick(screen.find("emptyEditorRecord"), Qt::LeftButton);
    screen.store->receive(Empty::View{Empty::RecordTapped{}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.told.empty(); }));
    EXPECT_EQ(screen.told, std::vector<EmptyEditorSceneOutput>{EmptyEditorSceneOutput::startRecording});
    QTest::mouseClick(screen.find("emptyEditorAddVideos"), Qt::LeftButton);
    screen.store->receive(Empty::View{Empty::AddVideosTapped{}});
    // The count goes up when the use case runs, not when the action is received.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.chooseRequests == 1; }));
    (void)view;
}

TEST(EmptyEditorView, AFileComingInIsNamedOnOneLineCutInTheMiddleWithTheDotsAtItsFraction)
{
    EmptyScreen screen;
    auto& view = screen.show(1280, 820);
    // Too long for the box at this window size, so the line has to shorten it.
    const std::string name = "A very long recording of the weekly planning meeting with everyone in the room and "
                             "the slides shared from the laptop by the window.mov";
    screen.update({{name, 0.42}, {"second.mov", std::nullopt}});
    saveSnapshot(view, "empty-editor-bringing");

    // isHidden() is about the face itself, while isVisible() also needs its parents to be shown.
    EXPECT_TRUE(screen.find("emptyEditorStartFace")->isHidden());
    auto* face = screen.find("emptyEditorBringingFace");
    EXPECT_TRUE(face->isVisible());
    auto* shown = screen.find<EmptyEditorLine>("emptyEditorBringingName");
    const QString whole = QString::fromStdString(name + ", and 1 more after it");
    EXPECT_EQ(shown->fullText(), whole);
    // text() is what is painted, fullText() the whole name. Cut at the ellipsis, U+2026, the two
    // parts have to be the beginning and the end of the whole, so nothing but the middle is
    // missing.
    const QString text = shown->text();
    ASSERT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_TRUE(whole.startsWith(text.section(QChar(0x2026), 0, 0))) << text.toStdString();
    EXPECT_TRUE(whole.endsWith(text.section(QChar(0x2026), 1))) << text.toStdString();
    EXPECT_GT(text.section(QChar(0x2026), 0, 0).size(), 3) << "cut in the middle, not at an end";
    EXPECT_GT(text.section(QChar(0x2026), 1).size(), 3) << "cut in the middle, not at an end";
    // The text's width is fractional and the widget's is whole, hence the half pixel.
    EXPECT_LE(QFontMetricsF(shown->font()).horizontalAdvance(text), shown->width() + 0.5);
    EXPECT_GT(shown->height(), 0);
    EXPECT_LT(shown->height(), 2 * QFontMetricsF(shown->font()).height()) << "one line";

    auto* progress = screen.find<DesignKit::DotProgressView>("emptyEditorProgress");
    // The dots get the fraction as it came; only the label turns it into whole percent.
    EXPECT_EQ(progress->row()->fraction(), std::optional<double>(0.42));
    EXPECT_EQ(progress->width(), 240);
    EXPECT_EQ(progress->accessibleName(), "Import progress");
    EXPECT_EQ(screen.find<QLabel>("emptyEditorPercent")->text(), "42%");

    // The pointers from above are used again: an update changes the same widgets and does not
    // build new ones. One short file has neither an ellipsis nor a count of others.
    screen.update({{"short.mov", 0.9}});
    EXPECT_EQ(shown->text(), "short.mov");
    EXPECT_EQ(progress->row()->fraction(), std::optional<double>(0.9));
    EXPECT_EQ(screen.find<QLabel>("emptyEditorPercent")->text(), "90%");
    screen.update({});
    EXPECT_TRUE(screen.find("emptyEditorStartFace")->isVisible());
    EXPECT_TRUE(face->isHidden());
}

TEST(EmptyEditorView, TheStepsColumnShowsTheFadedTabsAndTheThreeSteps)
{
    EmptyScreen screen;
    screen.show(1280, 820);
    std::vector<std::string> chips;
    // The names are compared in the order the chips are found, so the list below also fixes their
    // order.
    for (auto* chip : screen.find("emptyEditorTabs")->findChildren<DesignKit::Chip*>()) {
        chips.push_back(chip->text().toStdString());
        EXPECT_FALSE(chip->isChosen());
        EXPECT_EQ(chip->height(), 24);
    }
    EXPECT_EQ(chips, (std::vector<std::string>{"Cursor", "Zoom", "Backdrop", "Audio", "Camera"}));
    EXPECT_EQ(screen.find("emptyEditorTabs")->toolTip().toStdString(), EditorStrings::Empty::tabsHelp);
    const auto steps = screen.find("emptyEditorSteps")->findChildren<QWidget*>("emptyEditorStep");
    ASSERT_EQ(steps.size(), 3);
    // Strictly greater: each step begins below the end of the one before, with a gap between them.
    for (int i = 1; i < 3; ++i) EXPECT_GT(steps[i]->y(), steps[i - 1]->y() + steps[i - 1]->height());
}

TEST(EmptyEditorTracksView, ThreeTracksUnderARulerAndTheWidthSentOncePerChange)
{
    EmptyScreen screen;
    auto& view = screen.show(1280, 820);
    auto* tracks = screen.find("emptyEditorTracks");
    // The sum of the parts: 1 + 46 + 1 + 24 + 8 = 80 without tracks, as the last test has it, and
    // 48 + 34 + 36 = 118 for the three rows.
    EXPECT_EQ(tracks->height(), 198);
    // The block ends at the window's lower edge.
    EXPECT_EQ(tracks->y() + tracks->height(), 820);
    const auto rows = tracks->findChildren<QWidget*>("emptyEditorTrackRow");
    ASSERT_EQ(rows.size(), 3);
    const int heights[] = {48, 34, 36};
    struct Row {
        bool outline;
        // The first column where the hint's text may begin, counted from the row's left edge.
        int hintFrom;
        bool hairline;
    };
    const Row expected[] = {{true, 26, true}, {false, 16, true}, {false, 16, false}};
    // The ground's own level, read near the lower left corner. The floors below are set a little
    // above it, so the checks do not depend on the exact colour.
    const int canvas = grey(view.grab().toImage(), 2, 818);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->height(), heights[i]);
        EXPECT_EQ(rows[i]->width(), 1280 - 157);
        const QImage row = rows[i]->grab().toImage();
        // The outline's top edge, 5 below the row's top, between its corners.
        const PixelRun edge = runAlong(row, 5, 30, row.width() - 30, canvas + 10);
        // More than 10 stretches means dashes; a row without an outline has nothing lit along this
        // line.
        EXPECT_EQ(edge.stretches > 10, expected[i].outline) << edge.stretches;
        const int middle = row.height() / 2;
        // Looks at ten rows around the middle, where the text is. In the outlined row it starts at
        // column 17, or the outline's left side would be taken for the text.
        const int from = firstLitColumn(row, expected[i].outline ? 17 : 0, middle - 5, middle + 5, canvas + 25);
        // The text may begin up to two columns later, as a letter need not fill its first pixels:
        // 26 to 28 in the outlined row, 16 to 18 in the others.
        EXPECT_GE(from, expected[i].hintFrom);
        EXPECT_LE(from, expected[i].hintFrom + 2);
        const PixelRun bottom = runAlong(row, row.height() - 1, 0, row.width(), canvas + 8);
        // A hairline has to run the full width without a break. The last row has none below it.
        EXPECT_EQ(bottom.lit == row.width(), expected[i].hairline) << bottom.lit;
    }

    // A drag over the window turns only the video row's outline to ink, 1.4 wide.
    std::unique_ptr<QMimeData> files(filesAndAnAddress());
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, files.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &enter);
    screen.expectTargeted(true);
    QApplication::processEvents();
    // Only the brightest level is read here, so the floor does not matter.
    EXPECT_GT(runAlong(rows[0]->grab().toImage(), 5, 30, rows[0]->width() - 30, 0).brightest, 200);
    EXPECT_EQ(runAlong(rows[1]->grab().toImage(), 5, 30, rows[1]->width() - 30, canvas + 10).lit, 0);
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    screen.expectTargeted(false);

    // Ticks from 14 every 13, each 1 wide centred on its offset, the first and every fifth 8 long, else 4.
    auto* ruler = screen.find("emptyEditorRuler");
    EXPECT_EQ(ruler->height(), 24);
    const QImage ticks = ruler->grab().toImage();
    const int floor = canvas + 10;
    const int bottom = ticks.height() - 1;
    // A tick one wide and centred on 14 covers 13.5 to 14.5, so it lights columns 13 and 14 by
    // half each and leaves 12 and 15 dark.
    EXPECT_LE(grey(ticks, 12, bottom), floor);
    EXPECT_GT(grey(ticks, 13, bottom), floor);
    EXPECT_NEAR(grey(ticks, 13, bottom), grey(ticks, 14, bottom), 2) << "centred on 14";
    EXPECT_LE(grey(ticks, 15, bottom), floor);
    // Ticks stand on the bottom row: one 8 long reaches up to bottom - 7, one 4 long to bottom -
    // 3, and the row above is dark. The second tick, at 27, is read in column 26.
    EXPECT_GT(grey(ticks, 13, bottom - 7), floor);
    EXPECT_LE(grey(ticks, 13, bottom - 8), floor) << "8 long";
    EXPECT_GT(grey(ticks, 26, bottom - 3), floor);
    EXPECT_LE(grey(ticks, 26, bottom - 4), floor) << "4 long";
    // Column 78 is the left half of the tick at 79, which is 14 + 5 * 13.
    EXPECT_GT(grey(ticks, 26 + 4 * 13, bottom - 7), floor) << "the fifth after the first is long";

    // One width per change of width; nothing for a repaint or a change of height.
    view.resize(1000, 820);
    QApplication::processEvents();
    // Exactly one action for the new width, 843; the check after it finds a second one.
    screen.expectWidth(1000 - 157);
    screen.expectNothingSent();
    view.repaint();
    tracks->update();
    screen.expectNothingSent();
    view.resize(1000, 700);
    QApplication::processEvents();
    screen.expectNothingSent();

    // Shown again: it tells again.
    view.hide();
    QApplication::processEvents();
    view.show();
    QApplication::processEvents();
    // Received without a closure: isObserving is still true, so appearing again changes nothing.
    // The width did not change and is not sent again.
    screen.store->receive(Empty::View{Empty::OnAppear{}});
    screen.expectNothingSent();
}

TEST(EmptyEditorTracksView, WithoutTracksTheBlockIsTheRulerAlone)
{
    // The lanes' width is already known, so showing sends nothing.
    Empty::State state;
    state.width = 800 - 157;
    state.view = remapped(state);
    // Cleared after the mapping, which would fill the tracks and ticks in again.
    state.view.tracks.clear();
    state.view.ticks.clear();
    EmptyScreen screen(state);
    // The tracks view stands alone here, so no appearance is sent, isObserving stays false and
    // EmptyScreen has no scene to finish.
    auto* tracks = new EmptyEditorTracksView(screen.store->view());
    screen.widget.reset(tracks);
    inTheWindow(*tracks);
    // The same 80 as in the full block, with no height left behind for the missing rows.
    EXPECT_EQ(tracks->sizeHint().height(), 1 + 46 + 1 + 24 + 8);
    tracks->resize(800, tracks->sizeHint().height());
    tracks->show();
    QApplication::processEvents();
    screen.expectNothingSent();
    EXPECT_EQ(tracks->height(), 1 + 46 + 1 + 24 + 8);
    EXPECT_EQ(screen.find("emptyEditorTrackBlock")->height(), 24);
    EXPECT_TRUE(tracks->findChildren<QWidget*>("emptyEditorTrackRow").empty());
    EXPECT_TRUE(tracks->findChildren<QWidget*>("emptyEditorTrackName").empty());
    const QImage ruler = screen.find("emptyEditorRuler")->grab().toImage();
    // The ground is read from the ruler's own corner, and along the bottom row, where ticks would
    // stand, nothing may be brighter.
    EXPECT_EQ(runAlong(ruler, ruler.height() - 1, 0, ruler.width(), grey(ruler, 0, 0) + 10).lit, 0) << "blank";
}

} // namespace empty_editor_view_tests

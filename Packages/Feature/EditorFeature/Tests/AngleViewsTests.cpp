/*
 * Drives the angle widgets with synthetic mouse events and checks them by the pixels they paint
 * and by the actions they send. Rows, name cells and the options sheet run against a real store
 * whose use cases do nothing, behind a scoped store that notes an action and passes it on, so a
 * click travels from widget to note to reducer. Actions a test sends straight to the store skip
 * the note, which tells a change made by the model from one made by the user. Widgets on screen
 * get a few turns of the event loop before their results are read. Snapshots are written out but
 * compared with nothing.
 */
#include "AnglesTestSupport.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/LineUpAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Angles/AddAngleNoteView.h>
#include <EditorFeature/UI/Angles/AngleBandView.h>
#include <EditorFeature/UI/Angles/AngleNameView.h>
#include <EditorFeature/UI/Angles/AngleOptionsView.h>
#include <EditorFeature/UI/Angles/AngleTrackView.h>
#include <EditorFeature/UI/Timeline/FlagPopover.h>
#include <EditorFeature/UI/TrackViews/TrackNameView.h>

#include <CoordinatorsKit/Popover.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/WrappedText.h>

#include <TestSupport.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace AnglesTests;
using FoundationKit::Uuid;
using Angles = AnglesReducer;
using Drag = AnglePieceDragReducer;

namespace angle_views_tests {

// Fixed ids, so that the tests can name these two pieces in the hits and actions they expect.
const Uuid viewPiece = anglesId(1);
const Uuid viewNarrow = anglesId(2);

// a.mov: reach 1...9 s (x 74...554), pieces 2...4 s (x 134...254) and a 6-point one at 8 s (x 494); b.mov: no
// pieces, a how-to hint from x 82; c.mov hidden, shown 2...4 s.
AnglesPart viewPart()
{
    // The x values above follow x = 14 + 60 * seconds: 2 s gives 134 and 4 s gives 254. Moving a
    // piece here or changing the scale shifts the pixel and press positions written into the tests
    // below.
    AngleLane hidden = angleLane("c.mov", "C", {{anglesId(3), 2, 4}});
    hidden.isHidden = true;
    return AnglesPartMapper().map(anglesRecording(
        {angleLane("a.mov", "A", {{viewPiece, 2, 4}, {viewNarrow, 8, 8.05}}), angleLane("b.mov", "B"), hidden}));
}

// Handling one event can post another, such as a layout after a show or a repaint after a state
// change, so a single pass may stop half way. The short wait afterwards keeps the loop running for
// work that arrives a little later.
void viewsSettle()
{
    for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
    QTest::qWait(10);
}

// Leaves out the window background flag, so the canvas fill stays the ground instead of the
// palette's colour. The image has one pixel per point, which lets the tests use widget coordinates
// directly as pixel coordinates.
QImage viewsRender(QWidget* view)
{
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(DesignKit::AppColor::canvas());
    view->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// A failed ASSERT returns from this helper alone: the calling test is marked failed but carries
// on.
void viewsSnapshot(QWidget* view, const std::string& name)
{
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Twice the pixels with a ratio of 2 keeps the painting in points, so the picture has the same
    // layout at double the detail.
    QImage image(view->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(DesignKit::AppColor::canvas());
    view->render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_TRUE(image.save(folder + "/" + QString::fromStdString(name) + ".png"));
}

// A real angles store, laid out, that notes every action its views send.
struct AnglesViewHarness {
    explicit AnglesViewHarness(AnglesPart part = viewPart())
    {
        // The handlers below finish without suspending or touching anything outside, so what an
        // action leads to depends on the reducer alone. A change to the recording is answered as
        // done.
        store = std::make_unique<StoreKit::Store<Angles>>(
            Angles::State::make(Uuid{{0x51}}), Angles{}, [](StoreKit::DependencyValues& values) {
                values.set(ChangeRecordingUseCase{
                    [](RecordingChange, Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> { co_return ChangeOutcome::done(); }});
                values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
                values.set(SignalRefusalUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
                values.set(LineUpAngleUseCase{[](std::string, Uuid) -> AsyncKit::Task<void> { co_return; }});
                values.set(GetPlayheadUseCase{[]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{}; }});
            });
        // Sent to the store itself, before the noting scope exists, so the layout never shows up
        // among the noted actions. It has to come before a view is built, since rows and name
        // cells read their tracks and names from the laid-out state.
        store->send(Angles::Internal{Angles::Laid{std::move(part), anglesFrame()}});
        // The state passes through as it is; just the actions are intercepted. The closure keeps a
        // pointer to the harness, which therefore has to stay where it was built; its QWidget
        // member already rules out copying and moving it.
        noted = std::make_unique<AnglesStore>(store->view().scope<Angles::State, Angles::Action>(
            [](const Angles::State& s) -> const Angles::State& { return s; },
            [this](Angles::Action action) {
                // Noted before it is returned, so the list keeps the order in which the views sent
                // their actions, whatever the reducer then makes of them.
                sent.push_back(action);
                return action;
            }));
        viewsSettle();
    }

    // The window has the row's height and the layout no margins, so a position in the row equals
    // one in the window. Call this once per harness: Qt refuses a second layout on a widget that
    // has one. The window owns the row, so the returned pointer lasts as long as the harness.
    AngleTrackView* row(std::string file)
    {
        window.resize(628, AngleTrackView::rowHeight);
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(0, 0, 0, 0);
        auto* view = new AngleTrackView(*noted, std::move(file));
        stack->addWidget(view);
        window.show();
        viewsSettle();
        return view;
    }

    // Keeps the piece drag actions in their order and drops the rest, so a test can compare a
    // whole gesture without listing what else the row may send.
    std::vector<Angles::Action> dragSent() const
    {
        std::vector<Angles::Action> out;
        for (const auto& action : sent)
            if (std::holds_alternative<Drag::Action>(action)) out.push_back(action);
        return out;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // window takes its views down while the scoped store they refer to, and the store beneath
    // that, still exist.
    std::unique_ptr<StoreKit::Store<Angles>> store;
    std::unique_ptr<AnglesStore> noted;
    std::vector<Angles::Action> sent;
    QWidget window;
};

// Wraps a view action in the two layers it has when it arrives at the angles store, so that
// expected values compare equal to the noted ones.
Angles::Action viewsDrag(Drag::View action)
{
    return Drag::Action{std::move(action)};
}

// Reads one channel, which is enough for the neutral greys compared here; it would not tell two
// colours apart that differ in red or blue alone.
int viewsGrey(QRgb pixel)
{
    return qGreen(pixel);
}

} // namespace angle_views_tests

using namespace angle_views_tests;

// The ground is canvas (12); raised is 23; a reach is raised at 0.55 (18) with a faint (87) dashed outline.
TEST(AngleTrackView, ReachesAreFaintAndDashedShownStretchesSolidAndHiddenRowsDimmed)
{
    AnglesViewHarness harness;
    AngleTrackView* row = harness.row("a.mov");
    const QImage image = viewsRender(row);
    const int canvas = viewsGrey(DesignKit::AppColor::canvas().rgb());
    // Both greys are read from the palette and the blends worked out from them, so the fill checks
    // still hold if the palette shifts. The outline threshold of 40 is fixed, and must stay
    // between the fills and the line.
    const int raised = viewsGrey(DesignKit::AppColor::raised().rgb());
    // Inside the shown stretch, clear of its grips and outline: solid raised.
    EXPECT_NEAR(viewsGrey(image.pixel(190, 14)), raised, 1);
    // Inside the reach alone: raised at 0.55 over the ground.
    EXPECT_NEAR(viewsGrey(image.pixel(320, 20)), canvas + (raised - canvas) * 0.55, 1.5);
    // Along the reach's top edge the outline comes and goes every 3 points.
    int lit = 0, dark = 0;
    // Sorts 60 pixels by a limit of 40, well above the fills (12 and 18) and well below the line
    // (87). Dashes of 3 on and 3 off give about 30 of each, so asking for more than 15 leaves room
    // for softened dash ends, while a solid or absent line fails one of the two checks.
    for (int x = 300; x < 360; ++x) (viewsGrey(image.pixel(x, 5)) > 40 ? lit : dark)++;
    EXPECT_GT(lit, 15);
    EXPECT_GT(dark, 15);
    // Outside every stretch: the ground.
    EXPECT_EQ(viewsGrey(image.pixel(40, 20)), canvas);

    // A second harness, because one harness holds one row. The first stays alive, as its row is
    // still needed for the snapshot at the end.
    AnglesViewHarness hiddenHarness;
    AngleTrackView* hidden = hiddenHarness.row("c.mov");
    const QImage dimmed = viewsRender(hidden);
    // Hiding fades the solid stretch to 0.35: with a ground of 12 and raised at 23 that is 12 + 11
    // * 0.35, about 15.9. The tolerance of 1.5 keeps it apart from both the bare ground and a
    // reach at 18.
    EXPECT_NEAR(viewsGrey(dimmed.pixel(190, 14)), canvas + (raised - canvas) * 0.35, 1.5);
    EXPECT_TRUE(hidden->track()->isHidden);
    // A hidden angle keeps its piece in the track; it is dimmed, not emptied.
    ASSERT_EQ(hidden->track()->pieces.size(), 1u);
    viewsSnapshot(row, "angle-row");
    viewsSnapshot(hidden, "angle-row-hidden");
}

// What a shown stretch's opaque ground covers of a reach's stills is left out: the row must look exactly as
// when the reaches are drawn first on their own and the shown stretches then over them, at either pixel ratio
// and wherever the row falls within a device pixel; stills at the stretches' rounded ends and edges stay.
TEST(AngleTrackView, StillsUnderAShownStretchAreLeftOutAndTheRowLooksTheSame)
{
    // The colour changes from pixel to pixel in both directions, so a still that is shifted,
    // scaled differently or missing changes the result. Red peaks at 229 and green at 205, which
    // keeps them within a byte.
    auto picture = std::make_shared<QImage>(64, 36, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) picture->setPixel(x, y, qRgb(40 + 3 * x, 30 + 5 * y, (x * y) % 255));
    // Slots of 23.7 points lie end to end from 10.3. Each picture is 64 wide and centred on its
    // slot, so it overhangs by 20.15 on either side and has to be cut. The last slot runs from
    // 697.6 to 721.3, past the reach's end at 710.3.
    std::vector<AngleStillViewModel> stills;
    for (double x = 10.3; x < 720; x += 23.7)
        stills.push_back({{x, 5, 23.7, 34}, {x + 11.85 - 32, 5, 64, 36}, Picture{picture}});
    // Fractional edges on purpose: whole numbers would land on the pixel grid and hide differences
    // in softened edges.
    const FoundationKit::Rect reach{10.3, 5, 700, 34};
    // A wide stretch, one little more than its rounded ends, and one at the reach's end.
    const std::vector<FoundationKit::Rect> shown{{120.6, 5, 200.2, 34}, {500.45, 5, 16.3, 34}, {640.2, 5, 70.1, 34}};
    // Three models from one source: all of it, the reaches alone, and the shown stretches with
    // their piece. The piece stays with the stretches so that whatever is drawn for it comes in
    // the second pass, over the reaches, and once in either picture.
    AngleTrackViewModel whole;
    whole.reaches.push_back({reach, stills});
    for (const auto& rect : shown) whole.shown.push_back({rect, stills});
    whole.pieces.push_back({viewPiece, 120.6, 200.2, false, {}});
    AngleTrackViewModel reachesAlone = whole;
    reachesAlone.shown.clear();
    reachesAlone.pieces.clear();
    AngleTrackViewModel shownAlone = whole;
    shownAlone.reaches.clear();

    for (const double ratio : {1.0, 2.0}) {
        // Shifts are in points, so their effect depends on the ratio: 0.25 is a quarter of a
        // device pixel at ratio 1 and half of one at ratio 2, while 0.5 at ratio 2 is a whole
        // device pixel.
        for (const QPointF shift : {QPointF(0, 0), QPointF(0.25, 0.5), QPointF(0.5, 0)}) {
            // Paints the given layers in order onto one canvas, so a later layer covers an earlier
            // one. One layer gives the picture under test, two give the plain reference.
            const auto draw = [&](const std::vector<const AngleTrackViewModel*>& layers) {
                QImage image(QSize(740, AngleTrackView::rowHeight) * int(ratio), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(DesignKit::AppColor::canvas());
                QPainter painter(&image);
                painter.translate(shift);
                for (const AngleTrackViewModel* layer : layers)
                    AngleTrackView::paintTrack(painter, *layer, {}, QRectF(0, 0, 740, AngleTrackView::rowHeight));
                return image;
            };
            const QImage together = draw({&whole});
            const QImage apart = draw({&reachesAlone, &shownAlone});
            // Counts unequal pixels with no tolerance: leaving stills out must not change even the
            // softened edge of a stretch.
            int differing = 0;
            for (int y = 0; y < together.height(); ++y)
                for (int x = 0; x < together.width(); ++x) differing += together.pixel(x, y) != apart.pixel(x, y);
            EXPECT_EQ(differing, 0) << "ratio " << ratio << " shifted " << shift.x() << ", " << shift.y();
        }
    }
}

// Each still shows only inside its slot and the stretch's rounded shape, as if clipped to them: wide stills that
// overhang their slots, slots across the rounded ends and one wholly inside, at either pixel ratio and off the
// pixel grid.
TEST(AngleTrackView, AStillShowsOnlyInsideItsSlotAndTheStretchsRoundedShape)
{
    auto picture = std::make_shared<QImage>(64, 36, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) picture->setPixel(x, y, qRgb(250 - 3 * x, 40 + 5 * y, 200));
    // The stretch runs from 20.4 to 200.7. The first slot, 14.1 to 23.8, lies across its left end
    // and the one from 198.4 across its right end, while the slot from 208.1 lies wholly outside
    // and must leave no trace.
    const FoundationKit::Rect stretch{20.4, 5, 180.3, 34};
    std::vector<AngleStillViewModel> stills;
    for (double x = 14.1; x < 210; x += 9.7) stills.push_back({{x, 5, 9.7, 34}, {x + 4.85 - 30.2, 5, 60.4, 34}, Picture{picture}});
    AngleTrackViewModel track;
    track.shown.push_back({stretch, stills});

    for (const double ratio : {1.0, 2.0}) {
        for (const QPointF shift : {QPointF(0, 0), QPointF(0.25, 0.5)}) {
            const auto blank = [&] {
                QImage image(QSize(240, AngleTrackView::rowHeight) * int(ratio), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(DesignKit::AppColor::canvas());
                return image;
            };
            // The inner block ends the painter before the image is read or another painter is
            // started.
            QImage drawn = blank();
            {
                QPainter painter(&drawn);
                painter.translate(shift);
                AngleTrackView::paintTrack(painter, track, {}, QRectF(0, 0, 240, AngleTrackView::rowHeight));
            }
            // Each still clipped to its slot and the rounded shape, one by one.
            QImage clipped = blank();
            {
                QPainter painter(&clipped);
                painter.translate(shift);
                // The reference is built the slow, obvious way, with real clips. Its radius of 7,
                // the raised ground and the stills at half opacity have to match what the row
                // paints, or the comparison fails for reasons other than clipping.
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                const QRectF rect(stretch.x(), stretch.y(), stretch.width(), stretch.height());
                DesignKit::fillRounded(painter, rect, 7, DesignKit::AppColor::raised());
                painter.setOpacity(0.5);
                for (const AngleStillViewModel& still : stills) {
                    const QRectF slot(still.slot.x(), still.slot.y(), still.slot.width(), still.slot.height());
                    painter.save();
                    // Setting a clip rectangle replaces the clip that stood before, so it comes
                    // first and the rounded path is intersected with it. The other way round, the
                    // rectangle would discard the rounded shape.
                    painter.setClipRect(slot.intersected(rect));
                    painter.setClipPath(DesignKit::roundedPath(rect, 7), Qt::IntersectClip);
                    painter.drawImage(QRectF(still.drawn.x(), still.drawn.y(), still.drawn.width(), still.drawn.height()),
                                      *picture);
                    painter.restore();
                }
            }
            int far = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb a = drawn.pixel(x, y);
                    const QRgb b = clipped.pixel(x, y);
                    // Takes the largest difference among the three channels. Clipping and other
                    // ways of drawing soften edges slightly differently, so up to 24 levels are
                    // allowed; a still showing outside its slot or beyond a rounded end should
                    // differ by more.
                    const int off = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                              std::abs(qBlue(a) - qBlue(b))});
                    far += off > 24;
                }
            EXPECT_EQ(far, 0) << "ratio " << ratio << " shifted " << shift.x() << ", " << shift.y();
        }
    }
}

TEST(AngleTrackView, GripsTakeThePressBeforeTheBodyAndEmptyPlacesFallThrough)
{
    AnglesViewHarness harness;
    AngleTrackView* row = harness.row("a.mov");
    // The hit has two levels of optional: an empty outer one means that nothing takes the press,
    // and a hit with an empty second value means the body. Otherwise true is the start's grip and
    // false the end's. At 497 the narrow piece, from 494 to 500, is pressed right in its middle,
    // and the start wins.
    const struct {
        const char* name;
        QPointF at;
        std::optional<AngleTrackView::Hit> hit;
    } cases[] = {
        {"leading grip over the body", {138, 20}, AngleTrackView::Hit{viewPiece, true}},
        {"2 points before the piece", {132.5, 20}, AngleTrackView::Hit{viewPiece, true}},
        {"trailing grip", {250, 20}, AngleTrackView::Hit{viewPiece, false}},
        {"body", {190, 20}, AngleTrackView::Hit{viewPiece, std::nullopt}},
        {"a 6-point piece: its start's grip", {497, 20}, AngleTrackView::Hit{viewNarrow, true}},
        {"the reach alone", {320, 20}, std::nullopt},
        {"above the pieces", {190, 1}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(row->hit(c.at), c.hit) << c.name;

    // The first click yields a drag that has not moved, 138 to 138, and then a let go. The second
    // lands on the reach alone and must add nothing, so two actions are expected from two clicks.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(138, 20));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(320, 20));
    viewsSettle();
    EXPECT_EQ(harness.dragSent(), (std::vector<Angles::Action>{viewsDrag(Drag::PieceEndDragged{viewPiece, true, 138, 138}),
                                                               viewsDrag(Drag::PieceEndLetGo{})}));
}

TEST(AngleTrackView, TheHintTakesNoPress)
{
    AnglesViewHarness harness;
    AngleTrackView* row = harness.row("b.mov");
    // Stops here if the row has no hint, since an empty row would pass the checks below without
    // proving anything about one.
    ASSERT_TRUE(row->track()->hint);
    EXPECT_EQ(row->hit(QPointF(100, 20)), std::nullopt);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 20));
    viewsSettle();
    EXPECT_TRUE(harness.dragSent().empty());
    viewsSnapshot(row, "angle-row-hint");
}

TEST(AngleTrackView, ABodyPressSendsItsPlaceAndEveryMoveThenOneLetGo)
{
    AnglesViewHarness harness;
    AngleTrackView* row = harness.row("a.mov");
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(190, 20));
    viewsSettle();
    // A press already counts as a drag whose start and current place are equal, so even a plain
    // click sends two actions.
    EXPECT_EQ(harness.dragSent(), (std::vector<Angles::Action>{viewsDrag(Drag::PieceBodyDragged{viewPiece, 190, 190}),
                                                               viewsDrag(Drag::PieceBodyLetGo{})}));
    // Cleared so that the second gesture can be compared from its first action on.
    harness.sent.clear();
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(190, 20));
    QTest::mouseMove(row, QPoint(200, 20));
    QTest::mouseMove(row, QPoint(230, 22));
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(230, 22));
    viewsSettle();
    // The first number stays at the press, 190, and the second is the pointer's current x, so each
    // move gives the whole distance so far and not a step. The pointer's drop from 20 to 22 leaves
    // no trace, as y is not sent.
    EXPECT_EQ(harness.dragSent(), (std::vector<Angles::Action>{viewsDrag(Drag::PieceBodyDragged{viewPiece, 190, 190}),
                                                               viewsDrag(Drag::PieceBodyDragged{viewPiece, 190, 200}),
                                                               viewsDrag(Drag::PieceBodyDragged{viewPiece, 190, 230}),
                                                               viewsDrag(Drag::PieceBodyLetGo{})}));
}

TEST(AngleTrackView, ThePieceMenuCutsOnlyWhereThePlayheadCan)
{
    // Runs once without and once with the piece marked as cuttable, each time on a fresh harness,
    // so the noted actions and the open menu do not carry over.
    for (const bool cuttable : {false, true}) {
        AnglesViewHarness harness;
        AngleTrackView* row = harness.row("a.mov");
        if (cuttable) row->setCuttable({viewPiece});
        QTest::mouseClick(row, Qt::RightButton, {}, QPoint(190, 20));
        viewsSettle();
        // Read after the click has returned, so the menu has to open without blocking; a menu run
        // in its own loop would hold the test up at the click.
        QMenu* menu = row->menu();
        ASSERT_NE(menu, nullptr);
        const auto actions = menu->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text(), "Cut at the playhead");
        EXPECT_EQ(actions[1]->text(), "Show the recording here instead");
        EXPECT_EQ(actions[0]->isEnabled(), cuttable);
        EXPECT_TRUE(actions[1]->isEnabled());
        // The actions are triggered from the bottom up, which is the order expected below. The cut
        // is left alone when disabled, since Qt ignores a trigger on a disabled action. The exact
        // comparison also shows that a right press starts no drag.
        actions[1]->trigger();
        if (cuttable) actions[0]->trigger();
        std::vector<Angles::Action> sent{viewsDrag(Drag::ShowRecordingHereTapped{viewPiece})};
        if (cuttable) sent.push_back(viewsDrag(Drag::CutHereTapped{viewPiece}));
        EXPECT_EQ(harness.dragSent(), sent);
        menu->close();
        viewsSettle();
    }
}

// A row whose angle has just been taken away draws nothing and takes nothing.
TEST(AngleTrackView, ARowWithoutItsTrackShowsNothing)
{
    AnglesViewHarness harness;
    AngleTrackView* row = harness.row("gone.mov");
    EXPECT_FALSE(row->track());
    const QImage image = viewsRender(row);
    EXPECT_EQ(viewsGrey(image.pixel(190, 20)), viewsGrey(DesignKit::AppColor::canvas().rgb()));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(190, 20));
    viewsSettle();
    // Looks at everything noted and not just the drags, so an action of any other kind would fail
    // it too.
    EXPECT_TRUE(harness.sent.empty());
}

// Puts a name cell in the window in place of a row, so use either this or the row, once per
// harness. The name is the first in the laid-out state, a.mov, and the lookup throws if there is
// none.
struct AngleNameHarness : AnglesViewHarness {
    AngleNameView* cell(std::optional<EyeViewModel> eye)
    {
        window.resize(260, AngleTrackView::rowHeight);
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(0, 0, 0, 0);
        auto* view = new AngleNameView(*noted, store->state().names.at(0), std::move(eye));
        stack->addWidget(view);
        window.show();
        viewsSettle();
        return view;
    }
};

TEST(AngleNameView, TwoButtonsWithoutAnEyeThreeWithOne)
{
    {
        AngleNameHarness harness;
        AngleNameView* cell = harness.cell(std::nullopt);
        EXPECT_TRUE(cell->keyButton()->isHidden());
        const QRect settings = cell->settingsButton()->geometry();
        const QRect visibility = cell->visibilityButton()->geometry();
        // QRect's right edge is the last pixel inside, so 1 is added to get the true gap. Without
        // an eye the hidden key square takes up no room: the two buttons keep the same gap of 3
        // that each neighbour has when there are three.
        EXPECT_EQ(visibility.left() - (settings.right() + 1), 3);
    }
    AngleNameHarness harness;
    AngleNameView* cell = harness.cell(EyeViewModel{false, "video", "Show it"});
    ASSERT_FALSE(cell->keyButton()->isHidden());
    const QRect settings = cell->settingsButton()->geometry();
    const QRect key = cell->keyButton()->geometry();
    const QRect visibility = cell->visibilityButton()->geometry();
    EXPECT_EQ(key.left() - (settings.right() + 1), 3);
    EXPECT_EQ(visibility.left() - (key.right() + 1), 3);
    EXPECT_EQ(key.size(), QSize(17, 17));

    QTest::mouseClick(cell->settingsButton(), Qt::LeftButton, {}, QPoint(11, 11));
    QTest::mouseClick(cell->keyButton(), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(cell->visibilityButton(), Qt::LeftButton, {}, QPoint(11, 11));
    viewsSettle();
    const std::vector<Angles::Action> sent{Angles::View{Angles::SettingsTapped{"a.mov"}},
                                           Angles::View{Angles::EyeTapped{"a.mov", false}},
                                           Angles::View{Angles::ToggleHiddenTapped{"a.mov"}}};
    // Guards the range below, which takes the first three actions. They must follow the order of
    // the clicks; anything sent after them is not checked.
    ASSERT_GE(harness.sent.size(), 3u);
    EXPECT_EQ(std::vector<Angles::Action>(harness.sent.begin(), harness.sent.begin() + 3), sent);
}

TEST(AngleNameView, TheKeySquareIsLitWhileItsAngleShows)
{
    AngleNameHarness harness;
    AngleNameView* cell = harness.cell(EyeViewModel{false, "video", "Show it"});
    // Samples near the left edge, half way down the 17-point square, to read its fill rather than
    // the symbol in the middle. It grabs afresh on each call, so it can be compared before and
    // after the change.
    const auto corner = [&] { return viewsGrey(cell->keyButton()->grab().toImage().pixel(3, 8)); };
    EXPECT_NEAR(corner(), viewsGrey(DesignKit::AppColor::raised().rgb()), 1);
    cell->showName(cell->name(), EyeViewModel{true, "video", "Shows here"});
    viewsSettle();
    EXPECT_NEAR(corner(), viewsGrey(DesignKit::AppColor::ink().rgb()), 1);
    // The wrapper makes Qt treat the tooltip as rich text, which it breaks into lines when long.
    EXPECT_EQ(cell->keyButton()->toolTip(), "<qt>Shows here</qt>");
    QTest::mouseClick(cell->keyButton(), Qt::LeftButton, {}, QPoint(8, 8));
    viewsSettle();
    // The tap reports the state the eye was showing, here lit, and not the one wanted next; the
    // unlit eye in the test above sends false.
    EXPECT_EQ(harness.sent.back(), Angles::Action(Angles::View{Angles::EyeTapped{"a.mov", true}}));
    viewsSnapshot(cell, "angle-name-lit");
}

TEST(AngleNameView, ThePopoverFollowsTheModelAndAnOutsideClickDismissesOnce)
{
    AngleNameHarness harness;
    AngleNameView* cell = harness.cell(EyeViewModel{false, "video", "Show it"});
    harness.store->send(Angles::View{Angles::SettingsTapped{"a.mov"}});
    // Nothing in this harness passes new state down to the cell, so the test hands over the
    // changed name after each action sent to the store.
    cell->showName(harness.store->state().names.at(0), cell->eye());
    viewsSettle();
    auto* popover = cell->popover().popover();
    ASSERT_TRUE(popover && popover->isVisible());
    ASSERT_NE(cell->options(), nullptr);
    EXPECT_EQ(cell->options()->options().file, "a.mov");
    EXPECT_EQ(cell->options()->width(), 324);

    // A click elsewhere closes it and tells the state once.
    harness.sent.clear();
    QWidget elsewhere;
    // Placed 80 points below the popover's bottom edge, so that the click falls outside it.
    elsewhere.setGeometry(popover->geometry().translated(0, popover->height() + 80));
    elsewhere.show();
    viewsSettle();
    QTest::mouseClick(&elsewhere, Qt::LeftButton, {}, QPoint(5, 5));
    viewsSettle();
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(harness.sent, std::vector<Angles::Action>{Angles::View{Angles::OptionsDismissed{}}});
    EXPECT_FALSE(harness.store->state().optionsShown);
    // Handing over the closed state after the click has closed the popover must neither reopen it
    // nor report a second dismissal, hence the count of one.
    cell->showName(harness.store->state().names.at(0), cell->eye());
    viewsSettle();
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(harness.sent.size(), 1u);

    // Opened by the model, closed by the model: nothing sent.
    harness.store->send(Angles::View{Angles::SettingsTapped{"a.mov"}});
    cell->showName(harness.store->state().names.at(0), cell->eye());
    viewsSettle();
    EXPECT_TRUE(popover->isVisible());
    viewsSnapshot(popover, "angle-options");
    harness.sent.clear();
    // The same settings action that opened the options closes them when they are already shown for
    // that angle.
    harness.store->send(Angles::View{Angles::SettingsTapped{"a.mov"}});
    cell->showName(harness.store->state().names.at(0), cell->eye());
    viewsSettle();
    EXPECT_FALSE(popover->isVisible());
    EXPECT_TRUE(harness.sent.empty());
}

TEST(AngleOptionsView, ChipsButtonsAndLongTexts)
{
    AnglesViewHarness harness;
    // The work given here names a job in progress, which is what turns the line-up button into a
    // disabled "Listening…" while taking the angle away stays possible. The mapper's result is
    // dereferenced unchecked, so the file has to be one in the part.
    AngleOptionsViewModel options = *AngleOptionsViewModelMapper().map({viewPart(), "a.mov", AngleWorkViewModel{"x", false, 0}});
    options.name = std::string(200, 'n') + "END";
    // Leading spaces and a run of 40 letters without a break are awkward input for wrapping; the
    // note must still come out on more than one line at its own width.
    options.note = std::string(30, ' ') + "a note that goes on and on " + std::string(40, 'w') + " and on and on and on";
    AngleOptionsView sheet(*harness.noted, options);
    sheet.show();
    viewsSettle();
    EXPECT_EQ(sheet.width(), 324);
    EXPECT_TRUE(sheet.nameText().contains(QChar(0x2026)));
    // With an ellipsis present, the surviving END shows that the name is shortened before its end
    // and not at it.
    EXPECT_TRUE(sheet.nameText().endsWith("END"));
    EXPECT_GT(sheet.note()->lineCountFor(sheet.note()->width()), 1);
    EXPECT_EQ(sheet.lineUpButton()->text(), "Listening…");
    EXPECT_FALSE(sheet.lineUpButton()->isEnabled());
    EXPECT_TRUE(sheet.takeAwayButton()->isEnabled());
    // Stops before the indexing below if a button is missing. The label compared next begins with
    // a true minus sign, not a hyphen.
    ASSERT_EQ(sheet.slides().size(), 6u);
    EXPECT_EQ(sheet.slides()[2]->text(), "−1 f");
    QTest::mouseClick(sheet.slides()[2], Qt::LeftButton, {}, sheet.slides()[2]->rect().center());
    QTest::mouseClick(sheet.takeAwayButton(), Qt::LeftButton, {}, sheet.takeAwayButton()->rect().center());
    viewsSettle();
    // A slide belongs to the drag reducer and taking away to the angles view, so the two arrive
    // wrapped differently.
    EXPECT_EQ(harness.sent, (std::vector<Angles::Action>{viewsDrag(Drag::SlideTapped{"a.mov", AngleSlide::frameBack}),
                                                         Angles::View{Angles::TakeAwayTapped{"a.mov"}}}));
    viewsSnapshot(&sheet, "angle-options-long");
}

TEST(AngleBandView, DashedAndFaintUntilAimedThenSolid)
{
    QWidget window;
    window.resize(628, 32);
    auto* band = new AngleBandView(false, &window);
    band->setGeometry(0, 0, 628, 32);
    window.show();
    viewsSettle();
    // Counts the bright pixels among 100 along the band's top line. A dashed line has to fall
    // between 20 and 80, and a solid one must light all 100.
    const auto topEdge = [&] {
        const QImage image = viewsRender(band);
        int lit = 0;
        for (int x = 100; x < 200; ++x) lit += viewsGrey(image.pixel(x, 4)) > 40 ? 1 : 0;
        return lit;
    };
    const int dashed = topEdge();
    EXPECT_GT(dashed, 20);
    EXPECT_LT(dashed, 80);
    viewsSnapshot(band, "angle-band");
    band->setAimed(true);
    EXPECT_EQ(band->easing().duration(), 120);
    // The change is animated over 120 ms; waiting 250 ms lets it finish, as a reading taken
    // earlier could catch the band half way.
    QTest::qWait(250);
    EXPECT_EQ(band->aim(), 1);
    EXPECT_EQ(topEdge(), 100);
    viewsSnapshot(band, "angle-band-aimed");
    // Qt then passes presses through to whatever lies beneath the band.
    EXPECT_TRUE(band->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(AddAngleNoteView, OneLineCutAtItsEnd)
{
    // The text shown depends on the width: at 160 points it is cut and ends in an ellipsis, and at
    // 900 it is whole again, so the full note must be kept and not overwritten by its shortened
    // form.
    AddAngleNoteView note(QStringLiteral("Lining a very long angle name indeed.mov up with the recording by its sound…"));
    note.resize(160, 20);
    EXPECT_TRUE(note.shownText().endsWith(QChar(0x2026)));
    EXPECT_LT(note.shownText().size(), note.note().size());
    note.resize(900, 20);
    EXPECT_EQ(note.shownText(), note.note());
    EXPECT_TRUE(note.testAttribute(Qt::WA_TransparentForMouseEvents));
}

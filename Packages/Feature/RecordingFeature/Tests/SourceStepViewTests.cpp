/*
 * Tests the widgets of the source step and the start bar by their geometry, their pixels and the
 * actions they send. Tests of a single card build it from a hand-made model and paint it without
 * showing it. The others put a ScreenHarness under the widget, show it, and drive it by clicks,
 * keys or actions sent to the store, letting Qt process events before they look at the result. The
 * harness is declared before the widget, so the widget is destroyed while its store still exists.
 */
#include "ScreenHarness.h"

#include <TestSupport.h>

#include <RecordingFeature/UI/Common/AdaptiveGridLayout.h>
#include <RecordingFeature/UI/Common/FittedText.h>
#include <RecordingFeature/UI/NewRecording/StartBarView.h>
#include <RecordingFeature/UI/NewRecording/StepNumber.h>
#include <RecordingFeature/UI/Sources/KindTileView.h>
#include <RecordingFeature/UI/Sources/SourceCardView.h>
#include <RecordingFeature/UI/Sources/SourcesStepView.h>
#include <RecordingFeature/UI/Sources/StandaloneCameraPreviewCard.h>

#include <CaptureKit/CameraPreviewSurface.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/WrappedText.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace RecordingFeature;
using namespace RecordingTests;
using FoundationKit::Rect;
using Screen = NewRecordingReducer;
using Sources = SourcesReducer;
using Choices = ChoicesReducer;

namespace {

// The harness notes actions of the whole screen, so an expected action needs the same two
// wrappings: first as an action of the sources part, then as the screen's alternative for that
// part. Naming the type in place leaves no doubt about which alternative is built.
Screen::Action sourcesView(Sources::View action)
{
    return Screen::Action(std::in_place_type<Sources::Action>, Sources::Action(std::move(action)));
}

Screen::Action choicesView(Choices::View action)
{
    return Screen::Action(std::in_place_type<Choices::Action>, Choices::Action(std::move(action)));
}

// Only the camera's standing varies. The other inputs stay fixed, so a difference between two
// cases comes from the camera.
PermissionsViewModel cameraStanding(DeviceStanding camera)
{
    return PermissionsViewModelMapper(true).map({true, true, DeviceStanding::allowed, camera});
}

// Compares channel by channel and leaves alpha out. With the default tolerance a red of 30 matches
// 33 but not 34, which leaves room for rounding when a picture is scaled or blended.
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// A picture of one colour, so a sampled pixel says whether it lies on it, dimmed or not.
std::shared_ptr<const QImage> plain(int width, int height, QColor color)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return std::make_shared<const QImage>(std::move(picture));
}

// The id, target and detail stay the same and the card is never chosen, so only title, picture and
// area can change what is drawn.
SourceCardViewModel card(std::string title, std::shared_ptr<const QImage> picture = nullptr,
                         std::optional<Rect> area = std::nullopt)
{
    return {"display 1", SourceCardTarget::choose(SourceID::display(1)), std::move(title), "1920 × 1080", "display",
            std::move(picture), false, area};
}

QImage pictureOf(QWidget& widget)
{
    // grab() paints a widget even if it was never shown, which is why the card tests only resize
    // theirs. The tests use widget coordinates as pixel coordinates, and that holds at a device
    // pixel ratio of 1.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(SourceStepLayout, TheGridsFitColumnsAtTheirMinimumWidthAndCardsNeverPass300)
{
    // Tiles have no maximum and so stretch to fill the row, while the cards below stop at theirs.
    AdaptiveGridLayout tiles(SourcesStepView::tileMinimumWidth, std::numeric_limits<double>::infinity(),
                             SourcesStepView::gridSpacing);
    AdaptiveGridLayout cards(SourcesStepView::cardMinimumWidth, SourcesStepView::cardMaximumWidth,
                             SourcesStepView::gridSpacing);
    struct Case {
        double width;
        int tiles, cards;
    };
    // At 200 there is still one column of each. At 1400 seven tiles fit but only six cards, since
    // a card needs more width at the same spacing.
    for (const Case c : {Case{200, 1, 1}, Case{420, 2, 1}, Case{640, 3, 2}, Case{1400, 7, 6}}) {
        EXPECT_EQ(tiles.columnsFor(c.width).count, c.tiles) << c.width;
        EXPECT_EQ(cards.columnsFor(c.width).count, c.cards) << c.width;
        EXPECT_LE(cards.columnsFor(c.width).width, 300) << c.width;
    }
    // One card column could take all 420 but stops at the maximum, leaving the rest of the row
    // empty.
    EXPECT_EQ(cards.columnsFor(420).width, 300);
    // Three columns have two gaps of 12 between them, so they share 640 − 24 = 616, about 205.3
    // each.
    EXPECT_DOUBLE_EQ(tiles.columnsFor(640).width, (640 - 24) / 3.0);

    // Laid out in a wide window: cards 300 at most, 12 apart, starting at the leading edge.
    auto listing = sampleListing();
    // The sample has displays 1 and 2, so this makes eight cards: a full row of six at this width
    // and two more in a second row.
    for (std::uint32_t n = 3; n <= 8; ++n)
        listing.displays.push_back({SourceCard::Subject::display(n), Rect(0, 0, 1920, 1080), nullptr});
    ScreenHarness harness(stateFor(SourceKind::display, listing, SourceID::display(1), std::nullopt));
    SourcesStepView step(harness.view());
    showAt(step, 1400, 900);
    ASSERT_EQ(step.cards().size(), 8u);
    for (auto* view : step.cards()) EXPECT_LE(view->width(), 300);
    EXPECT_EQ(step.cards()[0]->x(), 0);
    // QRect::right() is x + width − 1, hence the extra 1. For a card 200 wide at x 0 it is 199,
    // and a neighbour at 212 gives 212 − 199 − 1 = 12.
    EXPECT_EQ(step.cards()[1]->x() - step.cards()[0]->geometry().right() - 1, 12);
    // Index 6 is the seventh card, the first that no longer fits beside the six above.
    EXPECT_EQ(step.cards()[6]->y(), step.cards()[0]->y() + step.cards()[0]->height() + 12);
    EXPECT_EQ(step.tiles()[3]->y(), step.tiles()[0]->y());
}

TEST(SourceCardPicture, WithoutAPictureTheSymbolShowsAndWithOneItNeverDoes)
{
    SourceCardView bare(card("Display 1"));
    // No layout sizes a card here, so the test asks for the height that belongs to the width and
    // sets both itself.
    bare.resize(300, bare.heightForWidth(300));
    // toAlignedRect() rounds outwards to whole pixels. The loops stay 2 pixels inside it, so the
    // border of the area is not counted as part of the symbol.
    const QRect area = bare.pictureArea().toAlignedRect();
    const QImage withSymbol = pictureOf(bare);
    // Counts the pixels that differ clearly from the canvas. The shape of the symbol does not
    // matter, only that something is drawn; the tolerance of 8 passes over faint differences.
    int marked = 0;
    for (int y = area.top() + 2; y < area.bottom() - 2; ++y)
        for (int x = area.left() + 2; x < area.right() - 2; ++x)
            if (!near(withSymbol.pixelColor(x, y), DesignKit::AppColor::canvas(), 8)) ++marked;
    EXPECT_GT(marked, 20);
    // The symbol sits in the middle of the area.
    EXPECT_TRUE(near(withSymbol.pixelColor(area.left() + 5, area.top() + 5), DesignKit::AppColor::canvas()));

    const QColor green(20, 200, 60);
    // 560 × 256 is exactly twice the 280 × 128 picture area, so the picture fills it with no
    // canvas left over, and any other colour inside would be the symbol showing through.
    SourceCardView pictured(card("Display 1", plain(560, 256, green)));
    pictured.resize(300, pictured.heightForWidth(300));
    const QImage withPicture = pictureOf(pictured);
    const QRect fitted = pictured.fittedPicture().toAlignedRect().adjusted(2, 2, -2, -2);
    // Every fourth pixel in both directions is enough to find a symbol. ASSERT ends the test at
    // the first wrong pixel instead of reporting hundreds.
    for (int y = fitted.top(); y < fitted.bottom(); y += 4)
        for (int x = fitted.left(); x < fitted.right(); x += 4)
            ASSERT_TRUE(near(withPicture.pixelColor(x, y), green)) << x << "," << y;
}

TEST(SourceCardPicture, AWidePictureIsLetterboxedAndTheAreaMarkCoversThePictureOnly)
{
    const QColor blue(30, 90, 220);
    // 4:1 into a 280 × 128 area: 280 × 70, canvas above and below.
    SourceCardView wide(card("Display 1", plain(800, 200, blue), Rect(0.25, 0.25, 0.5, 0.5)));
    wide.resize(300, wide.heightForWidth(300));
    const QRectF area = wide.pictureArea();
    const QRectF fitted = wide.fittedPicture();
    // The width decides the scale: 280 / 800 = 0.35, so the height is 200 × 0.35 = 70. Centred in
    // 128, that leaves 29 of canvas above and 29 below.
    EXPECT_DOUBLE_EQ(fitted.width(), area.width());
    EXPECT_DOUBLE_EQ(fitted.height(), area.width() / 4);
    EXPECT_DOUBLE_EQ(fitted.center().y(), area.center().y());

    const QImage image = pictureOf(wide);
    // Takes fractions of the drawn picture, the same measure the area uses, so (0.5, 0.5) is its
    // middle and values between 0.25 and 0.75 lie inside the mark.
    const auto at = [&](double fx, double fy) {
        return image.pixelColor(int(fitted.x() + fx * fitted.width()), int(fitted.y() + fy * fitted.height()));
    };
    // Black at 0.55 over a colour leaves 0.45 of it, so the blue channel falls from 220 to 99.
    const QColor dimmed(int(std::lround(blue.red() * 0.45)), int(std::lround(blue.green() * 0.45)),
                        int(std::lround(blue.blue() * 0.45)));
    // The middle quarter clear, the rest dimmed to 0.55 black.
    EXPECT_TRUE(near(at(0.5, 0.5), blue)) << at(0.5, 0.5).name().toStdString();
    EXPECT_TRUE(near(at(0.4, 0.6), blue));
    // One point on each of the four sides and two at opposite corners, because a dimming built
    // from separate strips could miss any of them.
    for (auto [fx, fy] : {std::pair{0.1, 0.5}, {0.9, 0.5}, {0.5, 0.1}, {0.5, 0.9}, {0.1, 0.1}, {0.9, 0.9}})
        EXPECT_TRUE(near(at(fx, fy), dimmed, 4)) << fx << "," << fy << " " << at(fx, fy).name().toStdString();
    // Above and below the picture the canvas shows, not dimmed.
    const int x = int(area.center().x());
    // The strip of canvas is 29 high, so 10 pixels in from the area's edge is well clear of the
    // picture. Dimming the whole picture area instead of the picture would darken this point.
    EXPECT_TRUE(near(image.pixelColor(x, int(area.top() + 10)), DesignKit::AppColor::canvas()));
    EXPECT_TRUE(near(image.pixelColor(x, int(area.bottom() - 10)), DesignKit::AppColor::canvas()));
    // The ring: light dots along the area's top edge.
    const int edge = int(std::lround(fitted.y() + 0.25 * fitted.height()));
    int light = 0;
    for (int px = int(fitted.x() + 0.25 * fitted.width()) + 2; px < int(fitted.x() + 0.75 * fitted.width()) - 2; ++px) {
        int brightest = 0;
        // The line can fall between two pixel rows, so the brightest of three neighbouring rows
        // stands for each column.
        for (int py = edge - 1; py <= edge + 1; ++py) brightest = std::max(brightest, image.pixelColor(px, py).lightness());
        // The picture's own lightness is (220 + 30) / 2 = 125 and its dimmed part is far darker,
        // so neither passes 130 and only the ring is counted.
        if (brightest > 130) ++light;
    }
    // The ring is broken into dots, so only some of the columns along the edge are light.
    EXPECT_GT(light, 10);

    // Without an area: the plain picture.
    SourceCardView plainCard(card("Display 1", plain(800, 200, blue)));
    plainCard.resize(300, plainCard.heightForWidth(300));
    const QImage unmarked = pictureOf(plainCard);
    // This point was dimmed on the marked card. The rectangle of that card can be used again
    // because width, title and picture size are the same.
    EXPECT_TRUE(near(unmarked.pixelColor(int(fitted.x() + 0.1 * fitted.width()), int(fitted.center().y())), blue));
}

TEST(SourceCardTitle, ALongTitleLosesItsMiddleAndMarkupIsShownAsWritten)
{
    SourceCardView long_(card("Text Editor — A very long document name that keeps going well past the card.txt"));
    long_.resize(240, long_.heightForWidth(240));
    // Both ends have to survive with an ellipsis (U+2026) between them; the end of the name is
    // often what tells two documents apart.
    const QString shown = long_.shownTitle();
    EXPECT_TRUE(shown.startsWith("Text")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("card.txt")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));

    SourceCardView bold(card("<b>bold</b>"));
    bold.resize(240, bold.heightForWidth(240));
    // The tags have to come back as characters. If the title were read as rich text, a window
    // could change how its own card looks.
    EXPECT_EQ(bold.shownTitle(), "<b>bold</b>");
    EXPECT_TRUE(bold.accessibleName().startsWith("<b>bold</b>"));

    auto listing = sampleListing();
    // Gives the window a title but no application name, so the headline consists of the title
    // alone. The listing is changed before stateFor, which maps it once.
    listing.windows = {{SourceCard::Subject::window(40, std::nullopt, "<b>bold</b>"), Rect(0, 0, 800, 600), nullptr}};
    ScreenHarness harness(stateFor(SourceKind::window, listing, SourceID::window(40), std::nullopt));
    StartBarView bar(harness.view());
    showAt(bar, 1000, 120);
    EXPECT_EQ(bar.headline()->shown().text, "Ready to record: <b>bold</b>");
}

TEST(SourceStep, TheFailureLineNeverShowsWithTheCameraKind)
{
    auto listing = sampleListing();
    // Has to be set before stateFor maps the listing, because the view reads the mapped copy.
    listing.failure = "the display server did not answer";
    ScreenHarness harness(stateFor(SourceKind::display, listing, SourceID::display(1), std::nullopt));
    SourcesStepView step(harness.view());
    showAt(step, 900, 900);
    EXPECT_TRUE(step.failureLine()->isVisible());
    EXPECT_EQ(step.failureLine()->text(),
              "The list of screens and windows could not be read: the display server did not answer");
    // The message comes from outside the view, so it must not be read as markup.
    EXPECT_EQ(step.failureLine()->textFormat(), Qt::PlainText);
    // The kind is changed through the store, not in a new state, so this also checks that a view
    // already on screen follows the change once events have run.
    harness.store->send(sourcesView(Sources::KindChosen{SourceKind::camera}));
    QApplication::processEvents();
    EXPECT_FALSE(step.failureLine()->isVisible());
    ASSERT_NE(step.cameraCard(), nullptr);
    harness.store->send(sourcesView(Sources::KindChosen{SourceKind::window}));
    QApplication::processEvents();
    EXPECT_TRUE(step.failureLine()->isVisible());
    // The camera card exists only under the camera kind, so code that asks for it has to expect
    // null under the others.
    EXPECT_EQ(step.cameraCard(), nullptr);
}

// Access is decided before presence: a camera never asked for shows the request even when none is
// connected. Unknown permissions do not block the preview, and with access allowed but no camera
// there is nothing to show. The environment variable stays set for later tests in the same
// process.
TEST(SourceStep, TheCameraCardAsksAllowsOrPreviews)
{
    // The preview's camera is the synthetic one.
    qputenv("VANTREL_SYNTHETIC_CAMERA", "1");
    struct Case {
        const char* name;
        std::optional<PermissionsViewModel> permissions;
        bool connected;
        StandaloneCameraPreviewCard::Shows shows;
        QString text;
        QString button;
    };
    const QString ask = "Allow camera access to preview and record from your built-in or external webcam.";
    const QString refused = "The camera is switched off for Vantrel in Settings, so it will not be recorded.";
    const std::vector<Case> cases = {
        {"never asked", cameraStanding(DeviceStanding::unasked), true, StandaloneCameraPreviewCard::Shows::access, ask,
         "Allow camera"},
        {"never asked, no camera", cameraStanding(DeviceStanding::unasked), false,
         StandaloneCameraPreviewCard::Shows::access, ask, "Allow camera"},
        {"refused", cameraStanding(DeviceStanding::refused), true, StandaloneCameraPreviewCard::Shows::access, refused,
         "Open Settings"},
        {"permissions unknown", std::nullopt, true, StandaloneCameraPreviewCard::Shows::preview, {}, {}},
        {"allowed, no camera", cameraStanding(DeviceStanding::allowed), false,
         StandaloneCameraPreviewCard::Shows::nothing, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto listing = sampleListing();
        // Removed before stateFor, which copies the mapped cameras into both the sources and the
        // choices.
        if (!c.connected) listing.cameras.clear();
        ScreenHarness harness(stateFor(SourceKind::camera, listing,
                                       c.connected ? std::optional(SourceID::camera("synthetic-camera")) : std::nullopt,
                                       c.permissions));
        SourcesStepView step(harness.view());
        showAt(step, 900, 800);
        auto* cameraCard = step.cameraCard();
        ASSERT_NE(cameraCard, nullptr);
        EXPECT_EQ(cameraCard->shows(), c.shows);
        // Having nothing to show hides the card but does not remove it, so the pointer above is
        // valid in that case too.
        EXPECT_EQ(cameraCard->isVisible(), c.shows != StandaloneCameraPreviewCard::Shows::nothing);
        if (c.shows == StandaloneCameraPreviewCard::Shows::access) {
            EXPECT_EQ(cameraCard->accessText()->text(), c.text);
            // The label decides which of two separate buttons is expected: one asks for access,
            // the other leads to the settings after a refusal.
            auto* button = c.button == "Allow camera" ? cameraCard->allowButton() : cameraCard->settingsButton();
            EXPECT_TRUE(button->isVisible());
            EXPECT_EQ(button->text(), c.button);
            // Drops what showing the step may have sent, so the first action taken after the click
            // is the click's own.
            harness.take();
            QTest::mouseClick(button, Qt::LeftButton);
            const auto sent = harness.take();
            ASSERT_FALSE(sent.empty());
            // Only the first action is compared, since handling it may add others behind it.
            EXPECT_EQ(sent.front(), c.button == "Allow camera"
                                        ? choicesView(Choices::AllowTapped{PermissionKind::camera})
                                        : choicesView(Choices::OpenSettingsTapped{PermissionKind::camera}));
        }
        if (c.shows == StandaloneCameraPreviewCard::Shows::preview) {
            EXPECT_TRUE(cameraCard->preview()->isVisible());
            // The height is fixed while the width only has an upper limit, so a narrow step can
            // make the preview narrower. It starts at the leading edge instead of being centred.
            EXPECT_EQ(cameraCard->preview()->height(), 236);
            EXPECT_LE(cameraCard->preview()->width(), 420);
            EXPECT_EQ(cameraCard->preview()->x(), 0);
            EXPECT_EQ(cameraCard->surface()->currentDeviceID(), "synthetic-camera");
        }
    }
}

TEST(SourceStep, EachTileCardAndButtonSendsItsOneAction)
{
    auto listing = sampleListing();
    ScreenHarness harness(stateFor(SourceKind::display, listing, SourceID::display(1), std::nullopt));
    SourcesStepView step(harness.view());
    showAt(step, 1000, 900);
    // Clears the actions noted while the step was being shown, so the first click is not compared
    // with one of them.
    harness.take();

    const auto clickFirst = [&](QAbstractButton* button) {
        // Clicks near the top left corner, where a tile or a card is hit whatever its width.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
        const auto sent = harness.take();
        // An empty result makes the comparison fail in the normal way, whereas front() on an empty
        // vector would be undefined.
        return sent.empty() ? std::optional<Screen::Action>() : std::optional(sent.front());
    };
    EXPECT_EQ(clickFirst(step.refreshButton()), sourcesView(Sources::RefreshTapped{}));
    ASSERT_EQ(step.tiles().size(), 4u);
    // The chosen tile sends too; the reducer ignores it.
    EXPECT_EQ(clickFirst(step.tiles()[0]), sourcesView(Sources::KindChosen{SourceKind::display}));
    // The clicks build on each other: index 1 is display 2 only while the display kind is open.
    // The cards are fetched again for each click, because a change of kind replaces them.
    EXPECT_EQ(clickFirst(step.cards()[1]), sourcesView(Sources::SourceChosen{SourceID::display(2)}));
    EXPECT_EQ(clickFirst(step.tiles()[1]), sourcesView(Sources::KindChosen{SourceKind::window}));
    // Index 2 is the sample's third window, number 42, the one without a picture; it can be chosen
    // like the others.
    EXPECT_EQ(clickFirst(step.cards()[2]), sourcesView(Sources::SourceChosen{SourceID::window(42)}));
    EXPECT_EQ(clickFirst(step.tiles()[2]), sourcesView(Sources::KindChosen{SourceKind::region}));
    // The area kind has a card for each of the two displays. Clicking one asks for an area on that
    // display and does not choose the display itself.
    ASSERT_EQ(step.cards().size(), 2u);
    EXPECT_EQ(clickFirst(step.cards()[1]), sourcesView(Sources::RegionAsked{2}));
    harness.fakes.picks.open(std::nullopt);
    EXPECT_EQ(clickFirst(step.tiles()[3]), sourcesView(Sources::KindChosen{SourceKind::camera}));
    ASSERT_EQ(step.cards().size(), 1u);
    EXPECT_EQ(clickFirst(step.cards()[0]), sourcesView(Sources::SourceChosen{SourceID::camera("synthetic-camera")}));
    // After four changes of kind the last tile is checked and the first no longer is, so the marks
    // follow the state and do not pile up.
    EXPECT_TRUE(step.tiles()[3]->isChecked());
    EXPECT_FALSE(step.tiles()[0]->isChecked());
}

TEST(StartBar, StartsByClickOrCtrlROnlyWhileItCan)
{
    ScreenHarness harness(stateFor(SourceKind::window, sampleListing(), std::nullopt, std::nullopt));
    StartBarView bar(harness.view());
    showAt(bar, 1000, 120);
    // Qt delivers a shortcut only to the active window, so without this wait the key presses below
    // could be lost and the first half would pass for the wrong reason.
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    EXPECT_EQ(bar.startButton()->toolTip(), "Start recording (Ctrl+R)");
    EXPECT_FALSE(bar.startButton()->isEnabled());
    harness.take();
    QTest::keyClick(&bar, Qt::Key_R, Qt::ControlModifier);
    QTest::mouseClick(bar.startButton(), Qt::LeftButton);
    // That nothing happens cannot be waited for, so a late action gets 150 ms to turn up before
    // the list is checked.
    QTest::qWait(150);
    EXPECT_TRUE(harness.take().empty());

    // With a listed source chosen the headline no longer asks for one, and the button becomes
    // available.
    harness.store->send(sourcesView(Sources::SourceChosen{SourceID::window(40)}));
    QApplication::processEvents();
    EXPECT_TRUE(bar.startButton()->isEnabled());
    harness.take();
    QTest::keyClick(&bar, Qt::Key_R, Qt::ControlModifier);
    // Looks at the shared vector directly. Polling with take() would empty it and lose the action
    // being waited for.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !harness.applied->empty(); }));
    auto sent = harness.take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), Screen::Action(Screen::View{Screen::StartTapped{}}));
    // One key press has to reach the recorder once; a shortcut handled in two places would start
    // twice.
    ASSERT_EQ(harness.fakes.starts.size(), 1u);
    // The start's return makes the button available again; a click starts once more.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bar.startButton()->isEnabled(); }));
    // Empties the list so that the action checked below comes from the click and not from the
    // first start.
    harness.take();
    QTest::mouseClick(bar.startButton(), Qt::LeftButton);
    sent = harness.take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), Screen::Action(Screen::View{Screen::StartTapped{}}));
}

TEST(StartBar, TheHeadlineWarnsInTheWarningColourAndNamesTheSourceInInk)
{
    ScreenHarness harness(stateFor(SourceKind::window, sampleListing(), std::nullopt, std::nullopt));
    StartBarView bar(harness.view());
    showAt(bar, 1200, 120);
    // No window is chosen in the starting state, so the bar opens with its warning.
    EXPECT_EQ(bar.headline()->text(), "Choose a window first.");
    EXPECT_EQ(bar.headline()->color(), DesignKit::AppColor::warning());
    harness.store->send(sourcesView(Sources::SourceChosen{SourceID::window(41)}));
    QApplication::processEvents();
    EXPECT_EQ(bar.headline()->color(), DesignKit::AppColor::ink());
    // Compares only the beginning, application name and dash, as the sample's document name is
    // long.
    EXPECT_TRUE(bar.headline()->text().startsWith("Ready to record: Text Editor — "));
    // The shortcut is given both to stateFor's mapper and to the reducer in NotingReducer, so the
    // hint ends alike whichever of them mapped it last. Changing it in one place only would break
    // this.
    EXPECT_TRUE(bar.hint()->text().endsWith("Ctrl+Alt+Meta+R."));
    // The column stays within 900 and centred.
    EXPECT_EQ(bar.column()->width(), 900);
    // Centred means that the 300 left over from 1200 are split evenly: (1200 − 900) / 2 = 150.
    EXPECT_EQ(bar.column()->x(), 150);
}

TEST(StepNumber, ReadsAsStepAndItsNumber)
{
    StepNumber number(3);
    number.show();
    auto* accessible = QAccessible::queryAccessibleInterface(&number);
    // Qt returns null when it has no accessible interface for a widget, so this is checked before
    // the name is read.
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Step 3");
    EXPECT_EQ(number.size(), QSize(20, 20));
}

// Compares nothing with earlier pictures: it fails only if a picture cannot be written, and how
// the screens look is left to whoever opens the files.
TEST(SourceStepSnapshots, WritesEachKindAndTheStartBarForAPersonToJudge)
{
    const auto listing = sampleListing();
    struct Shot {
        const char* name;
        Screen::State state;
    };
    // The area shot marks the middle of display 2: 640 of 2560 and 360 of 1440 are both 0.25, and
    // the size is half in each direction. The window shot chooses the one with the long title, to
    // show it shortened.
    const std::vector<Shot> shots = {
        {"source-step-displays", stateFor(SourceKind::display, listing, SourceID::display(1), std::nullopt)},
        {"source-step-windows", stateFor(SourceKind::window, listing, SourceID::window(41), std::nullopt)},
        {"source-step-area", stateFor(SourceKind::region, listing, SourceID::region(2, Rect(640, 360, 1280, 720)),
                                      std::nullopt)},
        {"source-step-camera-unasked",
         stateFor(SourceKind::camera, listing, SourceID::camera("synthetic-camera"), cameraStanding(DeviceStanding::unasked))},
    };
    for (const auto& shot : shots) {
        ScreenHarness harness(shot.state);
        QWidget page;
        // The step is a child that does not cover the page's margins, so the page paints the
        // canvas colour itself; otherwise the picture would show the platform's window colour
        // there.
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, DesignKit::AppColor::canvas());
        page.setPalette(palette);
        // The page owns the step as its parent and deletes it. The page is declared after the
        // harness, so both are gone before the store is.
        auto* step = new SourcesStepView(harness.view(), &page);
        step->move(24, 24);
        // 900 less a margin of 24 on either side leaves 852.
        step->resize(852, 700);
        showAt(page, 900, 760);
        saveSnapshot(page, shot.name);
    }
    for (bool ready : {true, false}) {
        ScreenHarness harness(stateFor(SourceKind::display, listing, ready ? std::optional(SourceID::display(1)) : std::nullopt,
                                       std::nullopt));
        // The second round begins without a choice and changes the kind through the store, so the
        // bar is drawn after an action and not straight from stateFor.
        if (!ready) harness.store->send(sourcesView(Sources::KindChosen{SourceKind::window}));
        StartBarView bar(harness.view());
        showAt(bar, 1100, 110);
        saveSnapshot(bar, ready ? "start-bar-ready" : "start-bar-disabled");
    }
}

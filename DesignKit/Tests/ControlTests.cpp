/*
 * Checks the design controls from outside: their sizes, what a click reports, when they lay out
 * and repaint, and which pixels they show. The tests build their own widgets, drive them with
 * setters or simulated clicks and then read back geometry, state or grabbed images. Where a result
 * depends on layout or painting, the widget is shown and pending events are processed before it is
 * read. None of the tests creates the QApplication that widgets need, so it has to exist before
 * they run.
 */
#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Chip.h>
#include <DesignKit/ChipRow.h>
#include <DesignKit/DotText.h>
#include <DesignKit/DotToggle.h>
#include <DesignKit/EmptyState.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/InspectorCard.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RaisedBox.h>
#include <DesignKit/SegmentedPill.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/WrappedText.h>

#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace DesignKit;

// Pins the steps at which padding and letter size change with the height.
TEST(ButtonFaces, PaddingAndLettersFollowTheHeight)
{
    struct Case {
        double height, padding, fontSize;
    };
    // The steps lie between neighbouring cases: padding goes from 13 at 26 to 18 at 28, and from
    // 18 at 34 to 22 at 35, where the letters grow from 10.5 to 11.5 too.
    const Case cases[] = {{30, 18, 10.5}, {26, 13, 10.5}, {22, 13, 10.5}, {24, 13, 10.5},
                          {28, 18, 10.5}, {34, 18, 10.5}, {35, 22, 11.5}};
    for (const Case& c : cases) {
        // The height is streamed into the message, as a failure inside the loop would not tell
        // which case it came from.
        EXPECT_EQ(InkButtonStyle::horizontalPadding(c.height), c.padding) << c.height;
        EXPECT_EQ(InkButtonStyle::fontSize(c.height), c.fontSize) << c.height;
    }
    // With false as the second argument the padding depends on the height, 10 at 24 and 13 from 26
    // on; with true it is 7.5 at both heights tried.
    EXPECT_EQ(Chip::horizontalPadding(24, false), 10);
    EXPECT_EQ(Chip::horizontalPadding(26, false), 13);
    EXPECT_EQ(Chip::horizontalPadding(30, false), 13);
    EXPECT_EQ(Chip::horizontalPadding(22, true), 7.5);
    EXPECT_EQ(Chip::horizontalPadding(30, true), 7.5);
}

TEST(ButtonFaces, AreAsTallAsTheirHeightAndWideEnoughForTheirWord)
{
    InkButton ink("Export", InkButtonStyle(AppColor::ink(), AppControlHeight::large));
    LineButton line("Cancel");
    Chip chip("Auto", true, AppControlHeight::compact);
    EXPECT_EQ(ink.sizeHint().height(), 30);
    EXPECT_EQ(line.sizeHint().height(), 26);
    EXPECT_EQ(chip.sizeHint().height(), 24);
    // At height 30 the padding is 18 on either side, which makes 36 without the word. The further
    // 30 is a loose floor for the word, whose exact width depends on the font.
    EXPECT_GT(ink.sizeHint().width(), 36 + 30);
    EXPECT_GT(line.sizeHint().width(), 22 + 30);
    // A chip keeps its width when it is chosen.
    Chip unchosen("Auto", false, AppControlHeight::compact);
    // The two chips differ in the chosen flag alone, so a difference in size could come from
    // nothing else.
    EXPECT_EQ(unchosen.sizeHint(), chip.sizeHint());
    // A leading dot widens the face by the dot and its 7 pt gap.
    InkButton record("Record", InkButtonStyle(AppColor::record(), AppControlHeight::regular));
    // Read before the dot is set, because the same button is measured again afterwards.
    const int bare = record.sizeHint().width();
    record.setLeadingDot(7);
    // 7 for the dot and 7 for the gap make 14; the tolerance of 1 allows for rounding to whole
    // pixels.
    EXPECT_NEAR(record.sizeHint().width(), bare + 14, 1);
}

TEST(ChipRow, PressingChoosesAndReports)
{
    // The last argument is a value, not an index; here the value 1 happens to sit at index 1 as
    // well.
    ChipRow<int> row({{"Off", 0}, {"Slow", 1}, {"Fast", 2}}, 1);
    row.resize(400, 40);
    std::vector<int> reported;
    row.onChange([&](const int& v) { reported.push_back(v); });
    EXPECT_EQ(row.chosenIndex(), 1);
    // The position is in the chip's own coordinates, since the event is sent to the chip and not
    // to the row.
    QTest::mouseClick(row.chip(2), Qt::LeftButton, {}, row.chip(2)->rect().center());
    EXPECT_EQ(row.value(), 2);
    EXPECT_TRUE(row.chip(2)->isChosen());
    EXPECT_FALSE(row.chip(1)->isChosen());
    // Pressing the chip that is already chosen reports again, hence two entries of 2 below.
    QTest::mouseClick(row.chip(2), Qt::LeftButton, {}, row.chip(2)->rect().center());
    EXPECT_EQ(reported, (std::vector<int>{2, 2}));

    // No option has the value 7: the row then has no chosen index and leaves all its chips
    // unchosen, instead of holding on to the previous one.
    row.setValue(7);
    EXPECT_EQ(row.chosenIndex(), -1);
    for (int i = 0; i < row.chipCount(); ++i) EXPECT_FALSE(row.chip(i)->isChosen());

    ChipRow<int> none({}, 0);
    EXPECT_EQ(none.chipCount(), 0);
}

TEST(SegmentedPill, SegmentsAreFourPointsShorterButAtLeastSixteen)
{
    // 26 and 22 lose four points. 18 would give 14 and 12 would give 8, so both are lifted to 16.
    EXPECT_EQ(SegmentedPillBase::segmentHeight(26), 22);
    EXPECT_EQ(SegmentedPillBase::segmentHeight(22), 18);
    EXPECT_EQ(SegmentedPillBase::segmentHeight(18), 16);
    EXPECT_EQ(SegmentedPillBase::segmentHeight(12), 16);
}

TEST(SegmentedPill, ClickingReportsAndChangesNothingByItself)
{
    // Declared before the pill, whose callback holds a reference to it, and so destroyed after it.
    std::vector<QString> reported;
    SegmentedPill<QString> pill({"date", "project"}, "date", AppControlHeight::regular,
                                [](const QString& v) { return v; }, [&](const QString& v) { reported.push_back(v); });
    pill.resize(240, 26);
    // Showing the pill activates its layout, which gives the segments the sizes read and clicked
    // below.
    pill.show();
    EXPECT_EQ(pill.height(), 26);
    EXPECT_EQ(pill.segment(0)->height(), 22);
    QTest::mouseClick(pill.segment(1), Qt::LeftButton, {}, pill.segment(1)->rect().center());
    EXPECT_EQ(reported, (std::vector<QString>{"project"}));
    // The click has been reported, yet the selection still stands at "date": moving it is left to
    // the caller, through setSelection.
    EXPECT_EQ(pill.selectedIndex(), 0);
    // A click on the segment already selected is reported too.
    QTest::mouseClick(pill.segment(0), Qt::LeftButton, {}, pill.segment(0)->rect().center());
    EXPECT_EQ(reported.size(), 2u);
    pill.setSelection("project");
    EXPECT_EQ(pill.selectedIndex(), 1);
    EXPECT_TRUE(pill.segment(1)->isChecked());
    EXPECT_FALSE(pill.segment(0)->isChecked());
    // Segments share the width.
    EXPECT_EQ(pill.segment(0)->width(), pill.segment(1)->width());

    // A value outside the options clears the selection rather than raising an error or keeping the
    // old one.
    pill.setSelection("elsewhere");
    EXPECT_EQ(pill.selectedIndex(), -1);

    // No options and a null callback are both accepted, and the pill still asks for its full
    // height.
    SegmentedPill<int> empty({}, 0, 26.0, [](const int&) { return QString(); }, nullptr);
    EXPECT_EQ(empty.segmentCount(), 0);
    EXPECT_EQ(empty.sizeHint().height(), 26);
}

TEST(SegmentedPill, OnlyANewSelectionRepaintsTheSegments)
{
    // Needs no Q_OBJECT, as it declares no signals or slots and merely overrides a virtual
    // function.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++count;
            // False lets the event go on to the segment; true would swallow the very paint being
            // counted.
            return false;
        }
    };
    SegmentedPill<QString> pill({"off", "smooth"}, "off", AppControlHeight::regular, [](const QString& v) { return v; },
                                nullptr);
    pill.resize(240, 26);
    pill.show();
    QApplication::processEvents();
    Paints paints;
    // The filter goes on the segments, not on the pill, because their repaints are the ones in
    // question. The counter is destroyed before the pill, and Qt drops a destroyed object from the
    // filter lists by itself.
    for (int i = 0; i < pill.segmentCount(); ++i) pill.segment(i)->installEventFilter(&paints);
    // The first paints come when the window system exposes the window. Without this wait they
    // could arrive after the reset below and be taken for repaints caused by setSelection.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pill));
    QApplication::processEvents();
    paints.count = 0;
    pill.setSelection("off");
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    pill.setSelection("smooth");
    QApplication::processEvents();
    // Any number above zero will do: how many paint events one change brings is up to Qt, which
    // may merge them.
    EXPECT_GT(paints.count, 0);
    EXPECT_TRUE(pill.segment(1)->isChecked());
    // A segment that is not selected is not even checkable, so the flag moves along with the
    // selection.
    EXPECT_FALSE(pill.segment(0)->isCheckable());
}

TEST(InspectorCard, HeaderAndResetOnlyWhenComplete)
{
    int resets = 0;
    // The first three cards are never clicked, so the count of 1 further down belongs to the full
    // card.
    auto reset = [&] { ++resets; };
    // Each of these three cards leaves out one part. Without a title there is no header and no
    // button either; without an action or a reset title the button alone is missing.
    InspectorCard noTitle(std::nullopt, QString("Reset"), reset, new QLabel("x"));
    EXPECT_EQ(noTitle.header(), nullptr);
    EXPECT_EQ(noTitle.resetButton(), nullptr);
    InspectorCard noAction(QString("Pointer"), QString("Reset"), nullptr, new QLabel("x"));
    EXPECT_NE(noAction.header(), nullptr);
    EXPECT_EQ(noAction.resetButton(), nullptr);
    InspectorCard noResetTitle(QString("Pointer"), std::nullopt, reset, new QLabel("x"));
    EXPECT_EQ(noResetTitle.resetButton(), nullptr);

    auto* content = new QLabel("Content");
    InspectorCard full(QString("Pointer"), QString("Reset"), reset, content);
    full.resize(300, full.sizeHint().height());
    full.show();
    // ASSERT ends the test here on a null button, which the next line would otherwise dereference.
    ASSERT_NE(full.resetButton(), nullptr);
    QTest::mouseClick(full.resetButton(), Qt::LeftButton, {}, full.resetButton()->rect().center());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(full.header()->geometry().top(), 10);
    EXPECT_EQ(content->geometry().left(), 10);
    // QRect::bottom() is the last row inside the rectangle, so + 1 reaches the first row below the
    // header and 8 is the gap after it.
    EXPECT_EQ(content->geometry().top(), full.header()->geometry().bottom() + 1 + 8);
    // QRect::right() is likewise the last column inside: a card 300 wide with a margin of 10 ends
    // its header at column 289.
    EXPECT_EQ(full.header()->geometry().right(), 300 - 10 - 1);
}

TEST(RaisedBox, FillsTheWidthWithContentAtTheLeadingEdge)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QLabel("Inside");
    auto* box = raisedBox(content);
    layout->addWidget(box);
    host.resize(400, 100);
    host.show();
    EXPECT_EQ(box->width(), 400);
    EXPECT_EQ(content->geometry().left(), 10);
    // The label keeps to its short word. Stretched across the box of 400, it would be far wider
    // than 200.
    EXPECT_LT(content->width(), 200);
}

TEST(SwitchRow, AClickCallsTheActionAndTheCallerFlipsTheSwitch)
{
    int clicks = 0;
    SwitchRow row("Show clicks", std::nullopt, false, [&] { ++clicks; });
    row.resize(320, row.sizeHint().height());
    row.show();
    // One click lands away from the switch and the next one on it. Both are sent to the row in the
    // row's coordinates, and both must reach the action.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(150, row.height() / 2));
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.toggle()->geometry().center());
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(row.isOn());
    EXPECT_EQ(row.accessibleDescription(), "Off");
    row.setOn(true);
    EXPECT_EQ(row.accessibleDescription(), "On");
    // toggle() returns a plain QWidget, while the knob's position is known to DotToggle.
    auto* toggle = static_cast<DotToggle*>(row.toggle());
    // The knob travels over time, so its end position has to be waited for. The comparison is
    // exact: the movement must come to rest at 1, not merely near it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return toggle->knobPosition() == 1; }));
    EXPECT_EQ(DotToggle::knobCentre(0), 9);
    EXPECT_EQ(DotToggle::knobCentre(1), 23);
    // Without detail the switch is centred on the row.
    EXPECT_EQ(toggle->geometry().center().y(), row.rect().center().y());
}

TEST(SwitchRow, DetailHangsFromTheTopAndWrapsWithoutCutting)
{
    // Long enough to take more than two lines in a row 260 wide, as checked below.
    const QString detail = "Draws a ring around the pointer each time a mouse button goes down, so viewers "
                           "can follow what was clicked and when it happened during the recording.";
    SwitchRow row("Click rings", detail, true, [] {});
    row.resize(260, row.heightForWidth(260));
    row.show();
    QCoreApplication::processEvents();
    // With a detail the switch sits 2 below the top edge instead of at the row's middle.
    EXPECT_EQ(row.toggle()->geometry().top(), 2);
    ASSERT_NE(row.detailText(), nullptr);
    EXPECT_GT(row.detailText()->lineCountFor(row.detailText()->width()), 2);
    // Widget heights are whole numbers and the text's need may be a fraction, so the need is
    // truncated: 44.6 asks for at least 44.
    EXPECT_GE(row.detailText()->height(), int(row.detailText()->heightFor(row.detailText()->width())));
    SwitchRow plain("Click rings", std::nullopt, true, [] {});
    EXPECT_GT(row.heightForWidth(260), plain.sizeHint().height() + 30);
}

TEST(SwitchRow, DetailComesAndGoesOnTheSameRow)
{
    int clicks = 0;
    SwitchRow row("Show cursor", std::nullopt, true, [&] { ++clicks; });
    row.resize(260, row.sizeHint().height());
    row.show();
    // Taken before a detail has been set; at the end the row must come back to exactly this
    // height.
    const int plainHeight = row.sizeHint().height();

    row.setDetail(QString("Hide the pointer completely in the video."));
    row.resize(260, row.heightForWidth(260));
    // Gives pending layout requests their turn, so that the geometry read below belongs to the new
    // height.
    QCoreApplication::processEvents();
    ASSERT_NE(row.detailText(), nullptr);
    EXPECT_TRUE(row.detailText()->isVisible());
    EXPECT_EQ(row.toggle()->geometry().top(), 2);
    EXPECT_GT(row.heightForWidth(260), plainHeight);
    // The detail is no child that takes the click.
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.detailText()->geometry().center());
    // The click in the middle of the detail has reached the row's action, and it is the first one
    // in this test.
    EXPECT_EQ(clicks, 1);

    row.setDetail(std::nullopt);
    row.resize(260, row.sizeHint().height());
    QCoreApplication::processEvents();
    // The accessor must give null again and not a pointer to the text that was taken away.
    EXPECT_EQ(row.detailText(), nullptr);
    EXPECT_EQ(row.sizeHint().height(), plainHeight);
    EXPECT_EQ(row.toggle()->geometry().center().y(), row.rect().center().y());
}

// Views set a text again with every new state. An unchanged one leaves the layout and the pixels alone; a new
// one is laid out and painted afresh, and so is the text at a new width.
TEST(WrappedText, OnlyANewTextOrWidthRelaysAndRepaints)
{
    struct Counter : QObject {
        int paints = 0, layouts = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++paints;
            if (event->type() == QEvent::LayoutRequest) ++layouts;
            return false;
        }
    };
    const QFont font = textStyle(AppTextStyle::detail);
    // Renders the same text in a widget that has never shown anything else. Comparing with it
    // pixel by pixel reveals lines left over from an earlier text or width.
    const auto look = [&](const QString& text, int width) {
        WrappedText fresh(text, font, AppColor::note(), 2);
        fresh.resize(width, fresh.heightForWidth(width));
        return fresh.grab().toImage();
    };
    const QString shortText = "Picture pointers keep their own colours.";
    const QString longText = QString("The pointer fades out when it stays still and returns before it moves. ").repeated(2);
    QWidget holder;
    auto* stack = new QVBoxLayout(&holder);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* text = new WrappedText(shortText, font, AppColor::note(), 2);
    stack->addWidget(text);
    // The stretch takes up the spare height. Without it the text would fill the holder's 200
    // whatever it says, and its height could not show a change.
    stack->addStretch(1);
    holder.resize(240, 200);
    holder.show();
    QApplication::processEvents();
    const int shortHeight = text->height();
    EXPECT_EQ(text->grab().toImage(), look(shortText, 240));

    Counter counter;
    // Filters go on the text and on its holder, because updateGeometry makes Qt send the
    // LayoutRequest to the parent that owns the layout. They are installed after the first grab,
    // which paints as well.
    text->installEventFilter(&counter);
    holder.installEventFilter(&counter);
    // The same text again: setText returns early, so neither a layout request nor a paint may
    // follow.
    text->setText(shortText);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(counter.layouts, 0);

    text->setText(longText);
    QApplication::processEvents();
    EXPECT_GT(counter.layouts, 0);
    EXPECT_GT(text->height(), shortHeight);
    // Would differ if the lines kept for painting outlived the old text.
    EXPECT_EQ(text->grab().toImage(), look(longText, 240));
    EXPECT_EQ(text->accessibleName(), longText);

    // The text stays and the width alone changes, so the kept lines must be laid out anew for 160.
    holder.resize(160, 200);
    QApplication::processEvents();
    EXPECT_EQ(text->width(), 160);
    EXPECT_EQ(text->grab().toImage(), look(longText, 160));
}

TEST(EmptyState, FailureTitlesAreAlertAndMessagesWrapAtFourThirty)
{
    // The factory hands back a bare pointer that the test has to free, hence the unique_ptr.
    std::unique_ptr<ContentUnavailableView> failure(ContentUnavailableView::failure(
        "No access", QString("Vantrel needs to see the screen. ").repeated(6)));
    EXPECT_EQ(failure->title()->dots()->color(), AppColor::alert());
    EXPECT_EQ(failure->message()->color(), AppColor::secondary());
    EXPECT_EQ(failure->actions(), nullptr);
    // The unwrapped message would be wider, so its size hint stops at 430.
    EXPECT_EQ(failure->message()->sizeHint().width(), 430);
    EXPECT_GT(failure->message()->lineCountFor(430), 1);
    // Lines are 4 pt apart on top of the font's own line height.
    double one = failure->message()->heightFor(100000);
    // `one` is measured at a width so great that the message stays on a single line, which makes
    // it the height of one line without spacing. Three lines would then need three times that plus
    // 2 × 4, as the spacing lies between lines and not after the last.
    int lines = failure->message()->lineCountFor(430);
    EXPECT_NEAR(failure->message()->heightFor(430), lines * one + (lines - 1) * 4, 0.01);
    // Offered more than its limit, it still reckons its height at 430, the width it takes: in a wide page its
    // last lines are not cut off.
    EXPECT_EQ(failure->message()->heightForWidth(1100), failure->message()->heightForWidth(430));
    // Gives the page the height it asks for at 1100, the wide case in which the message still
    // wraps at 430.
    failure->resize(1100, failure->heightForWidth(1100));
    failure->show();
    QApplication::processEvents();
    EXPECT_GE(failure->message()->height(), failure->message()->heightForWidth(430));

    std::unique_ptr<ContentUnavailableView> empty(
        ContentUnavailableView::dots("Nothing here", "Record something.", {new LineButton("Record")}));
    EXPECT_EQ(empty->title()->dots()->color(), AppColor::ink());
    EXPECT_NE(empty->actions(), nullptr);
}

TEST(Symbols, EveryNamedSymbolCanBeDrawn)
{
    // Names from both tables are mixed: "play.fill" comes from an Adwaita file and "cursorarrow"
    // from a built-in drawing. The test therefore needs the Adwaita icons installed in a data
    // directory.
    for (const char* name : {"play.fill", "plus", "chevron.down", "xmark", "trash", "folder", "mic", "display",
                             "circle.lefthalf.filled", "rectangle.dashed", "cursorarrow", "icloud.slash",
                             "xmark.circle.fill", "sparkles", "gearshape", "lock", "sidebar.left", "macwindow",
                             "waveform", "plus.magnifyingglass", "rectangle.inset.filled", "person.crop.circle",
                             "app", "square", "rectangle", "pencil", "film"}) {
        // The device pixel ratio is left at 1, so the picture is 16 × 16 pixels.
        QImage picture = Symbols::image(name, 16, Qt::white);
        ASSERT_FALSE(picture.isNull()) << name;
        // Drawn in the one colour given, and not empty.
        int covered = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                QColor pixel = picture.pixelColor(x, y);
                // Pixels at the smoothed edges are covered in part and are skipped. For the others
                // 245 instead of 255 leaves room for rounding, as the image stores its colours
                // premultiplied by alpha.
                if (pixel.alpha() > 200) {
                    ++covered;
                    EXPECT_GE(std::min({pixel.red(), pixel.green(), pixel.blue()}), 245) << name;
                }
            }
        }
        // A low floor that thin drawings still pass, while an image that stayed empty does not.
        EXPECT_GT(covered, 6) << name;
    }
    EXPECT_EQ(Symbols::sourceOf("no.such.symbol"), Symbols::Source::none);
    // An unknown name is answered with a null image and a log entry, not with a placeholder
    // picture.
    EXPECT_TRUE(Symbols::image("no.such.symbol", 16, Qt::white).isNull());
}

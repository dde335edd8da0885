/*
 * Builds one off-screen window that shows the kit's controls in fixed states, and turns it into an
 * image. Helper functions make the contents of the sections; makeGallery() stacks the sections in
 * three columns, shows the window without putting it on the desktop and lets the layout settle.
 * renderGallery() then paints that widget at a chosen pixel ratio. Widgets are created without a
 * parent and get their owner through the layouts they join, so the returned root owns the whole
 * tree. A QApplication must exist before makeGallery() is called.
 */
#include "Gallery.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppIconArtwork.h>
#include <DesignKit/BrandMark.h>
#include <DesignKit/DotGridMark.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Chip.h>
#include <DesignKit/ChipRow.h>
#include <DesignKit/ClockText.h>
#include <DesignKit/DotGround.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/DotRow.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/DotText.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/EmptyState.h>
#include <DesignKit/FieldBox.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/InspectorCard.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RaisedBox.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/SegmentedPill.h>
#include <DesignKit/SizeText.h>
#include <DesignKit/SwitchRow.h>

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignKit;

namespace {

// The root widget of the gallery. Qt paints a parent before its children, so the dots lie behind
// every section.
class Ground : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DotGround::paint(painter, rect());
    }
};

// Sets the items side by side, centred on one line, and becomes their parent through the holder.
// The stretch at the end takes up spare width, so the items stay together at the left.
QWidget* row(std::initializer_list<QWidget*> items, int spacing = 8)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items) layout->addWidget(item, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return holder;
}

QWidget* caption(const QString& text) { return new KitLabel(text, AppTextStyle::tag, AppColor::note()); }

// A titled section of the gallery.
class Section : public QWidget {
public:
    explicit Section(const QString& title)
    {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(10);
        layout_->addWidget(new KitLabel(title, AppTextStyle::title, AppColor::secondary()));
    }
    // Returns the section itself, so that calls can be chained inside addWidget(). Widgets appear
    // below the title in the order they are added.
    Section* add(QWidget* widget)
    {
        layout_->addWidget(widget);
        return this;
    }

private:
    // Owned by the section, which took it as its layout in the constructor.
    QVBoxLayout* layout_;
};

QWidget* swatches()
{
    struct Swatch {
        const char* name;
        // A reference is enough, because the array is used only inside this function and each chip
        // keeps its own copy.
        const QColor& colour;
    };
    const Swatch all[] = {
        {"canvas", AppColor::canvas()}, {"raised", AppColor::raised()}, {"line", AppColor::line()},
        {"ink", AppColor::ink()}, {"secondary", AppColor::secondary()}, {"note", AppColor::note()},
        {"faint", AppColor::faint()}, {"alert", AppColor::alert()}, {"warning", AppColor::warning()},
        {"ok", AppColor::ok()}, {"record", AppColor::record()}, {"groundDot", AppColor::groundDot()},
        {"ruleDot", AppColor::ruleDot()}, {"shade", AppColor::shade()}, {"light", AppColor::light()},
        {"shadow", AppColor::shadow()},
    };
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);
    int i = 0;
    for (const Swatch& s : all) {
        // Hides the kit's Chip inside this loop only; chips() further down uses the kit's class.
        class Chip : public QWidget {
        public:
            // The colour is taken by value, since the widget lives on after the array of swatches
            // is gone.
            explicit Chip(QColor c) : colour(c) { setFixedSize(22, 22); }
            QColor colour;

        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(AppColor::line(), 1));
                p.setBrush(colour);
                // The half-pixel inset lets the outline, one unit wide, cover whole pixels: it
                // runs from 0.5 - 0.5 = 0 to 21.5 + 0.5 = 22, the full width of the widget.
                p.drawRoundedRect(QRectF(0.5, 0.5, 21, 21), 5, 5);
            }
        };
        // Four swatches to a row: ok, at index 9, goes to row 9 / 4 = 2 and column 9 % 4 = 1.
        layout->addWidget(row({new Chip(s.colour), new KitLabel(s.name, AppTextStyle::small, AppColor::secondary())}, 6),
                          i / 4, i % 4);
        ++i;
    }
    return grid;
}

QWidget* textStyles()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Each sample starts with the name of its style, so the styles can be told apart in the
    // picture.
    const std::pair<AppTextStyle, const char*> styles[] = {
        {AppTextStyle::label, "label  Screen recording"}, {AppTextStyle::title, "title  Export settings"},
        {AppTextStyle::tag, "tag  New"}, {AppTextStyle::strong, "strong  Auto zoom"},
        {AppTextStyle::headline, "headline  Recording 2024-05-02 at 10.41"},
        {AppTextStyle::field, "field  Untitled project"}, {AppTextStyle::body, "body  Drop videos here to bring them in."},
        {AppTextStyle::detail, "detail  Copies go to a folder of their own."}, {AppTextStyle::small, "small  1920 × 1080 · 60 fps"},
    };
    for (const auto& [style, text] : styles) layout->addWidget(new KitLabel(text, style, AppColor::ink()));
    return box;
}

// Gives a widget its hover look without a real pointer by sending it an enter event. No leave
// event is sent afterwards.
QWidget* hovered(QWidget* widget)
{
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    // sendEvent() delivers before it returns and does not take over the event, so one on the stack
    // will do. postEvent() would need one on the heap.
    QApplication::sendEvent(widget, &enter);
    return widget;
}

// Leaves the button held down. setDown() emits neither pressed() nor clicked(), so no action
// connected to them runs.
QWidget* pressed(QAbstractButton* button)
{
    button->setDown(true);
    return button;
}

// Hands back a plain QWidget, so settings that belong to the widget's own type must be made before
// this call.
QWidget* disabled(QWidget* widget)
{
    widget->setEnabled(false);
    return widget;
}

QWidget* labelled(const QString& text, QWidget* widget)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(caption(text));
    layout->addWidget(widget);
    return box;
}

QWidget* sliders()
{
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(16);
    auto slider = [](double v, std::optional<double> d) {
        auto* s = new DotSlider(v, {0, 1}, 30, d);
        s->setMinimumWidth(220);
        return s;
    };
    layout->addWidget(labelled("normal 0.5, default 0.75", slider(0.5, 0.75)), 0, 0);
    layout->addWidget(labelled("hovered 0.2", hovered(slider(0.2, std::nullopt))), 0, 1);
    // The values -1 and 3 lie outside the range 0 to 1; the captions name the ends where the knobs
    // are expected.
    layout->addWidget(labelled("at 0 (below range)", slider(-1, 0.0)), 1, 0);
    layout->addWidget(labelled("at 1 (above range)", slider(3, 1.0)), 1, 1);
    return box;
}

QWidget* progress()
{
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(10);
    // A fraction of std::nullopt asks for the indeterminate look, used when the amount done is
    // unknown.
    auto rowOf = [](std::optional<double> f) {
        auto* r = new DotRow(f);
        r->setMinimumWidth(220);
        return r;
    };
    layout->addWidget(labelled("0", rowOf(0.0)), 0, 0);
    layout->addWidget(labelled("0.25", rowOf(0.25)), 0, 1);
    layout->addWidget(labelled("1", rowOf(1.0)), 1, 0);
    auto* running = rowOf(std::nullopt);
    // A moving row would make the picture depend on the moment it is taken, so motion is reduced
    // for this one.
    running->setReduceMotion(true);
    layout->addWidget(labelled("indeterminate (frozen)", running), 1, 1);
    auto* view = new DotProgressView(0.62, "Copying to the cloud", "3 of 5 files · " + sizeText(1'234'567'890));
    view->setMinimumWidth(220);
    layout->addWidget(view, 2, 0);
    auto* plain = new DotProgressView(0.4);
    plain->setMinimumWidth(220);
    layout->addWidget(labelled("no labels, 0.4", plain), 2, 1);
    return box;
}

QWidget* dotTexts()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(row({new DotText("Export · 1080p", DotText::Size::panel), caption("panel 2.4")}, 14));
    // Accents use the two rows above the capitals, so this sample fills the full nine-row height
    // of the font.
    layout->addWidget(row({new DotText(QString::fromUtf8("New recording? Ñandú · Ü (1/2)"), DotText::Size::screen),
                           caption("screen 3")}, 14));
    // The clock texts read "01:01.2" for 61.25 with tenths and "62:05" for 3725 without them.
    layout->addWidget(row({new DotText("3", DotText::Size::countdown, AppColor::record()),
                           new DotText(clockText(61.25, true), DotText::Size::screen),
                           new DotText(clockText(3725), DotText::Size::panel, AppColor::secondary()),
                           caption("countdown 9, clock texts")}, 18));
    return box;
}

// QLineEdit shows a placeholder only while its text is empty. Pass some text for the filled look,
// or an empty string to see the placeholder.
QWidget* field(const QString& text, const QString& placeholder)
{
    auto* edit = new QLineEdit(text);
    edit->setPlaceholderText(placeholder);
    auto* box = new FieldBox(edit);
    box->setMinimumWidth(220);
    return box;
}

QWidget* chips()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(row({new Chip("Chosen", true), new Chip("Not chosen", false),
                           new Chip("Tight", true, AppControlHeight::small, true),
                           new Chip("Tight", false, AppControlHeight::small, true),
                           new Chip("30 pt", false, AppControlHeight::large)}));
    // Each entry pairs a label with a value, and the last argument is the value to start with: 1
    // stands for Window.
    auto* chipRow = new ChipRow<int>({{"Display", 0}, {"Window", 1}, {"Region", 2}, {"Camera", 3}, {"30 fps", 4},
                                      {"60 fps", 5}, {"Countdown 3 s", 6}},
                                     1);
    // The width is fixed below what the seven chips need in one line, so that wrapping shows.
    chipRow->setFixedWidth(330);
    layout->addWidget(labelled("chip row (wraps at 330)", chipRow));
    return box;
}

QWidget* buttons()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // A style takes its height as a plain number, such as 30 or 36, or as an AppControlHeight
    // step.
    layout->addWidget(row({new InkButton("Export"), pressed(new InkButton("Pressed")),
                           disabled(new InkButton("Disabled", InkButtonStyle(AppColor::record(), 30))),
                           new InkButton("Record", InkButtonStyle(AppColor::record(), AppControlHeight::large))}));
    layout->addWidget(row({new InkButton("22", InkButtonStyle(AppColor::ink(), AppControlHeight::small)),
                           new InkButton("26", InkButtonStyle(AppColor::ink(), AppControlHeight::regular)),
                           new InkButton("Start recording", InkButtonStyle(AppColor::ink(), 36))}));
    layout->addWidget(row({new LineButton("Cancel"), pressed(new LineButton("Pressed")),
                           disabled(new LineButton("Disabled")), new LineButton("Small", LineButtonStyle(AppControlHeight::small))}));
    auto* symbols = new QWidget;
    auto* grid = new QHBoxLayout(symbols);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    // All names are drawn at one size and in the inactive state, so only the shapes differ.
    // Another symbol needs just another name in this list.
    for (const char* name : {"play.fill", "stop.fill", "plus", "scissors", "plus.magnifyingglass", "chevron.down",
                             "sidebar.left", "folder", "trash", "mic", "video", "display", "rectangle.dashed",
                             "cursorarrow", "circle.lefthalf.filled", "music.note", "icloud.and.arrow.up",
                             "exclamationmark.icloud", "xmark", "ellipsis"}) {
        grid->addWidget(new RoundSymbol(name, 26, false));
    }
    grid->addStretch(1);
    layout->addWidget(labelled("round symbols", symbols));
    // The last argument switches the active look on: it is true for the first two symbols and
    // false for the third.
    layout->addWidget(row({new RoundSymbol("play.fill", AppControlHeight::large, true),
                           new RoundSymbol("sidebar.left", 26, true), new RoundSymbol("plus", 22, false),
                           new BrandMark, caption("active, 30 / 26 / 22, brand mark")}));
    return box;
}

QWidget* pills()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Turns a value into the text on its segment. The values here are already their own labels, so
    // they come back unchanged.
    auto title = [](const QString& v) { return v; };
    auto* grouping = new SegmentedPill<QString>({"Date", "Project"}, "Date", AppControlHeight::regular, title, nullptr);
    grouping->setFixedWidth(220);
    auto* motion = new SegmentedPill<QString>({"Still", "Calm", "Lively"}, "Lively", AppControlHeight::small, title, nullptr);
    motion->setFixedWidth(260);
    // "None" is not among the options, so no segment matches the selection and the pill shows its
    // unselected state.
    auto* none = new SegmentedPill<QString>({"One", "Two"}, "None", 26.0, title, nullptr);
    none->setFixedWidth(160);
    layout->addWidget(row({grouping, motion}));
    layout->addWidget(row({none, caption("nothing selected")}));
    return box;
}

QWidget* cards()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // A card takes a single content widget, so the slider, switches and rule are gathered in this
    // one before the card is made.
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    auto* sizeSlider = new DotSlider(0.35, {0, 1}, 30, 0.5);
    inner->addWidget(sizeSlider);
    // The callback is empty because the gallery has nothing to change. std::nullopt leaves out the
    // explaining text; the second switch has one too long for a single line in a card 300 wide.
    inner->addWidget(new SwitchRow("Smooth movement", std::nullopt, true, [] {}));
    inner->addWidget(new DottedRule);
    inner->addWidget(new SwitchRow("Click rings", QString("Draws a ring around the pointer each time a mouse button "
                                                          "goes down, so viewers can follow the clicks."),
                                   false, [] {}));
    // The three cards cover a title with a reset, a title alone, and a reset without a title. The
    // last has no header at all, even though a reset text is passed.
    auto* card = new InspectorCard(QString("Pointer"), QString("Reset"), [] {}, content);
    card->setFixedWidth(300);
    auto* plain = new InspectorCard(QString("Camera"), std::nullopt, nullptr,
                                    new KitLabel("A card with a title and no reset.", AppTextStyle::body, AppColor::ink()));
    plain->setFixedWidth(300);
    auto* untitled = new InspectorCard(std::nullopt, QString("Reset"), [] {},
                                       new KitLabel("No title, so no header.", AppTextStyle::body, AppColor::ink()));
    untitled->setFixedWidth(300);
    layout->addWidget(card);
    layout->addWidget(plain);
    layout->addWidget(untitled);
    auto* raised = raisedBox(row({new KitLabel("Raised box", AppTextStyle::body, AppColor::ink()),
                                  new KitLabel("content at the leading edge", AppTextStyle::detail, AppColor::note())}));
    raised->setFixedWidth(300);
    layout->addWidget(raised);
    return box;
}

QWidget* emptyStates()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // This state comes with two buttons, while the failure below has only its texts.
    auto* empty = ContentUnavailableView::dots(
        "No recordings", "Press record to make your first one, or drop videos here to bring them in.",
        {new InkButton("New recording"), new LineButton("Add videos")});
    auto* failure = ContentUnavailableView::failure(
        "Screen access",
        "Vantrel cannot see the screen. Allow screen recording in Settings, then open Vantrel again. This message is "
        "long on purpose: it wraps onto centred lines four points apart and is never cut off.");
    // Both states get the same fixed box of 470 by 250, so the long message has to wrap instead of
    // widening the column.
    auto frame = [](QWidget* w) {
        auto* r = raisedBox(w);
        r->setFixedSize(470, 250);
        return r;
    };
    layout->addWidget(frame(empty));
    layout->addWidget(frame(failure));
    layout->addStretch(1);
    return box;
}

} // namespace

std::unique_ptr<QWidget> makeGallery()
{
    // Only the root sits in a smart pointer. The raw pointers below are deleted with it once they
    // have joined its tree.
    auto gallery = std::make_unique<Ground>();
    auto* columns = new QHBoxLayout(gallery.get());
    columns->setContentsMargins(28, 28, 28, 28);
    columns->setSpacing(36);

    auto* left = new QVBoxLayout;
    left->setSpacing(22);
    left->addWidget((new Section("Colours"))->add(swatches()));
    left->addWidget(new Hairline);
    left->addWidget((new Section("Text styles"))->add(textStyles()));
    left->addWidget(new Hairline);
    left->addWidget((new Section("Dot text"))->add(dotTexts()));
    left->addWidget(new Hairline);
    left->addWidget((new Section("Dot slider"))->add(sliders()));
    left->addWidget(new Hairline);
    left->addWidget((new Section("Dot gauges"))->add(progress()));
    left->addWidget((new Section("Marks and rules"))
                        ->add(row({new DotGridMark, caption("grid mark")}, 10))
                        ->add(new DottedRule));
    // Takes the spare height, so this column's sections stay at the top when another column is
    // taller.
    left->addStretch(1);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(22);
    middle->addWidget((new Section("Buttons"))->add(buttons()));
    middle->addWidget(new Hairline);
    middle->addWidget((new Section("Chips"))->add(chips()));
    middle->addWidget(new Hairline);
    middle->addWidget((new Section("Segmented pills"))->add(pills()));
    middle->addWidget(new Hairline);
    middle->addWidget((new Section("Field boxes"))
                          ->add(row({field("Recording 12", ""), field("", "Search recordings")})));
    middle->addWidget(new Hairline);
    middle->addWidget((new Section("Empty states"))->add(emptyStates()));
    middle->addStretch(1);

    auto* right = new QVBoxLayout;
    right->setSpacing(22);
    right->addWidget((new Section("Inspector cards"))->add(cards()));
    right->addStretch(1);

    // Until now the sections in these columns have had no parent. Adding a column's layout to the
    // one installed on the gallery makes the gallery their parent, and with that their owner.
    columns->addLayout(left);
    columns->addWidget(new Hairline(true));
    columns->addLayout(middle);
    columns->addWidget(new Hairline(true));
    columns->addLayout(right);
    // This must follow the adding of the columns, as the size hint is worked out from them. Any
    // section added later would not be counted in it.
    gallery->resize(gallery->sizeHint());
    // Must be set before show(). The window is then polished and laid out like a visible one, but
    // does not appear on the desktop.
    gallery->setAttribute(Qt::WA_DontShowOnScreen);
    gallery->show();
    // Handles layout requests and other events already posted, so the caller gets a settled
    // widget.
    QCoreApplication::processEvents();
    return gallery;
}

// Paints the gallery at its current size and returns plain pixels: 1000 by 800 at ratio 2 gives
// 2000 by 1600. Fractional sizes are rounded, so a width of 101 at 1.5 becomes 152. The ratio must
// be above zero, or there is no image to paint on.
QImage renderGallery(QWidget& gallery, double devicePixelRatio)
{
    QImage picture(gallery.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Makes the painter scale logical coordinates up to pixels. Without it, a gallery drawn at
    // ratio 2 would fill only the top left quarter of the picture.
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new QImage starts with undefined pixels, so they are set before anything is painted over
    // them.
    picture.fill(AppColor::canvas());
    gallery.render(&picture);
    // Changes how the picture reports its scale, not its pixels. Code that draws or compares it
    // afterwards can then work in plain pixel units.
    picture.setDevicePixelRatio(1);
    return picture;
}

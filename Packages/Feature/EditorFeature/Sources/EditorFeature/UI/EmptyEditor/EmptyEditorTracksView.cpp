/*
 * Draws the empty timeline: a dimmed transport line above a block with the track names on the left
 * and the ruler and rows on the right. Data runs in a circle: the right column sends its width to
 * the store, the reducer maps a new view model, and the ticks return through an observer. New
 * tracks rebuild the names and rows together, while a change of targeting repaints only what shows
 * it.
 */
#include "EditorFeature/UI/EmptyEditor/EmptyEditorTracksView.h"

#include "EditorFeature/UI/EmptyEditor/EmptyEditorLine.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/Painting.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace EditorFeature {

namespace {

using namespace DesignKit;
using Empty = EmptyEditorReducer;
using EmptyTracksStore = StoreKit::ScopedStore<Empty::State, Empty::Action>;

// The names column leaves this much free at its top and the ruler takes it on the right, so a name
// lines up with its row.
constexpr int emptyRulerHeight = 24;
constexpr int emptyNameWidth = 156;

QString emptyTrackText(const std::string& text)
{
    return QString::fromStdString(text);
}

// A track's name cell: its symbol and its title in capitals, faint.
class EmptyTrackNameView : public QWidget {
public:
    explicit EmptyTrackNameView(EmptyEditorTrackViewModel track, QWidget* parent = nullptr)
        : QWidget(parent), track_(std::move(track))
    {
        setObjectName("emptyEditorTrackName");
        // The title is painted, not held in a label, so assistive tools get it from here.
        setAccessibleName(emptyTrackText(track_.title));
        setFixedHeight(int(track_.height));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double left = 14;
        const double symbolFrame = 16;
        Symbols::paint(painter, QRectF(left, 0, symbolFrame, height()), emptyTrackText(track_.symbol), 10.5,
                       AppColor::faint());
        const double textLeft = left + symbolFrame + 8;
        // In the column 156 wide the text starts at 14 + 16 + 8 = 38 and has 156 - 38 - 8 = 110
        // left. The clamp keeps a very narrow cell from giving a negative width.
        const double room = std::max(0.0, width() - textLeft - 8);
        QFont font = textStyle(AppTextStyle::label);
        const QString title = emptyTrackText(track_.title);
        const double natural = textWidth(title, font);
        // Shrinks to 85 % before it is cut.
        if (natural > room && natural > 0) {
            // With 110 of room, a title 120 wide is scaled by about 0.92 and roughly fits; one 200
            // wide stops at 0.85, still takes about 170 and is cut below.
            const double scale = std::max(0.85, room / natural);
            font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * scale : font.pointSizeF());
            // A font set in points reports -1 here and is left alone. A pixel size is cut to a
            // whole number and kept at 1 or more: 11 at 0.9 gives 9.
            if (font.pixelSize() > 0) font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
        }
        painter.setFont(font);
        painter.setPen(AppColor::faint());
        // Measured with the font as shrunk above; the first font would cut too early.
        const QString shown = QFontMetricsF(font).elidedText(title, Qt::ElideRight, room);
        painter.drawText(QRectF(textLeft, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    EmptyEditorTrackViewModel track_;
};

// A track's empty row: the dashed outline where the video goes, the hint, and a hairline under every row but
// the last.
class EmptyTrackRowView : public QWidget {
public:
    EmptyTrackRowView(EmptyEditorTrackViewModel track, bool isTargeted, bool isLast, QWidget* parent = nullptr)
        : QWidget(parent), track_(std::move(track)), isTargeted_(isTargeted), isLast_(isLast)
    {
        setObjectName("emptyEditorTrackRow");
        setAccessibleName(emptyTrackText(track_.hint));
        setFixedHeight(int(track_.height));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setTargeted(bool targeted)
    {
        if (targeted == isTargeted_) return;
        isTargeted_ = targeted;
        // The outline is the one thing that depends on the flag, and only a row that holds video
        // draws it.
        if (track_.holdsVideo) update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (track_.holdsVideo) {
            // The dash pattern is divided by this width, so dashes and gaps keep their length when
            // the pen grows: at 1.4, 4 / 1.4 is about 2.86 pen widths, which is 4 again.
            const double width = isTargeted_ ? 1.4 : 1.0;
            // Flat caps matter for the dashes: QPen's default square cap would lengthen each by a
            // pen width and eat into the gaps.
            QPen pen(isTargeted_ ? AppColor::ink() : AppColor::faint(), width, Qt::SolidLine, Qt::FlatCap,
                     Qt::MiterJoin);
            pen.setMiterLimit(10);
            // Qt counts dashes in pen widths.
            pen.setDashPattern({4 / width, 3 / width});
            pen.setDashOffset(0);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const QRectF outline = QRectF(rect()).adjusted(14, 5, -14, -5);
            // The path runs through the middle of the stroke, so moving it in by half the width
            // keeps the outer edge in place for both widths. The radius shrinks with it: at 1.4
            // the inset is 0.7 and the radius 6.3, which leaves the outer corner at 7.
            const double inset = width / 2;
            painter.drawPath(roundedPath(outline.adjusted(inset, inset, -inset, -inset), 7 - inset));
        }
        // The outline begins at 14, so the hint inside it starts 12 further in. A video row 600
        // wide leaves 600 - 26 - 26 = 548 for the text.
        const double left = track_.holdsVideo ? 26 : 16;
        const QRectF hint(left, 0, std::max(0.0, width() - left - 26), height());
        const QFont font = textStyle(AppTextStyle::small);
        painter.setFont(font);
        painter.setPen(AppColor::faint());
        painter.drawText(hint, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(emptyTrackText(track_.hint), Qt::ElideRight, hint.width()));
        if (!isLast_) painter.fillRect(QRectF(0, height() - 1, width(), 1), AppColor::withOpacity(AppColor::line(), 0.5));
    }

private:
    EmptyEditorTrackViewModel track_;
    bool isTargeted_;
    bool isLast_;
};

// The ruler's ticks: one path, filled once.
class EmptyRulerView : public QWidget {
public:
    explicit EmptyRulerView(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName("emptyEditorRuler");
        setFixedHeight(emptyRulerHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    void setTicks(std::vector<EmptyEditorTickViewModel> ticks)
    {
        // Ticks that did not change cause no repaint.
        if (ticks == ticks_) return;
        ticks_ = std::move(ticks);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainterPath path;
        // A tick is a bar one wide, centred on its offset and standing on the bottom edge: offset
        // 10 and height 6 in the ruler of 24 cover 9.5 to 10.5 across and 18 to 24 down.
        for (const EmptyEditorTickViewModel& tick : ticks_)
            path.addRect(QRectF(tick.offset - 0.5, height() - tick.height, 1, tick.height));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, AppColor::withOpacity(AppColor::faint(), 0.7));
    }

private:
    std::vector<EmptyEditorTickViewModel> ticks_;
};

// The column right of the names: it tells the screen its width when it is shown and whenever that changes.
class EmptyLanesColumn : public QWidget {
public:
    explicit EmptyLanesColumn(EmptyTracksStore store, QWidget* parent = nullptr)
        : QWidget(parent), store_(std::move(store))
    {
        setObjectName("emptyEditorLanes");
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // Resizes before the column is visible are not reported, so showing it has to catch up
        // with the width it has by then.
        tell();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (isVisible() && event->size().width() != event->oldSize().width()) tell();
    }

private:
    void tell()
    {
        // The width the screen already holds is not sent again: a repaint or a change of height sends nothing.
        const double measured = width();
        // An exact comparison of doubles works here: the value comes from a whole-number width and
        // the reducer stores it unchanged.
        if (measured == store_.state().width) return;
        store_.send(Empty::Action(Empty::View{Empty::WidthMeasured{measured}}));
    }

    EmptyTracksStore store_;
};

// The dimmed play button, the zero times and what the tracks are for.
QWidget* emptyTransportLine()
{
    auto* line = new QWidget;
    line->setObjectName("emptyEditorTransport");
    line->setFixedHeight(46);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    auto* play = new RoundSymbol("play.fill", 30, false);
    // Without mouse input and focus the button is just a picture.
    play->setAttribute(Qt::WA_TransparentForMouseEvents);
    play->setFocusPolicy(Qt::NoFocus);
    auto* dim = new QGraphicsOpacityEffect(play);
    dim->setOpacity(0.35);
    play->setGraphicsEffect(dim);
    row->addWidget(play, 0, Qt::AlignVCenter);
    auto* now = new KitLabel("00:00.0", AppTextStyle::field, AppColor::faint(), QFont::Medium);
    now->setFixedWidth(56);
    now->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(now, 0, Qt::AlignVCenter);
    row->addWidget(new KitLabel("of 00:00.0", AppTextStyle::field, AppColor::faint()), 0, Qt::AlignVCenter);
    // The expanding spacer pushes the caption to the right end. The caption has a minimum width of
    // 0, so in a narrow window it gives way and cuts itself.
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* caption = new EmptyEditorLine("The tracks: your video in time, to play, cut and trim",
                                        caps(9, QFont::Medium, 0.7), AppColor::faint(), Qt::ElideRight);
    caption->setObjectName("emptyEditorTracksCaption");
    row->addWidget(caption, 0, Qt::AlignVCenter);
    return line;
}

} // namespace

EmptyEditorTracksView::EmptyEditorTracksView(
    StoreKit::ScopedStore<EmptyEditorReducer::State, EmptyEditorReducer::Action> store, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName("emptyEditorTracks");
    // The automatic fill uses the palette's Window colour, which is why that role is set to the
    // canvas next.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColor::canvas());
    setPalette(palette);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 8);
    stack->setSpacing(0);
    stack->addWidget(new Hairline);
    stack->addWidget(emptyTransportLine());
    stack->addWidget(new Hairline);

    block_ = new QWidget;
    block_->setObjectName("emptyEditorTrackBlock");
    auto* row = new QHBoxLayout(block_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* names = new QWidget;
    names->setFixedWidth(emptyNameWidth);
    names_ = new QVBoxLayout(names);
    names_->setContentsMargins(0, 0, 0, 0);
    names_->setSpacing(0);
    // This gap is item 0 and the stretch after it is last; drawTracks inserts the names between
    // them, from index 1.
    names_->addSpacing(emptyRulerHeight);
    names_->addStretch(1);
    row->addWidget(names);
    row->addWidget(new Hairline(true));
    auto* lanes = new EmptyLanesColumn(store_);
    lanes_ = new QVBoxLayout(lanes);
    lanes_->setContentsMargins(0, 0, 0, 0);
    lanes_->setSpacing(0);
    auto* ruler = new EmptyRulerView;
    ruler_ = ruler;
    // The ruler is item 0 here, as the gap is in the names column, so one index serves both
    // layouts.
    lanes_->addWidget(ruler);
    lanes_->addStretch(1);
    row->addWidget(lanes, 1);
    stack->addWidget(block_);

    const EmptyEditorViewModel& view = store_.state().view;
    // Drawn from the current state before observing. This needs block_ and both column layouts, so
    // it cannot come earlier.
    drawTracks(view.tracks);
    ruler->setTicks(view.ticks);
    // Tracks, ticks and targeting are observed apart, so new ticks after a change of width do not
    // rebuild the track widgets.
    store_.observe(
        this, [](const Empty::State& state) { return state.view.tracks; },
        [this](const std::vector<EmptyEditorTrackViewModel>& tracks) { drawTracks(tracks); });
    store_.observe(
        this, [](const Empty::State& state) { return state.view.ticks; },
        [ruler](const std::vector<EmptyEditorTickViewModel>& ticks) { ruler->setTicks(ticks); });
    store_.observe(
        this, [](const Empty::State& state) { return state.view.isTargeted; },
        [this](bool targeted) {
            for (QWidget* widget : trackWidgets_) {
                // The list holds names and rows mixed; the cast picks out the rows.
                if (auto* track = dynamic_cast<EmptyTrackRowView*>(widget)) track->setTargeted(targeted);
            }
        });
}

void EmptyEditorTracksView::drawTracks(const std::vector<EmptyEditorTrackViewModel>& tracks)
{
    // Deleting the widgets also removes them from their layouts, which leaves the first item and
    // the stretch, so the indices below hold on a redraw too.
    for (QWidget* widget : trackWidgets_) delete widget;
    trackWidgets_.clear();
    // Rows made in the middle of a drag must start highlighted, since the observer reports a
    // change of targeting, not new rows.
    const bool targeted = store_.state().view.isTargeted;
    double height = emptyRulerHeight;
    for (size_t index = 0; index < tracks.size(); ++index) {
        const auto& track = tracks[index];
        auto* name = new EmptyTrackNameView(track);
        // The first track goes to index 1 and the second to 2, in both columns, which keeps names
        // and rows paired.
        names_->insertWidget(int(index) + 1, name);
        auto* row = new EmptyTrackRowView(track, targeted, index + 1 == tracks.size());
        lanes_->insertWidget(int(index) + 1, row);
        trackWidgets_.push_back(name);
        trackWidgets_.push_back(row);
        height += track.height;
    }
    // The block is as high as the ruler and its tracks: with heights of 40 and 30 that is 24 + 40
    // + 30 = 94. With no tracks the ruler's 24 remain.
    block_->setFixedHeight(int(height));
}

} // namespace EditorFeature

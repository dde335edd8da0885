/*
 * Draws the trash notice as a bar and reports its appearance and Undo clicks through one callback.
 * The store constructor builds on the callback one: it translates view actions into the reducer's,
 * then follows the store, so notices come down through setNotice() and actions go up through
 * send_. layOut() decides the wrapping both for measuring in heightForWidth() and for painting in
 * Sentence, so the two agree only while they use the same font and width. The children have no
 * layout; resizeEvent() places them by hand.
 */
#include "TrashNoticeView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/LineButton.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace LibraryFeature {

using namespace DesignKit;

namespace {

// resizeEvent() casts the insets and the gap to int, so a fractional value would make its text
// width differ from the one heightForWidth() measures.
constexpr double sideInset = 14; // AppSpacing.xl
constexpr double topInset = 8;   // AppSpacing.md
constexpr double gap = 8;
constexpr int mostLines = 3;

struct Laid {
    std::vector<QString> lines;
    double lineHeight = 0;
};

// The sentence wrapped at a width, at most three lines, the third cut at its end when more would follow.
Laid layOut(const QString& text, const QFont& font, double width)
{
    Laid laid;
    const QFontMetricsF metrics(font);
    laid.lineHeight = metrics.lineSpacing();
    // The line height is already set here, so a caller can still reserve a line for an empty text.
    // The width can be negative when the bar is narrower than its insets and button.
    if (text.isEmpty() || width <= 0) return laid;
    QTextLayout layout(text, font);
    QTextOption option;
    // A word is broken only when it does not fit on a line by itself, so a long name without
    // spaces still wraps.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> spans;
    // All lines are laid out, not just the first three, because their number tells whether the
    // text goes on past the third.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    for (std::size_t i = 0; i < spans.size() && int(i) < mostLines; ++i) {
        // The whole rest of the text is elided, from the third line's start. The third line alone
        // would fit the width and get no ellipsis. With five lines the third is cut; with exactly
        // three it is drawn in full below.
        if (int(i) == mostLines - 1 && spans.size() > std::size_t(mostLines)) {
            laid.lines.push_back(metrics.elidedText(text.mid(spans[i].first), Qt::ElideRight, width));
        } else {
            laid.lines.push_back(text.mid(spans[i].first, spans[i].second).trimmed());
        }
    }
    return laid;
}

} // namespace

// The sentence, in the detail style and the secondary colour, as plain text.
class TrashNoticeView::Sentence : public QWidget {
public:
    explicit Sentence(QWidget* parent)
        : QWidget(parent)
        , font_(textStyle(AppTextStyle::detail))
    {
    }
    void setText(const QString& text)
    {
        text_ = text;
        update();
    }
    const QFont& font() const { return font_; }
    Laid laidOut(double width) const { return layOut(text_, font_, width); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Wrapped afresh on every paint, so there is no stored layout to renew when the text or
        // the width changes.
        const Laid laid = laidOut(width());
        QPainter painter(this);
        painter.setFont(font_);
        painter.setPen(AppColor::secondary());
        // Centres the block of lines: at height 40 with two lines of 16, the first starts at (40 -
        // 32) / 2 = 4.
        const double top = (height() - laid.lineHeight * double(laid.lines.size())) / 2;
        for (std::size_t i = 0; i < laid.lines.size(); ++i) {
            painter.drawText(QRectF(0, top + laid.lineHeight * double(i), width(), laid.lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, laid.lines[i]);
        }
    }

private:
    QString text_;
    QFont font_;
};

TrashNoticeView::TrashNoticeView(std::function<void(const TrashNoticeViewAction&)> send, QWidget* parent)
    : QWidget(parent)
    , send_(std::move(send))
    , hairline_(new Hairline(false, this))
    , sentence_(new Sentence(this))
    , undo_(new LineButton(QString(), LineButtonStyle(AppControlHeight::small), this))
{
    setObjectName(QStringLiteral("trashNotice"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    undo_->setObjectName(QStringLiteral("undoTrash"));
    connect(undo_, &QAbstractButton::clicked, this, [this] {
        if (send_) send_({TrashNoticeViewAction::UndoTapped{}});
    });
    // Hides the children from the start. notice_ is already empty, so this counts as no change and
    // asks for no new geometry.
    setNotice(std::nullopt);
}

TrashNoticeView::TrashNoticeView(const ViewStore& store, QWidget* parent)
    : TrashNoticeView(
          [store](const TrashNoticeViewAction& action) {
              std::visit(
                  [&](const auto& sent) {
                      using Sent = std::decay_t<decltype(sent)>;
                      // All but OnAppear is sent as UndoTapped, so a further view action needs its
                      // own branch here.
                      if constexpr (std::is_same_v<Sent, TrashNoticeViewAction::OnAppear>) {
                          store.send(TrashNoticeReducer::View{TrashNoticeReducer::OnAppear{}});
                      } else {
                          store.send(TrashNoticeReducer::View{TrashNoticeReducer::UndoTapped{}});
                      }
                  },
                  action.value);
          },
          parent)
{
    // The store's present notice is shown first, then its changes. Getting an equal notice again
    // does not lay the bar out anew.
    setNotice(store.state().notice);
    store.observe(
        this, [](const TrashNoticeReducer::State& state) { return state.notice; },
        [this](const std::optional<TrashNoticeViewModel>& notice) { setNotice(notice); });
}

void TrashNoticeView::setNotice(const std::optional<TrashNoticeViewModel>& notice)
{
    // Compared before the assignment below, after which the two would be equal.
    const bool changed = notice != notice_;
    notice_ = notice;
    hairline_->setVisible(notice_.has_value());
    sentence_->setVisible(notice_.has_value());
    undo_->setVisible(notice_.has_value());
    if (notice_) {
        sentence_->setText(notice_->text);
        // The title is set before the size hint is read, here and in the placing further down.
        undo_->setText(notice_->undoTitle);
        undo_->resize(undo_->sizeHint());
    }
    if (changed) {
        updateGeometry();
        // Placed at once, so the bar is right before the layout that holds it runs.
        resizeEvent(nullptr);
        update();
    }
}

int TrashNoticeView::heightForWidth(int width) const
{
    if (!notice_) return 0;
    // Takes off the same parts as resizeEvent(): at width 300 with a button 60 wide, 300 - 28 - 8
    // - 60 = 204 is left for the text.
    const double textWidth = width - 2 * sideInset - gap - undo_->sizeHint().width();
    const Laid laid = sentence_->laidOut(textWidth);
    const double content = std::max(laid.lineHeight * double(std::max<std::size_t>(1, laid.lines.size())),
                                    double(undo_->sizeHint().height()));
    // The 1 is the hairline. Two lines of 16 beside a button 24 high give 1 + 32 + 16 = 49;
    // rounding up keeps a fractional line height from clipping the last line.
    return 1 + int(std::ceil(content + 2 * topInset));
}

int TrashNoticeView::textLines() const
{
    if (!notice_) return 0;
    // Measured at the width the sentence was last given, so the answer is current only once the
    // bar has been placed.
    return int(sentence_->laidOut(sentence_->width()).lines.size());
}

QSize TrashNoticeView::sizeHint() const
{
    // A very narrow bar, as before its first layout, would wrap into more lines and ask for too
    // much height; 240 is the least width measured.
    const int width = std::max(this->width(), 240);
    return {width, heightForWidth(width)};
}

QSize TrashNoticeView::minimumSizeHint() const
{
    return {0, heightForWidth(std::max(width(), 240))};
}

void TrashNoticeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Sent at every show, not just the first; the reducer ignores it while it is observing or once
    // it has finished.
    if (send_) send_({TrashNoticeViewAction::OnAppear{}});
}

void TrashNoticeView::resizeEvent(QResizeEvent*)
{
    // The event must stay unread, since setNotice() calls this with a null one.
    hairline_->setGeometry(0, 0, width(), 1);
    const QSize button = undo_->sizeHint();
    const int barTop = 1;
    // Without a notice the bar may be 0 high, and the clamp keeps the sizes below from going
    // negative.
    const int barHeight = std::max(0, height() - barTop);
    undo_->setGeometry(width() - int(sideInset) - button.width(), barTop + (barHeight - button.height()) / 2,
                       button.width(), button.height());
    const int textLeft = int(sideInset);
    const int textWidth = std::max(0, undo_->x() - int(gap) - textLeft);
    sentence_->setGeometry(textLeft, barTop + int(topInset), textWidth, std::max(0, barHeight - 2 * int(topInset)));
}

void TrashNoticeView::paintEvent(QPaintEvent*)
{
    if (!notice_) return;
    QPainter painter(this);
    // Leaves the top row of pixels to the hairline.
    painter.fillRect(rect().adjusted(0, 1, 0, 0), AppColor::raised());
}

} // namespace LibraryFeature

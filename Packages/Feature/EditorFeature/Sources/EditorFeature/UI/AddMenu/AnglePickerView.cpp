/*
 * Draws the angle picker: a scrolling list of recordings, each with a thumbnail and two lines of
 * text, above a button for choosing a file. setPicker() takes in each new view, and layRows()
 * matches its rows by id to the widgets already there. After a scroll, a change of the list's
 * range or a show, tellShown() runs from the event queue and reports the rows near sight that have
 * no still. The stills come back through a later setPicker().
 */
#include "EditorFeature/UI/AddMenu/AnglePickerView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotText.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/RawValue.h>
#include <DesignKit/WrappedText.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace EditorFeature {

using namespace DesignKit;

namespace {

QString pickerText(const std::string& text)
{
    return QString::fromStdString(text);
}

constexpr QSizeF thumbnailSize{46, 30};

} // namespace

AngleCandidateRowView::AngleCandidateRowView(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("angleRow"));
    setFocusPolicy(Qt::NoFocus);
    // tellShown() works out which rows are in sight from this height, so all rows must share it.
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AngleCandidateRowView::setRow(const AngleCandidateRowViewModel& row)
{
    // Most rows are unchanged when one still arrives; they return here without a repaint.
    if (row == row_) return;
    row_ = row;
    // A row that is not choosable emits no clicked(), so no CandidateTapped is sent for it.
    setEnabled(row_.isChoosable);
    setAccessibleName(pickerText(row_.name));
    setAccessibleDescription(pickerText(row_.detail));
    update();
}

QSize AngleCandidateRowView::sizeHint() const
{
    return {200, rowHeight};
}

void AngleCandidateRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!row_.isChoosable) painter.setOpacity(0.5);
    else if (isDown()) painter.setOpacity(0.7);

    const double inset = rawValue(AppSpacing::sm);
    const QRectF thumb(QPointF(inset, (height() - thumbnailSize.height()) / 2), thumbnailSize);
    // The still may be missing, hold no image or hold a null one; all three end in the plain frame
    // below.
    const QImage* image = row_.picture && row_.picture->image ? row_.picture->image.get() : nullptr;
    if (image && !image->isNull()) {
        // Scaled with its proportions kept until it fills the frame; the overflow is cut off.
        if (image != thumbnailOf_) {
            // Scaled in device pixels to stay sharp. At a ratio of 2 the frame is 92 by 60 pixels,
            // and a 1920 by 1080 image becomes 106 by 60. That is drawn as 53 by 30 points, so 3.5
            // points are cut off at each side.
            const qreal ratio = devicePixelRatioF();
            thumbnail_ = QPixmap::fromImage(image->scaled((thumbnailSize * ratio).toSize(), Qt::KeepAspectRatioByExpanding,
                                                          Qt::SmoothTransformation));
            thumbnail_.setDevicePixelRatio(ratio);
            // Remembers which image the pixmap was made from, so that painting again skips the
            // costly smooth scaling.
            thumbnailOf_ = image;
        }
        // The clip must end with the thumbnail, or it would cut away the text drawn later.
        painter.save();
        painter.setClipPath(roundedPath(thumb, AppRadius::thumbnail));
        const QSizeF drawn = thumbnail_.deviceIndependentSize();
        painter.drawPixmap(QPointF(thumb.center().x() - drawn.width() / 2, thumb.center().y() - drawn.height() / 2),
                           thumbnail_);
        painter.restore();
    } else {
        fillRounded(painter, thumb, rawValue(AppRadius::thumbnail), AppColor::raised());
    }
    // Drawn after the still, so the line lies over its edge.
    strokeRoundedInside(painter, thumb, rawValue(AppRadius::thumbnail), AppColor::line());

    const double textLeft = thumb.right() + 9;
    // Never negative, even when the row is narrower than its thumbnail and margins.
    const double textWidth = std::max(0.0, width() - textLeft - inset - 2);
    const QFont nameFont = textStyle(AppTextStyle::body);
    const QFont detailFont = textStyle(AppTextStyle::tag);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF detailMetrics(detailFont);
    // The two lines and the 3 points between them are centred as one block.
    const double column = nameMetrics.height() + 3 + detailMetrics.height();
    const double top = (height() - column) / 2;
    painter.setFont(nameFont);
    painter.setPen(AppColor::ink());
    // The name is shortened in the middle, which keeps its start and its end readable; the detail
    // loses its end.
    painter.drawText(QRectF(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(pickerText(row_.name), Qt::ElideMiddle, textWidth));
    painter.setFont(detailFont);
    painter.setPen(row_.detailIsWarning ? AppColor::warning() : AppColor::faint());
    painter.drawText(QRectF(textLeft, top + nameMetrics.height() + 3, textWidth, detailMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     detailMetrics.elidedText(pickerText(row_.detail), Qt::ElideRight, textWidth));
}

AnglePickerView::AnglePickerView(AddMenuStore store, const AnglePickerViewModel& picker, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("anglePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(11);
    title_ = new DotText(pickerText(picker.title), DotText::Size::panel, AppColor::ink(), this);
    column->addWidget(title_, 0, Qt::AlignLeft);
    intro_ = new WrappedText(pickerText(picker.intro), textStyle(AppTextStyle::detail), AppColor::note(), 2,
                             Qt::AlignLeft, this);
    column->addWidget(intro_);

    list_ = new QScrollArea(this);
    list_->setObjectName(QStringLiteral("angleList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setAutoFillBackground(false);
    listContent_ = new QWidget;
    listContent_->setAutoFillBackground(false);
    listColumn_ = new QVBoxLayout(listContent_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(2);
    // This stretch stays last: layRows() inserts the rows before it, so a short list keeps to the
    // top.
    listColumn_->addStretch(1);
    list_->setWidget(listContent_);
    column->addWidget(list_);
    // Queued: the rows' places are laid out after the scroll or the list changes.
    const auto tell = [this] { QMetaObject::invokeMethod(this, [this] { tellShown(); }, Qt::QueuedConnection); };
    // The value changes on a scroll, the range when rows are added or removed or the list changes
    // height. Either can bring new rows into sight.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, tell);
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, tell);

    rule_ = new DottedRule(this);
    auto* ruleBox = new QWidget(this);
    auto* ruleColumn = new QVBoxLayout(ruleBox);
    ruleColumn->setContentsMargins(0, int(rawValue(AppSpacing::xxxs)), 0, int(rawValue(AppSpacing::xxxs)));
    // The layout makes `ruleBox` the rule's parent. setPicker() hides the rule through
    // parentWidget(), so the box has to stay directly around it, or more than the rule and its
    // margins would vanish.
    ruleColumn->addWidget(rule_);
    column->addWidget(ruleBox);

    file_ = new LineButton(pickerText(picker.fileTitle), LineButtonStyle(AppControlHeight::compact), this);
    file_->setObjectName(QStringLiteral("angleFile"));
    file_->setToolTip(pickerText(picker.fileHelp));
    file_->setFocusPolicy(Qt::NoFocus);
    connect(file_, &QAbstractButton::clicked, this,
            [this] { store_.send(AddMenuReducer::View{AddMenuReducer::FileTapped{}}); });
    column->addWidget(file_, 0, Qt::AlignLeft);
    setPicker(picker);
}

void AnglePickerView::setPicker(const AnglePickerViewModel& picker)
{
    title_->setText(pickerText(picker.title));
    if (intro_->text() != pickerText(picker.intro)) intro_->setText(pickerText(picker.intro));
    file_->setText(pickerText(picker.fileTitle));
    file_->setToolTip(pickerText(picker.fileHelp));
    layRows(picker.rows);
    // Without recordings the list and the rule both go, leaving the title, the intro and the file
    // button.
    const bool hasRows = !picker.rows.empty();
    list_->setFixedHeight(int(std::lround(picker.listHeight)));
    list_->setVisible(hasRows);
    rule_->parentWidget()->setVisible(hasRows);
}

// Reuses the widget of each id that stays. Going from A, B, C to C, A, D keeps A and C, makes D
// and deletes B. Ids are expected to be distinct within `rows`.
void AnglePickerView::layRows(const std::vector<AngleCandidateRowViewModel>& rows)
{
    std::unordered_map<FoundationKit::Uuid, AngleCandidateRowView*> kept;
    for (auto* view : rows_) kept.emplace(view->row().id, view);
    std::vector<AngleCandidateRowView*> next;
    next.reserve(rows.size());
    for (const auto& row : rows) {
        AngleCandidateRowView* view = nullptr;
        if (const auto found = kept.find(row.id); found != kept.end()) {
            view = found->second;
            // What is left in `kept` after the loop are the widgets whose recording is gone.
            kept.erase(found);
        } else {
            view = new AngleCandidateRowView(listContent_);
            // The id is read from the view at the click, so the closure needs no copy of the row.
            connect(view, &QAbstractButton::clicked, this, [this, view] {
                store_.send(AddMenuReducer::View{AddMenuReducer::CandidateTapped{view->row().id}});
            });
        }
        view->setRow(row);
        next.push_back(view);
    }
    // Deleting a widget also takes it out of the layout. `rows_` holds the old addresses until the
    // end of this method, so until then it may be compared but its views not used.
    for (auto& gone : kept) delete gone.second;
    // Put in the new order only when it changed: taking rows out and in again would jump the scroll.
    if (next != rows_) {
        // All are taken out first, so that inserting at index i puts row i at place i with the
        // stretch behind them. For a new view the removal does nothing.
        for (auto* view : next) listColumn_->removeWidget(view);
        for (std::size_t i = 0; i < next.size(); ++i) listColumn_->insertWidget(int(i), next[i]);
        // Qt keeps a child hidden when it is made after its parent was shown, so new rows need
        // this call.
        for (auto* view : next) view->show();
    }
    rows_ = std::move(next);
}

void AnglePickerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Queued so that the layout can settle first. Needed at each show, because tellShown() does
    // nothing while the picker is hidden.
    QMetaObject::invokeMethod(this, [this] { tellShown(); }, Qt::QueuedConnection);
}

void AnglePickerView::tellShown()
{
    // A queued call may arrive after the picker was closed or its list emptied.
    if (!isVisible() || !list_->isVisible()) return;
    const int top = list_->verticalScrollBar()->value();
    const int sight = list_->viewport()->height();
    // By the rows' fixed pitch, not their geometry: rows just added have no place until the layout runs.
    const int pitch = AngleCandidateRowView::rowHeight + listColumn_->spacing();
    // `last` is one past the end and reaches a further screenful down. With a pitch of 42, a
    // scroll of 100 and 208 in sight, `first` is 2 and `last` is 516 / 42 + 1 = 13, so rows 2 to
    // 12 are looked at if there are that many.
    const std::size_t first = std::size_t(std::max(0, top / pitch));
    const std::size_t last = std::min(rows_.size(), std::size_t(std::max(0, (top + 2 * sight) / pitch + 1)));
    std::vector<FoundationKit::Uuid> ids;
    for (std::size_t i = first; i < last; ++i) {
        const auto& row = rows_[i]->row();
        // insert() succeeds only for an id not told before, so a row is reported once, even if its
        // still never comes. A row that has its still is not recorded as told.
        if (!row.picture && told_.insert(row.id).second) ids.push_back(row.id);
    }
    // Scrolling over rows already reported sends nothing to the store.
    if (ids.empty()) return;
    store_.send(AddMenuReducer::View{AddMenuReducer::RowsShown{std::move(ids)}});
}

} // namespace EditorFeature

/*
 * Runs the strip above the library list: the scope pill, a search button that comes and goes with
 * the list, and the add button. Clicks change nothing here; they go out as actions, and the new
 * state comes back through the setters, which then bring the popover in line. The popover and its
 * projects view are built at first need, so the list and projects state that arrive earlier are
 * held until then.
 */
#include "LibraryFeature/UI/List/LibraryHeaderView.h"

#include "LibraryFeature/UI/LibraryStrings.h"
#include "LibraryFeature/UI/List/RecordingRowView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/KeptPictures.h>
#include <DesignKit/Painting.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/Stacks.h>
#include <DesignKit/Symbols.h>

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace LibraryFeature {

using namespace DesignKit;

namespace {

constexpr double inset = 8;   // AppSpacing.md
constexpr double spacing = 6; // AppSpacing.sm
constexpr double symbolBox = 13;
constexpr double chevronBox = 9;

// Used for both measuring and painting; were the two to differ, the title would be cut or leave a
// gap.
QFont titleFont()
{
    return textStyle(AppTextStyle::body, QFont::DemiBold);
}

QFont countFont()
{
    return textStyle(AppTextStyle::small);
}

} // namespace

// The scope button's pill. The title gives way first when room is short; the count's digits are all equally
// wide, so the pill keeps its width between counts of as many digits.
class LibraryHeaderView::ScopePill : public QAbstractButton {
public:
    explicit ScopePill(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("scopeButton"));
        setToolTip(LibraryStrings::Grouping::scopeHelp);
        // The pill may shrink below its hint but not grow past it, so spare width goes to the
        // stretch beside it.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        setFocusPolicy(Qt::NoFocus);
    }

    QString symbol, title, count;

    void set(const QString& symbol, const QString& title, const QString& count)
    {
        // Setting the same texts again costs neither a layout pass nor a repaint.
        if (symbol == this->symbol && title == this->title && count == this->count) return;
        this->symbol = symbol;
        this->title = title;
        this->count = count;
        setAccessibleName(title + QStringLiteral(", ") + count);
        updateGeometry();
        update();
    }

    // The pill's width with no title: 16 for the insets, 13 for the symbol, 18 for three gaps and
    // 9 for the chevron, so 56 plus the count. paintScopePill works out the same sum; change both
    // together.
    double fixedWidth() const
    {
        return inset * 2 + symbolBox + spacing * 3 + countWidth_.of(countFont(), count) + chevronBox;
    }
    QSize sizeHint() const override
    {
        // Rounded up, since losing a fraction of a point would make the title too wide for its
        // room and cut it with an ellipsis.
        return {int(std::ceil(fixedWidth() + titleWidth_.of(titleFont(), title))),
                int(rawValue(AppControlHeight::regular))};
    }
    QSize minimumSizeHint() const override { return {int(std::ceil(fixedWidth())), sizeHint().height()}; }

protected:
    // Clicks in the corners outside the rounding miss the pill.
    bool hitButton(const QPoint& pos) const override { return roundedPath(rect(), AppRadius::field).contains(pos); }
    // Drawn from a kept picture: the rounded fill and line are spread over threads by the paint engine, and each
    // new panel would shape and cut the title again. The pictures are shared by the pills of the thread.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Kept only where its pixels fall one to one on whole device pixels; anything else is painted straight.
        const QTransform& device = painter.deviceTransform();
        const QPointF origin = device.map(QPointF(0, 0));
        // Turned, skewed, mirrored or unevenly scaled painters are ruled out, as is an origin
        // between pixels. At a scale of 1.5, a pill at x 4 starts on pixel 6 and uses the picture,
        // while one at x 3 starts at 4.5 and is painted straight.
        if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0
            || origin != QPointF(std::round(origin.x()), std::round(origin.y())))
            return paintScopePill(painter, QSizeF(size()), symbol, title, count);
        // The key to a kept picture: texts, fonts, size and scale. A changed count or a move to a
        // screen of another scale therefore asks for a different picture.
        const Look look{size(), device.m11(), symbol, title, count, titleFont(), countFont()};
        const QPixmap& picture = DesignKit::keptPicture(keptPictures(), look, QSizeF(look.size), look.ratio,
                                                        [&](QPainter& p) {
                                                            paintScopePill(p, QSizeF(look.size), symbol, title, count);
                                                        });
        painter.drawPixmap(0, 0, picture);
    }

private:
    // The last text measured in a font: layouts ask for the size hints many times over, and each measuring
    // shapes the text anew.
    struct Measured {
        QFont font;
        QString text;
        std::optional<double> width;

        double of(const QFont& font, const QString& text)
        {
            if (!width || !(this->font == font && this->text == text)) {
                this->font = font;
                this->text = text;
                width = QFontMetricsF(font).horizontalAdvance(text);
            }
            return *width;
        }
    };
    struct Look {
        QSize size;
        double ratio;
        QString symbol, title, count;
        QFont titleFont, countFont;

        bool operator==(const Look& other) const
        {
            return size == other.size && ratio == other.ratio && symbol == other.symbol && title == other.title
                   && count == other.count && titleFont == other.titleFont && countFont == other.countFont;
        }
    };

    static std::deque<std::pair<Look, QPixmap>>& keptPictures()
    {
        // One store for each thread, so pills share pictures without locking.
        thread_local std::deque<std::pair<Look, QPixmap>> kept;
        return kept;
    }

    // Each remembers a single text, so title and count need one apiece; sharing one would measure
    // anew at every switch. Mutable because the size hints are const.
    mutable Measured titleWidth_, countWidth_;
};

// Paints from left to right, giving the title whatever the fixed parts leave. With a pill 120 wide
// and a count 14 wide, the fixed parts take 70 and the title 50: symbol at 8, title from 27 to 77,
// count at 83, chevron from 103 to 112, then the 8-point inset.
void LibraryHeaderView::paintScopePill(QPainter& painter, QSizeF size, const QString& symbol, const QString& title,
                                       const QString& count)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(QPointF(0, 0), size);
    const double radius = rawValue(AppRadius::field);
    fillRounded(painter, bounds, radius, AppColor::raised());
    strokeRoundedInside(painter, bounds, radius, AppColor::line());

    double x = inset;
    Symbols::paint(painter, QRectF(x, 0, symbolBox, bounds.height()), symbol, 11, AppColor::secondary());
    x += symbolBox + spacing;
    const QFont font = titleFont();
    const QFont small = countFont();
    const double countWidth = QFontMetricsF(small).horizontalAdvance(count);
    const double fixedWidth = inset * 2 + symbolBox + spacing * 3 + countWidth + chevronBox;
    // Held at 0 when the pill is narrower than its fixed parts.
    const double titleWidth = std::max(0.0, bounds.width() - fixedWidth);
    painter.setFont(font);
    painter.setPen(AppColor::ink());
    painter.drawText(QRectF(x, 0, titleWidth, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(font).elidedText(title, Qt::ElideRight, titleWidth));
    x += titleWidth + spacing;
    painter.setFont(small);
    painter.setPen(AppColor::note());
    // The extra point is slack against clipping the last digit; x moves on without it, so the
    // chevron stays in place.
    painter.drawText(QRectF(x, 0, countWidth + 1, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft, count);
    x += countWidth + spacing;
    Symbols::paint(painter, QRectF(x, 0, chevronBox, bounds.height()), QStringLiteral("chevron.down"), 8,
                   AppColor::secondary());
    painter.restore();
}

LibraryHeaderView::LibraryHeaderView(Send send, ProjectsView::Send projectsSend, QWidget* parent)
    : QWidget(parent), send_(std::move(send)), projectsSend_(std::move(projectsSend))
{
    setObjectName(QStringLiteral("libraryHeader"));
    auto* stack = hStack(AppSpacing::xs, this);
    pill_ = new ScopePill(this);
    stack->addWidget(pill_, 0, Qt::AlignVCenter);
    stack->addStretch(1);
    stack->addSpacing(int(rawValue(AppSpacing::xs)));
    add_ = new RoundSymbol(QStringLiteral("plus"), AppControlHeight::small, false, this);
    add_->setObjectName(QStringLiteral("addButton"));
    add_->setToolTip(plainToolTip(LibraryStrings::addHelp));
    add_->setAccessibleName(LibraryStrings::importMedia);
    add_->setFocusPolicy(Qt::NoFocus);
    stack->addWidget(add_, 0, Qt::AlignVCenter);
    connect(pill_, &QAbstractButton::clicked, this,
            [this] { send_({LibraryListAction::ScopePopoverToggled{!state_.isScopePopoverOpen}}); });
    connect(add_, &QAbstractButton::clicked, this, [this] { send_({LibraryListAction::AddTapped{}}); });
}

LibraryHeaderView::~LibraryHeaderView()
{
    // The callback uses state_ and send_, which are gone once this destructor has run, so a
    // popover that hides later must not reach it.
    if (popover_) popover_->onClosedByUser = nullptr;
}

// Builds the popover and the projects view together on the first call, without showing them; later
// calls return the same one.
CoordinatorsKit::Popover* LibraryHeaderView::popover()
{
    if (popover_) return popover_;
    popover_ = new CoordinatorsKit::Popover(*pill_, CoordinatorsKit::ArrowEdge::bottom);
    popover_->setObjectName(QStringLiteral("scopePopover"));
    popover_->setAutoFillBackground(true);
    // The canvas colour out to a one-point line, so it stands apart from the panel under it.
    QPalette ground = popover_->palette();
    ground.setColor(QPalette::Window, AppColor::canvas());
    ground.setColor(QPalette::WindowText, AppColor::line());
    popover_->setPalette(ground);
    popover_->setFrameStyle(QFrame::Box | QFrame::Plain);
    popover_->setLineWidth(1);
    // The line stands inside the 10-point margin, so the popover stays 248 points wide.
    const int margin = int(rawValue(AppSpacing::lg)) - 1;
    popover_->layout()->setContentsMargins(margin, margin, margin, margin);
    projects_ = new ProjectsView(projectsSend_);
    projects_->setList(*list_.projects);
    // Hands over the state that came before the view existed, then drops it, as later ones go
    // straight to the view.
    if (projectsState_) projects_->setState(*projectsState_);
    projectsState_.reset();
    popover_->setContent(projects_);
    // Hidden by anything but the state (a click outside, Escape): the panel hears that it closed.
    popover_->onClosedByUser = [this] {
        // When the state itself closes the popover, the flag is already false by the time it
        // hides, so no action is echoed back to the store.
        if (state_.isScopePopoverOpen) send_({LibraryListAction::ScopePopoverToggled{false}});
    };
    return popover_;
}

ProjectsView* LibraryHeaderView::projectsView()
{
    // Called only to make sure the view exists; the popover stays as it was.
    popover();
    return projects_;
}

QAbstractButton* LibraryHeaderView::scopeButton() const
{
    return pill_;
}

void LibraryHeaderView::setList(const LibraryViewModel& list)
{
    pill_->set(list.scopeSymbol, list.scopeTitle, list.countText);
    if (list.showsSearch && !search_) {
        // Takes its active look from the state already held, since setState may have run before
        // there was a button to tell.
        search_ = new RoundSymbol(QStringLiteral("magnifyingglass"), AppControlHeight::small,
                                  state_.isSearchActive(), this);
        search_->setObjectName(QStringLiteral("searchButton"));
        search_->setToolTip(LibraryStrings::Search::placeholder);
        search_->setAccessibleName(LibraryStrings::Search::placeholder);
        search_->setFocusPolicy(Qt::NoFocus);
        auto* stack = static_cast<QHBoxLayout*>(layout());
        // Placed by the add button's index, so it lands just before it, after the stretch and
        // spacing.
        stack->insertWidget(stack->indexOf(add_), search_, 0, Qt::AlignVCenter);
        connect(search_, &QAbstractButton::clicked, this, [this] { send_({LibraryListAction::SearchToggled{}}); });
    } else if (!list.showsSearch && search_) {
        delete search_;
        // Cleared so that setState skips the button and a later list can build a new one.
        search_ = nullptr;
    }
    // Must come before list_ is replaced, or both sides would be equal and the projects view would
    // never hear of a change.
    if (projects_ && list.projects != list_.projects) projects_->setList(*list.projects);
    list_ = list;
}

void LibraryHeaderView::setState(const LibraryHeaderState& state)
{
    // Stored first: followPopover and the popover's callback both read it.
    state_ = state;
    if (search_) search_->setActive(state_.isSearchActive());
    followPopover();
}

void LibraryHeaderView::setProjectsState(const ProjectsViewState& state)
{
    if (projects_) {
        projects_->setState(state);
    } else {
        // Only the latest state is kept while there is no view to take it.
        projectsState_ = state;
    }
}

void LibraryHeaderView::followPopover()
{
    // A popover not yet built counts as closed. Going past this line with a closed state thus
    // means that popover_ exists and is visible, which is why dismiss() below needs no null test.
    if (state_.isScopePopoverOpen == (popover_ && popover_->isVisible())) return;
    if (state_.isScopePopoverOpen) {
        // Only from a header on screen: a hidden panel has nothing to hang it on.
        if (!isVisible()) return;
        popover()->popUp();
    } else {
        popover_->dismiss();
    }
}

void LibraryHeaderView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up on an opening that was asked for while the header was hidden. Qt marks a widget
    // visible before it sends this event, so the isVisible() test now passes.
    followPopover();
}

} // namespace LibraryFeature

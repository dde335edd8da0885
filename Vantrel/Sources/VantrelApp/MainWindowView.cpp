/*
 * Lays out the main window and paints its dotted ground. The header stands above a row whose list
 * panel, main place and divider are positioned by hand: sidebar_ is the width the user chose,
 * shownWidth_ is how much of the panel and its one-pixel hairline is out at the moment. The slide
 * animation and the divider drag both write shownWidth_ and then call layRow, which alone turns
 * the two widths into geometry. State signals start a slide, while notice signals replace the card
 * floating in the bottom right corner.
 */
#include "VantrelApp/MainWindowView.h"

#include "VantrelApp/CornerNotice.h"
#include "VantrelApp/HeaderBar.h"
#include "VantrelApp/MainWindowCoordinator.h"

#include <CoordinatorsKit/PlaceView.h>
#include <CoordinatorsKit/SlotPresenter.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/DotGround.h>
#include <DesignKit/Hairline.h>
#include <FoundationKit/DefaultsSuite.h>

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <cmath>

namespace VantrelApp {

namespace {

// NaN passes through unchanged, since every comparison with it is false; initialWidth therefore
// filters it out first. Infinities end at the limits.
double clampWidth(double width)
{
    return std::min(std::max(width, MainWindowView::leastWidth), MainWindowView::greatestWidth);
}

} // namespace

// The divider's grab area: 9 wide, centred on the panel's hairline. A drag begins once the pointer has
// moved a pixel from the press and is measured from the press in screen coordinates, so each move sets the
// width afresh from the width at the start.
class MainWindowView::Edge : public QWidget {
public:
    explicit Edge(MainWindowView& view, QWidget* parent) : QWidget(parent), view_(view)
    {
        setObjectName("divider");
        setCursor(Qt::SplitHCursor);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        // Screen coordinates, because this widget moves along with the divider: a local position
        // would shift under the pointer with each step.
        press_ = event->globalPosition().x();
        dragging_ = false;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!press_) return;
        const double translation = event->globalPosition().x() - *press_;
        // The pixel threshold holds only until the drag begins; after that the pointer can return
        // right to the press point and restore the starting width.
        if (!dragging_ && std::abs(translation) < 1) return;
        dragging_ = true;
        view_.dragged(translation);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !press_) return;
        press_.reset();
        // A click that never became a drag ends here without writing a width to the defaults.
        if (std::exchange(dragging_, false)) view_.dragEnded();
    }

private:
    MainWindowView& view_;
    std::optional<double> press_;
    bool dragging_ = false;
};

MainWindowView::MainWindowView(std::shared_ptr<MainWindowCoordinator> shell, FoundationKit::DefaultsSuite* defaults,
                               Reveal reveal, QWidget* parent)
    : QWidget(parent), shell_(std::move(shell)), defaults_(defaults), reveal_(std::move(reveal)),
      sidebar_(initialWidth(defaults))
{
    setObjectName("mainWindowView");
    setPalette(darkPalette(palette()));
    setAutoFillBackground(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The parameter `shell` has been moved from by now, so the body uses shell_ throughout.
    header_ = new HeaderBar(*shell_, this);
    column->addWidget(header_);
    column->addWidget(new DesignKit::Hairline(false, this));
    // The row lays its children itself, so the panel can slide; children never draw outside it.
    row_ = new QWidget(this);
    row_->setObjectName("row");
    row_->setMinimumWidth(mainLeastWidth);
    // The row has no layout of its own, so its resize events are what make layRow run when the
    // window changes size.
    row_->installEventFilter(this);
    column->addWidget(row_, 1);

    panel_ = new QWidget(row_);
    panel_->setObjectName("listPanel");
    auto* panelRow = new QHBoxLayout(panel_);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->setSpacing(0);
    sideView_ = new CoordinatorsKit::PlaceView(shell_->sidePlace(), panel_);
    panelRow->addWidget(sideView_, 1);
    panelRow->addWidget(new DesignKit::Hairline(true, panel_));
    mainView_ = new CoordinatorsKit::PlaceView(shell_->mainPlace(), row_);
    mainView_->setObjectName("mainPlace");
    // A child of the row rather than of the panel, so that its right half can reach over the main
    // place without being clipped.
    edge_ = new Edge(*this, row_);

    sliding_ = new QVariantAnimation(this);
    sliding_->setDuration(slideMs);
    // Critically damped: it settles without passing its end.
    sliding_->setEasingCurve(QEasingCurve::OutCubic);
    connect(sliding_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shownWidth_ = value.toDouble();
        layRow();
    });
    // During the last valueChanged the animation still counts as running, which keeps the divider
    // hidden; this further pass, after it has stopped, brings the divider back.
    connect(sliding_, &QVariantAnimation::finished, this, &MainWindowView::layRow);

    // The panel starts in its final position, without a slide. The added 1 is the hairline.
    shownWidth_ = panelWanted() ? sidebar_ + 1 : 0;
    MainWindowState& state = shell_->state();
    connect(&state, &MainWindowState::isListShownChanged, this, &MainWindowView::slide);
    connect(&state, &MainWindowState::isPictureAloneChanged, this, &MainWindowView::slide);

    MainWindowNotices& notices = shell_->notices();
    connect(&notices, &MainWindowNotices::problemChanged, this, &MainWindowView::showNotice);
    connect(&notices, &MainWindowNotices::savedVideoChanged, this, &MainWindowView::showNotice);
    // The signals report only changes, so a notice already held when the view is made has to be
    // fetched here.
    showNotice();

    CoordinatorsKit::sheet(*this, shell_->importSlot());
}

MainWindowView::~MainWindowView() = default;

// Works on its own copy of the palette. setColor without a colour group sets the active, inactive
// and disabled groups alike.
QPalette MainWindowView::darkPalette(QPalette palette)
{
    using namespace DesignKit;
    palette.setColor(QPalette::Window, AppColor::canvas());
    palette.setColor(QPalette::WindowText, AppColor::ink());
    palette.setColor(QPalette::Base, AppColor::raised());
    palette.setColor(QPalette::AlternateBase, AppColor::canvas());
    palette.setColor(QPalette::Text, AppColor::ink());
    palette.setColor(QPalette::Button, AppColor::raised());
    palette.setColor(QPalette::ButtonText, AppColor::ink());
    palette.setColor(QPalette::ToolTipBase, AppColor::raised());
    palette.setColor(QPalette::ToolTipText, AppColor::ink());
    palette.setColor(QPalette::PlaceholderText, AppColor::faint());
    palette.setColor(QPalette::Highlight, AppColor::withOpacity(AppColor::ink(), 0.3));
    palette.setColor(QPalette::HighlightedText, AppColor::ink());
    return palette;
}

// Runs in the constructor's initialiser list, before the widgets exist. Null defaults, a missing
// value or one of another type give defaultWidth; a number is accepted as real or whole, and the
// result is always within the limits.
double MainWindowView::initialWidth(const FoundationKit::DefaultsSuite* defaults)
{
    double width = defaultWidth;
    if (auto value = defaults ? defaults->value("sidebarWidth") : std::nullopt) {
        if (auto* real = std::get_if<double>(&*value)) width = *real;
        else if (auto* whole = std::get_if<std::int64_t>(&*value)) width = double(*whole);
    }
    // A stored value that is not a number at all (NaN) is as good as none.
    if (std::isnan(width)) width = defaultWidth;
    return clampWidth(width);
}

bool MainWindowView::isSliding() const { return sliding_->state() == QAbstractAnimation::Running; }

// A lone picture hides the panel without touching the list flag, so the list returns by itself
// afterwards.
bool MainWindowView::panelWanted() const
{
    const auto& state = shell_->state();
    return state.isListShown() && !state.isPictureAlone();
}

void MainWindowView::slide()
{
    const double target = panelWanted() ? sidebar_ + 1 : 0;
    // Stopping first and starting from the width now shown lets a reversal carry on from where the
    // panel is. Toggled at 100 on the way out, it goes from 100 back to 0 rather than jumping to
    // the full width.
    sliding_->stop();
    if (shownWidth_ == target) {
        // No animation will run, so nothing else would refresh the divider's visibility.
        layRow();
        return;
    }
    sliding_->setStartValue(shownWidth_);
    sliding_->setEndValue(target);
    sliding_->start();
}

// If sidebar_ is 240 and shownWidth_ is 100.4, `full` is 241 and `shown` 100: the panel lies at x
// = -141 and the main place begins at 100.
void MainWindowView::layRow()
{
    const int height = row_->height();
    const int full = int(std::lround(sidebar_)) + 1;
    const int shown = std::clamp(int(std::lround(shownWidth_)), 0, full);
    // The panel keeps its width and moves out to the left, the main place widening behind it.
    panel_->setGeometry(shown - full, 0, full, height);
    panel_->setVisible(shown > 0);
    // Fixed at the full width less the hairline, so the list's contents do not reflow while the
    // panel slides.
    sideView_->setFixedWidth(full - 1);
    mainView_->setGeometry(shown, 0, std::max(row_->width() - shown, 0), height);
    const bool settled = shown == full && !isSliding();
    // The hairline is at x = full - 1, and the grab area takes four pixels on either side: with
    // `full` at 241 it covers 236 to 244.
    edge_->setGeometry(full - 1 - 4, 0, 9, height);
    edge_->setVisible(settled && panelWanted());
    edge_->raise();
}

void MainWindowView::dragged(double translation)
{
    // held_ keeps the width from the start of the drag, because `translation` is the total since
    // the press. From 240, moves reporting 10 and then 15 give 250 and 255; adding to sidebar_
    // each time would give 265.
    const double start = held_ ? *held_ : sidebar_;
    if (!held_) held_ = start;
    sidebar_ = clampWidth(start + translation);
    shownWidth_ = sidebar_ + 1;
    layRow();
}

void MainWindowView::dragEnded()
{
    // Cleared so that the next drag starts from the width reached here. The width is stored once
    // per drag, not on every move.
    held_.reset();
    if (defaults_) defaults_->set("sidebarWidth", sidebar_);
}

void MainWindowView::showNotice()
{
    const auto shown = shell_->notices().shown();
    // A saved video that changes behind a problem leaves shown() as it was, and the card on screen
    // is kept instead of being rebuilt.
    if (shown == noticeShown_ && (notice_ || !shown)) return;
    noticeShown_ = shown;
    // Hidden now: deleted later, it would stand beside the new one until the event loop comes round.
    if (notice_) {
        notice_->hide();
        // This call can come from the card's own dismiss callback, so destroying the card at once
        // could pull it away under its running code.
        notice_->deleteLater();
    }
    notice_ = nullptr;
    if (!shown) return;
    // The card's callbacks hold the coordinator weakly: they do not prolong its life, and do
    // nothing once it is gone.
    std::weak_ptr<MainWindowCoordinator> weak = shell_;
    if (auto* problem = std::get_if<MainWindowNotices::Shown::Problem>(&shown->value)) {
        notice_ = CornerNotice::problem(QString::fromStdString(problem->text), [weak] {
            if (auto shell = weak.lock()) shell->dismissProblem();
        }, this);
    } else {
        const auto& saved = std::get<MainWindowNotices::Shown::Saved>(shown->value);
        notice_ = CornerNotice::saved(saved.file, [weak] {
            if (auto shell = weak.lock()) shell->dismissSaved();
        }, reveal_, this);
    }
    // Placed before it is shown, so it does not appear at a default position first.
    placeNotice();
    notice_->show();
    notice_->raise();
}

void MainWindowView::placeNotice()
{
    if (!notice_) return;
    const int height = notice_->cardHeight();
    notice_->setGeometry(width() - CornerNotice::margin - CornerNotice::cardWidth,
                         this->height() - CornerNotice::margin - height, CornerNotice::cardWidth, height);
}

void MainWindowView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The card is in no layout, so it has to be moved to the corner again whenever the window's
    // size changes.
    placeNotice();
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == row_ && event->type() == QEvent::Resize) layRow();
    // The event is only observed: returning true here would keep it from the row.
    return QWidget::eventFilter(watched, event);
}

void MainWindowView::paintEvent(QPaintEvent* event)
{
    const double ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The ground is painted once into a pixmap of device pixels and redrawn only when the size or
    // the screen's scale changes; 800 by 600 at a scale of 1.5 makes 1200 by 900.
    if (ground_.size() != pixels || ground_.devicePixelRatio() != ratio) {
        ground_ = QPixmap(pixels);
        // Set before the painter opens, so that it draws in the widget's logical units and rect()
        // fills the whole pixmap.
        ground_.setDevicePixelRatio(ratio);
        QPainter ground(&ground_);
        DesignKit::DotGround::paint(ground, QRectF(rect()), 14);
    }
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Copies just the part to be repainted. The target is in logical units but the source in the
    // pixmap's own pixels, hence the factor: at a scale of 2, a 100 by 50 area reads 200 by 100.
    painter.drawPixmap(QRectF(dirty), ground_,
                       QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
}

} // namespace VantrelApp

/*
 * Builds the same groups of controls twice, as a wide and a narrow row, and shows one of them at a
 * time. Both rows work on scopes of one store, so changing rows loses no state. Resizing and
 * showing lead to choose(), which picks the row by width, and that ends in followMenu(), which is
 * also run when the menu flag changes. Each row has its own transitions popover while the store
 * has one flag, so only the visible row's popover may follow it.
 */
#include "EditorFeature/UI/Timeline/TimelineBarView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/AddMenu/AddMenuView.h"
#include "EditorFeature/UI/Timeline/BarKeysView.h"
#include "EditorFeature/UI/Timeline/BarPlayView.h"
#include "EditorFeature/UI/Timeline/BarTrimView.h"
#include "EditorFeature/UI/Timeline/BarZoomView.h"
#include "EditorFeature/UI/Transitions/TransitionMenuView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RawValue.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/Stacks.h>
#include <DesignKit/Symbols.h>

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QPainter>

namespace EditorFeature {

using namespace DesignKit;
using TL = TimelineReducer;

namespace {

QString timelineBarViewText(std::string_view timelineBarViewText)
{
    return QString::fromUtf8(timelineBarViewText.data(), qsizetype(timelineBarViewText.size()));
}

// The thin line between groups: 1 by 18 points, 2 points clear on each side.
class BarDivider : public QWidget {
public:
    // 2 clear, 1 drawn and 2 clear make the width of 5.
    explicit BarDivider(QWidget* parent) : QWidget(parent) { setFixedSize(5, 18); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(2, 0, 1, height()), AppColor::line()); }
};

// An outlined button with a leading symbol and, optionally, a small chevron after its title.
class SymbolLineButton : public LineButton {
public:
    // The spaces around the title widen the button's text and so reserve room for the symbols that
    // paintEvent() draws; changing one side means adjusting the other.
    SymbolLineButton(const QString& title, QString symbol, bool chevron, QWidget* parent)
        : LineButton(QStringLiteral("     ") + title + (chevron ? QStringLiteral("    ") : QString()),
                     LineButtonStyle(AppControlHeight::compact), parent),
          symbol_(std::move(symbol)), chevron_(chevron)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The button paints first, as its background would otherwise cover the symbols.
        LineButton::paintEvent(event);
        QPainter painter(this);
        const double middle = height() / 2.0;
        // The symbol's box spans 10 to 22 points from the left; the chevron's runs from 20 to 10
        // points before the right edge. Both are centred on the height.
        Symbols::paint(painter, QRectF(10, middle - 6, 12, 12), symbol_, 10, AppColor::ink());
        if (chevron_) Symbols::paint(painter, QRectF(width() - 20, middle - 5, 10, 10), QStringLiteral("chevron.down"), 8,
                                     AppColor::ink());
    }

private:
    QString symbol_;
    bool chevron_;
};

} // namespace

TimelineBarView::TimelineBarView(TimelineStore store, bool isTyping, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("timelineBar"));
    setFixedHeight(height);
    // Both rows are made up front and kept, since choose() measures the wide one even while the
    // narrow one is showing. Index 0 is wide and 1 narrow, as row() expects.
    rows_[0] = makeRow(BarWidth::wide);
    rows_[1] = makeRow(BarWidth::narrow);
    keys_ = new BarKeysView(store_, this);
    keys_->setTyping(isTyping);
    // Observes only the menu flag, so other timeline changes do not touch the popovers. The
    // handler reads the flag from the store again, which lets choose() share it.
    store_.observe(this, [](const TL::State& state) { return state.transitions.view.showsMenu; },
                   [this](bool) { followMenu(); });
    choose();
}

// Members are destroyed before the QWidget base deletes the child widgets, so the menus drop their
// callbacks while their anchor buttons still exist.
TimelineBarView::~TimelineBarView() = default;

auto TimelineBarView::makeRow(BarWidth width) -> Row
{
    const bool narrow = width == BarWidth::narrow;
    Row row;
    row.widget = new QWidget(this);
    row.widget->setObjectName(narrow ? QStringLiteral("narrowRow") : QStringLiteral("wideRow"));
    auto* stack = hStack(AppSpacing::lg, row.widget);
    row.play = new BarPlayView(store_.scope<PlaybackReducer::Action>(&TL::State::playback), narrow, row.widget);
    stack->addWidget(row.play, 0, Qt::AlignVCenter);
    // Pushes the rest to the right end, never closer than 8 points.
    stack->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    stack->addWidget(new AddMenuView(store_.scope<AddMenuReducer::Action>(&TL::State::addMenu), row.widget), 0,
                     Qt::AlignVCenter);

    row.cut = new SymbolLineButton(QStringLiteral("Cut"), QStringLiteral("scissors"), false, row.widget);
    row.cut->setObjectName(QStringLiteral("cut"));
    row.cut->setToolTip(timelineBarViewText(EditorStrings::Bar::cutHelp));
    connect(row.cut, &QAbstractButton::clicked, this, [this] { store_.send(TL::View{TL::CutTapped{}}); });
    stack->addWidget(row.cut, 0, Qt::AlignVCenter);
    stack->addWidget(new BarDivider(row.widget), 0, Qt::AlignVCenter);

    // The click and popover callbacks below each capture a copy of this scoped store, so they do
    // not depend on this local.
    const auto transitionsStore = store_.scope<TransitionsReducer::Action>(&TL::State::transitions);
    if (narrow) {
        row.transitions = new RoundSymbol(QStringLiteral("circle.lefthalf.filled"), 24, false, row.widget);
    } else {
        row.transitions = new SymbolLineButton(timelineBarViewText(EditorStrings::Transitions::title),
                                               QStringLiteral("circle.lefthalf.filled"), true, row.widget);
    }
    row.transitions->setObjectName(QStringLiteral("transitions"));
    row.transitions->setToolTip(timelineBarViewText(EditorStrings::Transitions::title));
    connect(row.transitions, &QAbstractButton::clicked, this, [transitionsStore] {
        transitionsStore.send(TransitionsReducer::View{TransitionsReducer::MenuTapped{}});
    });
    // Opening goes through the state: the click sends MenuTapped, and the popover appears when the
    // flag comes back through followMenu(). Closing it from outside sends MenuDismissed.
    row.menu = std::make_unique<FlagPopover>(
        *row.transitions, [transitionsStore] { return new TransitionMenuView(transitionsStore); },
        [transitionsStore] { transitionsStore.send(TransitionsReducer::View{TransitionsReducer::MenuDismissed{}}); });
    stack->addWidget(row.transitions, 0, Qt::AlignVCenter);
    stack->addWidget(new BarDivider(row.widget), 0, Qt::AlignVCenter);

    row.trim = new BarTrimView(store_.scope<PiecesReducer::Action>(&TL::State::pieces), narrow, row.widget);
    stack->addWidget(row.trim, 0, Qt::AlignVCenter);
    stack->addWidget(new BarDivider(row.widget), 0, Qt::AlignVCenter);
    row.zoom = new BarZoomView(store_.scope<TracksLayoutReducer::Action>(&TL::State::layout), row.widget);
    stack->addWidget(row.zoom, 0, Qt::AlignVCenter);

    // Runs after the groups are added, because the search is recursive and also reaches the
    // buttons inside the play, add, trim and zoom views.
    for (auto* button : row.widget->findChildren<QAbstractButton*>()) button->setFocusPolicy(Qt::NoFocus);
    return row;
}

void TimelineBarView::setTyping(bool typing)
{
    keys_->setTyping(typing);
}

QSize TimelineBarView::sizeHint() const
{
    // Asks for the wide row plus both margins: a row of 600 points gives 628.
    return {rows_[0].widget->sizeHint().width() + 2 * margin, height};
}

QSize TimelineBarView::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout squeeze the bar below the wide row's size; otherwise it
    // might never get narrow enough to switch.
    return {0, height};
}

void TimelineBarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    choose();
}

void TimelineBarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Chosen again on showing, because a menu flag raised while the bar was hidden could not open
    // a popover from an anchor off screen.
    choose();
}

// The wide row when it fits, else the narrow one, also when even that does not fit.
void TimelineBarView::choose()
{
    // With a bar of 700 points the room is 672: a wide row of 672 still fits, one of 673 gives way
    // to the narrow row.
    const int room = width() - 2 * margin;
    const BarWidth next = rows_[0].widget->sizeHint().width() <= room ? BarWidth::wide : BarWidth::narrow;
    const QRect inside = rect().adjusted(margin, 0, -margin, 0);
    // The hidden row is placed too, so it already has the right geometry when it is shown.
    for (auto& row : rows_) row.widget->setGeometry(inside);
    // Must come before shown_ changes, while row(shown_) still means the row being left.
    // follow(false) closes its popover without reporting a dismissal, so the flag in the store
    // stays raised and followMenu() can reopen the menu on the new row.
    if (next != shown_) row(shown_).menu->follow(false);
    shown_ = next;
    rows_[0].widget->setVisible(shown_ == BarWidth::wide);
    rows_[1].widget->setVisible(shown_ == BarWidth::narrow);
    // Comes after the visibility changes, since a popover opens only from a visible button.
    followMenu();
}

void TimelineBarView::followMenu()
{
    row(shown_).menu->follow(store_.state().transitions.view.showsMenu);
}

} // namespace EditorFeature

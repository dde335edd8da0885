/*
 * Draws the "Add" button, the popover's list of entries and the switch between that list and the
 * angle picker. A click only sends an action to the store; what is shown changes when the state's
 * `view` comes back. The popover's content follows that view between its show and hide events, so
 * each show first draws the state as it stands. The button's own widget follows `showsAdd` and
 * opens the popover only while it is itself visible.
 */
#include "EditorFeature/UI/AddMenu/AddMenuView.h"

#include "EditorFeature/UI/AddMenu/AnglePickerView.h"
#include "EditorFeature/UI/Timeline/FlagPopover.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/RawValue.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace EditorFeature {

using namespace DesignKit;
using Menu = AddMenuReducer;

namespace {

QString addMenuViewText(const std::string& text)
{
    return QString::fromStdString(text);
}

// The outlined "plus" and title: never disabled.
class AddButton : public LineButton {
public:
    AddButton(const QString& title, QWidget* parent) : LineButton(title, LineButtonStyle(AppControlHeight::compact), parent)
    {
    }

    QSize sizeHint() const override
    {
        // Rounded up so the title is not cut: a title 30.2 points wide gives 9 + 6 + 30.2 + 22 =
        // 67.2, asked for as 68.
        const double width = symbol + gap + textWidth(text(), addFont()) + 2 * padding;
        return {int(std::ceil(width)), int(std::ceil(style().height))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown()) painter.setOpacity(0.55);
        // A layout may make the widget taller than its style; the capsule then keeps its height
        // and sits in the middle.
        const QRectF bounds(0, (height() - style().height) / 2, width(), style().height);
        strokeCapsuleInside(painter, bounds, AppColor::line());
        const double content = symbol + gap + textWidth(text(), addFont());
        const double left = (width() - content) / 2;
        Symbols::paint(painter, QRectF(left, bounds.center().y() - symbol / 2, symbol, symbol), QStringLiteral("plus"),
                       symbol, AppColor::ink());
        drawCentredText(painter, QRectF(left + symbol + gap, bounds.top(), content - symbol - gap, bounds.height()),
                        text(), addFont(), AppColor::ink());
    }

private:
    QFont addFont() const { return textStyle(AppTextStyle::title, QFont::Medium); }

    static constexpr double symbol = 9;
    static constexpr double gap = 6;
    static constexpr double padding = 11;
};

// Points at the left of an entry that belong to its symbol. The constructor keeps this strip free
// of text and paintEvent() draws into it, so both must use the same number.
constexpr int symbolFrame = 18;

} // namespace

AddItemView::AddItemView(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The symbol is painted and is no child widget, so the layout has to be told to leave room for
    // it.
    row->addSpacing(symbolFrame);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    title_ = new KitLabel(QString(), AppTextStyle::title, AppColor::ink(), std::nullopt, this);
    detail_ = new KitLabel(QString(), AppTextStyle::small, AppColor::note(), std::nullopt, this);
    detail_->setWordWrap(true);
    // Two lines at most.
    detail_->setMaximumHeight(int(std::ceil(2 * QFontMetricsF(detail_->font()).lineSpacing())));
    // The labels cover most of the entry; they let the mouse through so that press and release
    // reach the button itself.
    for (auto* label : {title_, detail_}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title_);
    column->addWidget(detail_);
    row->addLayout(column, 1);
}

void AddItemView::setItem(const AddItemViewModel& item)
{
    // A new entry holds a default item, so an equal one would be skipped and never drawn. The test
    // for an empty title lets that first call through.
    if (item == item_ && !title_->text().isEmpty()) return;
    item_ = item;
    // fromLatin1() reads up to a terminating null, which holds here because toString() returns
    // string literals for the kinds.
    setObjectName(QStringLiteral("addItem.") + QString::fromLatin1(toString(item.kind).data()));
    title_->setText(addMenuViewText(item.title));
    detail_->setText(addMenuViewText(item.detail));
    title_->setColor(item.isDimmed ? AppColor::faint() : AppColor::ink());
    detail_->setColor(item.isDimmed ? AppColor::faint() : AppColor::note());
    // The button's own text is never set, so assistive tools get the title from here.
    setAccessibleName(addMenuViewText(item.title));
    // A disabled button emits no clicked(), which is what keeps a dimmed entry from sending its
    // action.
    setEnabled(!item.isDimmed);
    update();
}

QSize AddItemView::sizeHint() const
{
    return layout()->sizeHint();
}

// The detail wraps, so a narrower entry may have to be taller. The enclosing column asks here
// because hasHeightForWidth() is true.
int AddItemView::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void AddItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) painter.setOpacity(0.55);
    // Level with the title, not with the whole entry, so the symbol stays put whether the detail
    // takes one line or two.
    const double top = title_->geometry().center().y();
    Symbols::paint(painter, QRectF(0, top - symbolFrame / 2.0, symbolFrame, symbolFrame),
                   QString::fromStdString(item_.symbol), 11, item_.isDimmed ? AppColor::faint() : AppColor::ink());
}

// The parameter is moved from at once; everything below must use `store_`.
AddMenuContentView::AddMenuContentView(AddMenuStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("addMenuContent"));
    setFixedWidth(width);
    // A box, not a stack: a stack takes the taller page's height for its width, shown or not.
    pages_ = new QVBoxLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    pages_->setSpacing(0);

    itemList_ = new QWidget(this);
    itemList_->setObjectName(QStringLiteral("addItems"));
    auto* column = new QVBoxLayout(itemList_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    for (std::size_t i = 0; i < allAddItemKinds.size(); ++i) {
        auto* item = new AddItemView(itemList_);
        // The kind is read at the click and not captured, because setItem() can give the same
        // button another item later.
        connect(item, &QAbstractButton::clicked, this, [this, item] {
            switch (item->item().kind) {
            case AddItemKind::angle: store_.send(Menu::View{Menu::AngleTapped{}}); break;
            case AddItemKind::sound: store_.send(Menu::View{Menu::SoundTapped{}}); break;
            case AddItemKind::zoom: store_.send(Menu::View{Menu::ZoomTapped{}}); break;
            case AddItemKind::media: store_.send(Menu::View{Menu::MediaTapped{}}); break;
            }
        });
        column->addWidget(item);
        items_.push_back(item);
    }
    // Takes up spare height, so the entries stay together at the top.
    column->addStretch(1);
    pages_->addWidget(itemList_);

    picker_ = new AnglePickerView(store_, store_.state().view.picker, this);
    pages_->addWidget(picker_);
    draw(store_.state().view);
}

// Entries are matched to the view's items by position and those without an item are hidden. Before
// the menu is first laid out `items` is empty, so no entry shows.
void AddMenuContentView::draw(const AddMenuViewModel& view)
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->setVisible(i < view.items.size());
        if (i < view.items.size()) items_[i]->setItem(view.items[i]);
    }
    // The picker's rows are laid only while it is the page in use, and before it is made visible,
    // so it never appears with the rows of an earlier visit. The page not in use is hidden and so
    // takes no height in the box.
    if (view.isChoosing) picker_->setPicker(view.picker);
    itemList_->setVisible(!view.isChoosing);
    picker_->setVisible(view.isChoosing);
    updateGeometry();
}

void AddMenuContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Changes made while hidden were not followed, so they are caught up with here.
    draw(store_.state().view);
    following_ = store_.observe([](const Menu::State& state) { return state.view; },
                                [this](const AddMenuViewModel& view) { draw(view); });
}

void AddMenuContentView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Ends the redrawing while out of sight; the next showEvent() starts a new observation.
    following_.cancel();
}

AddMenuView::AddMenuView(AddMenuStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("addMenu"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const auto& view = store_.state().view;
    add_ = new AddButton(addMenuViewText(view.addTitle), this);
    add_->setObjectName(QStringLiteral("addButton"));
    add_->setToolTip(addMenuViewText(view.addHelp));
    // Space keeps playing.
    add_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(add_);
    connect(add_, &QAbstractButton::clicked, this, [this] { store_.send(Menu::View{Menu::AddTapped{}}); });

    // The closures below hold their own copy of the store, so they need nothing of this widget.
    auto content = store_;
    popover_ = std::make_unique<FlagPopover>(
        *add_, [content] { return new AddMenuContentView(content); },
        [content] { content.send(Menu::View{Menu::AddDismissed{}}); }, CoordinatorsKit::ArrowEdge::top,
        int(rawValue(AppSpacing::xl)));
    // More than one of these widgets can follow the same state, so `showsAdd` alone is not enough:
    // one that is not visible passes false and leaves the popover to the one on screen.
    store_.observe(this, [](const Menu::State& state) { return state.view.showsAdd; },
                   [this](bool shows) { popover_->follow(shows && isVisible()); });
}

// Defined here because the header only declares FlagPopover, and the unique_ptr needs the complete
// type to destroy it.
AddMenuView::~AddMenuView() = default;

AddMenuContentView* AddMenuView::content() const
{
    auto* shown = popover_->popover();
    // Also null when the popover's content is of another type.
    return shown ? dynamic_cast<AddMenuContentView*>(shown->content()) : nullptr;
}

void AddMenuView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // `showsAdd` may have turned true while this widget was hidden and its observer passed on
    // false, so it is read again.
    popover_->follow(store_.state().view.showsAdd);
}

// The bar's other row takes over: the popover opens from its button.
void AddMenuView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    popover_->follow(false);
}

} // namespace EditorFeature

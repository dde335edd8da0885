#include "EditorFeature/UI/Header/HeaderView.h"

#include "EditorFeature/UI/Header/PresetsPopoverView.h"

#include <CoordinatorsKit/Popover.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/SlotPresenter.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/Symbols.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace EditorFeature {

namespace {

using namespace DesignKit;
using Header = HeaderReducer;

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// One line of outside text in a kit style, shortened in the middle when it does not fit; never read as markup.
class ElidedLine : public QWidget {
public:
    ElidedLine(AppTextStyle style, const QColor& color, QWidget* parent = nullptr)
        : QWidget(parent), font_(textStyle(style)), color_(color),
          hint_(0, int(std::ceil(QFontMetricsF(font_).height())))
    {
        // As wide as the text where there is room, down to nothing where there is not.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setText(const QString& text)
    {
        if (text == text_) return;
        text_ = text;
        // Measured once: a layout asks its hints many times over, and shaping the text each time was dear.
        const QFontMetricsF metrics(font_);
        const QSize hint(int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(metrics.height())));
        setAccessibleName(text);
        // Only a new hint can move anything in the header: a text as wide as the last lays nothing out again.
        if (hint != hint_) {
            hint_ = hint;
            updateGeometry();
        }
        update();
    }
    const QString& text() const { return text_; }
    // What is drawn at the present width. A text as wide as its hint or narrower is drawn whole, as eliding
    // would find after shaping it once more (a text with length variants is left to eliding).
    QString shown() const
    {
        if (hint_.width() <= width() && !text_.contains(QChar(0x9c))) return text_;
        return QFontMetricsF(font_).elidedText(text_, Qt::ElideMiddle, width());
    }

    std::function<void()> onDoubleClick;

    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return {0, hint_.height()}; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (onDoubleClick) onDoubleClick();
        event->accept();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font_);
        painter.setPen(color_);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown());
    }

private:
    QString text_;
    QFont font_;
    QColor color_;
    QSize hint_;
};

// A symbol alone, in a square frame whose whole rectangle takes clicks; no chrome, never takes the focus (the
// rename field keeps it while the check mark is clicked).
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(double symbolSize, QWidget* parent = nullptr) : QAbstractButton(parent), symbolSize_(symbolSize)
    {
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(20, 20);
        setCursor(Qt::PointingHandCursor);
    }
    void set(const QString& symbol, const QColor& color)
    {
        if (symbol == symbol_ && color == color_) return;
        symbol_ = symbol;
        color_ = color;
        setAccessibleName(symbol);
        update();
    }
    const QString& symbol() const { return symbol_; }
    const QColor& color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(painter, QRectF(rect()), symbol_, symbolSize_, color_);
    }

private:
    double symbolSize_;
    QString symbol_;
    QColor color_;
};

// Draws the destructive item of a menu in the alert colour.
class DestructiveItemStyle : public QProxyStyle {
public:
    explicit DestructiveItemStyle(QString title) : title_(std::move(title)) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && item->text == title_) {
                QStyleOptionMenuItem alert(*item);
                for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
                    alert.palette.setColor(role, AppColor::alert());
                QProxyStyle::drawControl(element, &alert, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    QString title_;
};

void fade(QWidget& widget, bool enabled)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(&widget);
        widget.setGraphicsEffect(effect);
    }
    effect->setOpacity(enabled ? 1.0 : 0.35);
    widget.setEnabled(enabled);
}

ElidedLine* elided(QWidget* widget)
{
    return static_cast<ElidedLine*>(widget);
}

} // namespace

HeaderView::HeaderView(HeaderStore store, std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot,
                       QWidget* parent)
    : QWidget(parent), store_(std::move(store)), exportSlot_(std::move(exportSlot))
{
    const HeaderViewModel& model = store_.state().view;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(rawValue(AppSpacing::xxl)), int(rawValue(AppSpacing::lg)),
                            int(rawValue(AppSpacing::xxl)), int(rawValue(AppSpacing::xs)));
    row->setSpacing(8);

    auto* nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(3);
    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(6);

    auto* name = new ElidedLine(AppTextStyle::headline, AppColor::ink());
    name->setObjectName("headerName");
    name->onDoubleClick = [this] { send(Header::NameDoubleClicked{}); };
    name_ = name;
    firstLine->addWidget(name_);

    field_ = new QLineEdit;
    field_->setObjectName("headerNameField");
    field_->setFrame(false);
    setTextStyle(field_, AppTextStyle::headline);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                              .arg(AppColor::ink().name()));
    field_->setMinimumWidth(160);
    field_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    field_->hide();
    field_->installEventFilter(this);
    firstLine->addWidget(field_);
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        send(Header::NameTyped{text.toStdString()});
    });
    connect(field_, &QLineEdit::returnPressed, this, [this] { send(Header::RenameSubmitted{}); });

    auto* rename = new SymbolButton(10);
    rename->setObjectName("headerRename");
    rename_ = rename;
    connect(rename, &QAbstractButton::clicked, this, [this] { send(Header::RenameTapped{}); });
    firstLine->addWidget(rename_);

    more_ = new QToolButton;
    more_->setObjectName("headerMore");
    more_->setFocusPolicy(Qt::NoFocus);
    more_->setAutoRaise(true);
    more_->setFixedSize(20, 20);
    more_->setIcon(QIcon(QPixmap::fromImage(Symbols::image("ellipsis", 10, AppColor::secondary(), devicePixelRatioF()))));
    more_->setIconSize(QSize(10, 10));
    more_->setPopupMode(QToolButton::InstantPopup);
    more_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                        "QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(more_);
    auto* menuStyle = new DestructiveItemStyle(qt(model.trashTitle));
    menuStyle->setParent(menu);
    menu->setStyle(menuStyle);
    auto* reveal = menu->addAction(QIcon(QPixmap::fromImage(Symbols::image("folder", 12, AppColor::ink()))),
                                   qt(model.revealTitle));
    connect(reveal, &QAction::triggered, this, [this] { send(Header::RevealTapped{}); });
    menu->addSeparator();
    auto* trash = menu->addAction(QIcon(QPixmap::fromImage(Symbols::image("trash", 12, AppColor::alert()))),
                                  qt(model.trashTitle));
    connect(trash, &QAction::triggered, this, [this] { send(Header::TrashTapped{}); });
    more_->setMenu(menu);
    firstLine->addWidget(more_);
    firstLine->addStretch(1);
    nameBlock->addLayout(firstLine);

    auto* subtitle = new ElidedLine(AppTextStyle::small, AppColor::note());
    subtitle->setObjectName("headerSubtitle");
    subtitle_ = subtitle;
    nameBlock->addWidget(subtitle);
    row->addLayout(nameBlock);
    // The flexible gap that pushes the rest to the right edge.
    row->addSpacing(8);
    row->addStretch(1);

    auto* history = new QHBoxLayout;
    history->setSpacing(4);
    undo_ = new RoundSymbol("arrow.uturn.backward", 24);
    undo_->setObjectName("headerUndo");
    redo_ = new RoundSymbol("arrow.uturn.forward", 24);
    redo_->setObjectName("headerRedo");
    for (auto* button : {undo_, redo_}) {
        button->setFocusPolicy(Qt::NoFocus);
        history->addWidget(button);
    }
    connect(undo_, &QAbstractButton::clicked, this, [this] { send(Header::UndoTapped{}); });
    connect(redo_, &QAbstractButton::clicked, this, [this] { send(Header::RedoTapped{}); });
    row->addLayout(history);

    presets_ = new LineButton(qt(model.presetsTitle), LineButtonStyle(AppControlHeight::compact));
    presets_->setObjectName("headerPresets");
    presets_->setFocusPolicy(Qt::NoFocus);
    connect(presets_, &QAbstractButton::clicked, this, [this] { send(Header::PresetsTapped{}); });
    row->addWidget(presets_);

    export_ = new InkButton(qt(model.exportTitle), InkButtonStyle(AppColor::ink(), AppControlHeight::regular));
    export_->setObjectName("headerExport");
    export_->setFocusPolicy(Qt::NoFocus);
    connect(export_, &QAbstractButton::clicked, this, [this] { send(Header::ExportTapped{}); });
    row->addWidget(export_);
    // The popover's own edge names where it hangs: below the button.
    if (exportSlot_) CoordinatorsKit::popover(*export_, exportSlot_, CoordinatorsKit::ArrowEdge::bottom);

    name->setText(qt(model.name));
    subtitle->setText(qt(model.subtitle));
    draw(model);

    store_.observe(this, [](const Header::State& state) -> const auto& { return state.view; },
                   [this](const HeaderViewModel& next) { draw(next); });
    // The field takes the focus a turn after renaming starts, once it is shown and laid out.
    store_.observe(this, [](const Header::State& state) { return state.view.isRenaming; }, [this](bool renaming) {
        if (!renaming) return;
        QTimer::singleShot(0, field_, [field = field_] {
            if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
        });
    });
    qApp->installEventFilter(this);
}

HeaderView::~HeaderView()
{
    qApp->removeEventFilter(this);
    if (presetsPopover_) {
        presetsPopover_->onClosedByUser = nullptr;
        delete presetsPopover_;
    }
}

CoordinatorsKit::Popover* HeaderView::presetsPopover() const
{
    return presetsPopover_;
}

void HeaderView::draw(const HeaderViewModel& model)
{
    elided(name_)->setText(qt(model.name));
    name_->setToolTip(qt(model.nameHelp));
    name_->setVisible(!model.isRenaming);
    elided(subtitle_)->setText(qt(model.subtitle));

    // Set only when it differs, so the caret stays where the user types.
    if (field_->text() != qt(model.typedName)) field_->setText(qt(model.typedName));
    field_->setPlaceholderText(qt(model.fieldPlaceholder));
    field_->setVisible(model.isRenaming);

    auto* rename = static_cast<SymbolButton*>(rename_);
    rename->set(qt(model.renameSymbol), model.isRenaming ? AppColor::ink() : AppColor::faint());
    rename->setToolTip(qt(model.renameHelp));
    more_->setToolTip(qt(model.moreHelp));

    fade(*undo_, model.canUndo);
    undo_->setToolTip(qt(model.undoHelp));
    fade(*redo_, model.canRedo);
    redo_->setToolTip(qt(model.redoHelp));

    presets_->setText(qt(model.presetsTitle));
    presets_->setToolTip(qt(model.presetsHelp));
    export_->setText(qt(model.exportTitle));
    export_->setToolTip(qt(model.exportHelp));
    showPresets(model);
}

// Only the reducer opens the popover; a closing by the user's hand is told once, the reducer's own closing not.
void HeaderView::showPresets(const HeaderViewModel& model)
{
    if (!model.showsPresets) {
        if (!presetsPopover_) return;
        presetsPopover_->onClosedByUser = nullptr;
        presetsPopover_->dismiss();
        presetsPopover_->deleteLater();
        presetsPopover_.clear();
        presetsView_ = nullptr;
        return;
    }
    if (presetsPopover_) {
        presetsView_->setPresets(model.presets);
        return;
    }
    auto* popover = new CoordinatorsKit::Popover(*presets_, CoordinatorsKit::ArrowEdge::bottom);
    presetsView_ = new PresetsPopoverView(qt(model.presetsTitle), model.presets,
                                          [this](LookPreset preset) { send(Header::PresetChosen{preset}); });
    popover->setContent(presetsView_);
    popover->onClosedByUser = [this, popover] {
        popover->deleteLater();
        presetsPopover_.clear();
        presetsView_ = nullptr;
        send(Header::PresetsDismissed{});
    };
    presetsPopover_ = popover;
    popover->popUp();
}

bool HeaderView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // The field keeps Escape from the window's own keys.
            event->accept();
            if (event->type() == QEvent::KeyPress) send(Header::RenameExited{});
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The window going to the back, or a menu over it, is no leaving: the focus comes back.
            const bool away = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
            if (away && store_.state().isRenaming) send(Header::FieldLeft{});
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The check mark ends renaming by itself: taken before the press could move the focus to something around
    // it (which would end renaming first and start it again on the click).
    if (widget == rename_ && store_.state().isRenaming) {
        send(Header::RenameTapped{});
        return true;
    }
    // A press anywhere else in this window, also where nothing takes the focus, leaves the field.
    if (field_->hasFocus() && widget != field_ && !field_->isAncestorOf(widget) && widget->window() == window())
        field_->clearFocus();
    return false;
}

void HeaderView::send(HeaderReducer::View action) const
{
    store_.send(std::move(action));
}

void HeaderView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColor::canvas());
}

} // namespace EditorFeature

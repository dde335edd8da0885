/*
 * Builds a row of zoom, help and layout buttons and keeps it in step with the store's view model.
 * Control runs in a loop: a click only sends an action, and the resulting state comes back through
 * the observer into show(), which sets symbols, tooltips, enabling and visibility. The keyboard
 * help works the same way, its popover following a flag of the view model rather than the click
 * itself.
 */
#include "EditorFeature/UI/Timeline/BarZoomView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/TrackViews/KeysHelpView.h"

#include <DesignKit/AppSpacing.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/Stacks.h>

#include <QGraphicsOpacityEffect>

namespace EditorFeature {

using namespace DesignKit;

namespace {

// The length is passed along because a string_view need not end in a null character.
QString text(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Disabled and dimmed to 0.4 when it cannot act; an enabled one draws with no effect at all.
void enable(QWidget* button, bool enabled)
{
    button->setEnabled(enabled);
    if (enabled) {
        // Setting a null effect also deletes the installed one, since a widget owns its graphics
        // effect.
        button->setGraphicsEffect(nullptr);
    } else if (!button->graphicsEffect()) {
        // Made only when no effect is installed, so repeated updates of a disabled button keep the
        // one they have.
        auto* dim = new QGraphicsOpacityEffect(button);
        dim->setOpacity(0.4);
        button->setGraphicsEffect(dim);
    }
}

RoundSymbol* roundButton(const QString& name, const char* objectName, std::string_view help, QWidget* parent)
{
    auto* button = new RoundSymbol(name, 24, false, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(text(help));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

BarZoomView::BarZoomView(LayoutStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("barZoom"));
    auto* row = hStack(AppSpacing::lg, this);
    narrow_ = roundButton(QStringLiteral("minus"), "narrow", EditorStrings::Bar::narrowHelp, this);
    widen_ = roundButton(QStringLiteral("plus"), "widen", EditorStrings::Bar::widenHelp, this);
    fit_ = new LineButton(QStringLiteral("Fit"), LineButtonStyle(AppControlHeight::compact), this);
    fit_->setObjectName(QStringLiteral("fit"));
    fit_->setToolTip(text(EditorStrings::Bar::fitHelp));
    fit_->setFocusPolicy(Qt::NoFocus);
    keys_ = roundButton(QStringLiteral("keyboard"), "keys", EditorStrings::Bar::keysHelp, this);
    // The symbol and tooltip of this button and the next are placeholders: show() replaces both
    // before the constructor ends.
    fold_ = roundButton(QStringLiteral("chevron.down"), "fold", {}, this);
    alone_ = roundButton(QStringLiteral("arrow.up.left.and.arrow.down.right"), "alone", {}, this);
    for (QWidget* control : std::initializer_list<QWidget*>{narrow_, widen_, fit_, keys_, fold_, alone_})
        row->addWidget(control, 0, Qt::AlignVCenter);

    connect(narrow_, &QAbstractButton::clicked, this, [this] { zoom(TracksZoomReducer::NarrowTapped{}); });
    connect(widen_, &QAbstractButton::clicked, this, [this] { zoom(TracksZoomReducer::WidenTapped{}); });
    connect(fit_, &QAbstractButton::clicked, this, [this] { zoom(TracksZoomReducer::FitTapped{}); });
    connect(keys_, &QAbstractButton::clicked, this, [this] { send(TracksLayoutReducer::KeysTapped{}); });
    connect(fold_, &QAbstractButton::clicked, this, [this] { send(TracksLayoutReducer::FoldTapped{}); });
    connect(alone_, &QAbstractButton::clicked, this, [this] { send(TracksLayoutReducer::AloneTapped{}); });

    // Must exist before show() runs, which dereferences it, and needs keys_ as its anchor. The
    // content callback reads the store when it is called, so the help starts with the keys of that
    // moment.
    keysHelp_ = std::make_unique<FlagPopover>(
        *keys_, [this] { return new KeysHelpView(store_.state().view.keys); },
        [this] { send(TracksLayoutReducer::KeysDismissed{}); });
    show(store_.state().view);
    store_.observe(this, [](const TracksLayoutReducer::State& state) -> const auto& { return state.view; },
                   [this](const TracksLayoutViewModel& view) { show(view); });
}

BarZoomView::~BarZoomView() = default;

void BarZoomView::show(const TracksLayoutViewModel& view)
{
    enable(narrow_, view.canNarrow);
    enable(widen_, view.canWiden);
    fit_->setVisible(view.showsFit);
    fold_->setName(QString::fromStdString(view.foldSymbol));
    fold_->setToolTip(QString::fromStdString(view.foldHelp));
    enable(fold_, view.foldIsEnabled);
    alone_->setName(QString::fromStdString(view.aloneSymbol));
    alone_->setToolTip(QString::fromStdString(view.aloneHelp));
    // The popover makes its content once and keeps it, so later key changes are handed to the
    // existing help view. Before the first showing there is no popover and nothing to update.
    if (auto* popover = keysHelp_->popover())
        if (auto* help = qobject_cast<KeysHelpView*>(popover->content())) help->showKeys(view.keys);
    // Comes last, so that a popover about to open already lists the current keys.
    keysHelp_->follow(view.showsKeys);
}

void BarZoomView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FlagPopover ignores a request while its anchor is hidden, and the observer watches the view
    // model, not visibility. A flag raised while this view was hidden is therefore applied here,
    // once the buttons are on screen.
    keysHelp_->follow(store_.state().view.showsKeys);
}

} // namespace EditorFeature

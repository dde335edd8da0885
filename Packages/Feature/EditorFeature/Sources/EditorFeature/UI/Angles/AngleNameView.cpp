/*
 * Builds an angle's name cell, fills it from view models and turns clicks into actions for the
 * store. The buttons change nothing here themselves: a new look comes back through showName. The
 * popover has two sources: the name's isShowingOptions opens and closes it, while the store's
 * options, observed separately, fill the sheet inside it. Either may come first, so showOptions
 * copes with a holder that isn't built yet, and the holder reads the current options when it is.
 */
#include "EditorFeature/UI/Angles/AngleNameView.h"

#include "EditorFeature/UI/Angles/AngleOptionsView.h"
#include "EditorFeature/UI/Timeline/FlagPopover.h"
#include "EditorFeature/UI/TrackViews/TrackButtonLabel.h"
#include "EditorFeature/UI/TrackViews/TrackNameView.h"

#include <CoordinatorsKit/Popover.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using Angles = AnglesReducer;

namespace {

constexpr double angleNameSymbolSize = 9.5;

// The qt tag makes the tooltip rich text, which Qt wraps when long. Escaping keeps characters such
// as < or & in the help as plain text. Empty help stays empty, since a tag around nothing would no
// longer be an empty string.
QString angleNameHelp(const std::string& help)
{
    if (help.empty()) return {};
    return QStringLiteral("<qt>") + QString::fromStdString(help).toHtmlEscaped() + QStringLiteral("</qt>");
}

// A round track button: only its face, no bezel; only the circle takes clicks.
class AngleNameRoundButton : public QAbstractButton {
public:
    AngleNameRoundButton(const char* name, QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    void setFace(QString symbol, QColor color)
    {
        if (symbol == symbol_ && color == color_) return;
        symbol_ = std::move(symbol);
        color_ = std::move(color);
        update();
    }

    QSize sizeHint() const override { return {int(TrackButtonLabel::face), int(TrackButtonLabel::face)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TrackButtonLabel{symbol_, color_, false, angleNameSymbolSize}.paint(painter, rect());
    }
    bool hitButton(const QPoint& pos) const override { return TrackButtonLabel::hits(rect(), pos); }

private:
    QString symbol_;
    QColor color_;
};

// The key square: the digits of the key that shows the angle, lit while it shows at the playhead.
class AngleNameKeyButton : public QAbstractButton {
public:
    explicit AngleNameKeyButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("angleKey"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    void setKey(QString label, bool isLit)
    {
        if (label == label_ && isLit == isLit_) return;
        label_ = std::move(label);
        isLit_ = isLit;
        update();
    }

    QSize sizeHint() const override { return {int(AngleNameView::keySide), int(AngleNameView::keySide)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square(0, 0, AngleNameView::keySide, AngleNameView::keySide);
        fillRounded(painter, square, 5, isLit_ ? AppColor::ink() : AppColor::raised());
        strokeRoundedInside(painter, square, 5, isLit_ ? AppColor::ink() : AppColor::line());
        painter.setFont(textStyle(AppTextStyle::tag, QFont::DemiBold));
        painter.setPen(isLit_ ? AppColor::canvas() : AppColor::secondary());
        painter.drawText(square, Qt::AlignCenter | Qt::TextSingleLine, label_);
    }

private:
    QString label_;
    bool isLit_ = false;
};

} // namespace

AngleNameView::AngleNameView(AnglesStore store, AngleNameViewModel name, std::optional<EyeViewModel> eye, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("angleName"));
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("angleNameButtons"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(buttonsApart));
    // The header knows the buttons only as QAbstractButton because their classes are local here.
    // The static_casts in showName rely on the exact types created in these lines.
    settings_ = new AngleNameRoundButton("angleSettings", buttons);
    key_ = new AngleNameKeyButton(buttons);
    visibility_ = new AngleNameRoundButton("angleVisibility", buttons);
    for (QWidget* button : {static_cast<QWidget*>(settings_), static_cast<QWidget*>(key_), static_cast<QWidget*>(visibility_)})
        row->addWidget(button, 0, Qt::AlignVCenter);
    cell_ = new TrackNameView(QString(), QString(), false, buttons, this);

    connect(settings_, &QAbstractButton::clicked, this,
            [this] { store_.send(Angles::View{Angles::SettingsTapped{name_.file}}); });
    // The eye's lit state at the press: the reducer decides from it where to go.
    connect(key_, &QAbstractButton::clicked, this, [this] {
        // showName hides the key when there is no eye, yet a click can still be sent from code, so
        // eye_ is checked before it is read. Both name_ and eye_ are read at the click, not when
        // connecting, and so are the latest shown.
        if (eye_) store_.send(Angles::View{Angles::EyeTapped{name_.file, eye_->isLit}});
    });
    connect(visibility_, &QAbstractButton::clicked, this,
            [this] { store_.send(Angles::View{Angles::ToggleHiddenTapped{name_.file}}); });

    popover_ = std::make_unique<FlagPopover>(
        *settings_,
        [this] {
            auto* holder = new QWidget;
            holder->setObjectName(QStringLiteral("angleOptionsHolder"));
            auto* box = new QVBoxLayout(holder);
            box->setContentsMargins(0, 0, 0, 0);
            // holder_ has to be set before showOptions, which returns at once without it. The
            // options are then read from the store, because a change observed before the holder
            // existed was dropped.
            holder_ = holder;
            showOptions(store_.state().options);
            return holder;
        },
        [this] { store_.send(Angles::View{Angles::OptionsDismissed{}}); }, CoordinatorsKit::ArrowEdge::top);
    store_.observe(this, [](const Angles::State& state) -> const auto& { return state.options; },
                   [this](const std::optional<AngleOptionsViewModel>& options) { showOptions(options); });
    // Comes last, since it uses the cell, the buttons and popover_, all of which must exist by
    // now.
    showName(name, eye);
}

// Defined here, where FlagPopover is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
AngleNameView::~AngleNameView() = default;

void AngleNameView::showName(const AngleNameViewModel& name, const std::optional<EyeViewModel>& eye)
{
    // Until the first call name_ is default-made and its file empty. That call must go through
    // even if the models equal the defaults, or the faces and tooltips would never be set.
    const bool first = name_.file.empty();
    if (!first && name == name_ && eye == eye_) return;
    name_ = name;
    eye_ = eye;
    cell_->showName(QString::fromStdString(name_.symbol), QString::fromStdString(name_.title), name_.isHidden);
    setToolTip(angleNameHelp(name_.help));
    static_cast<AngleNameRoundButton*>(settings_)
        ->setFace(QStringLiteral("slider.horizontal.3"),
                  name_.settingsSymbolIsWarning ? AppColor::warning() : AppColor::secondary());
    settings_->setToolTip(angleNameHelp(name_.settingsHelp));
    key_->setVisible(eye_.has_value());
    if (eye_) {
        static_cast<AngleNameKeyButton*>(key_)->setKey(QString::fromStdString(name_.keyLabel), eye_->isLit);
        key_->setToolTip(angleNameHelp(eye_->help));
    }
    static_cast<AngleNameRoundButton*>(visibility_)
        ->setFace(QString::fromStdString(name_.visibilitySymbol), name_.isHidden ? AppColor::faint() : AppColor::secondary());
    visibility_->setToolTip(angleNameHelp(name_.visibilityHelp));
    // The buttons' row is narrower without the key: place it again.
    cell_->accessory()->layout()->invalidate();
    // The cell's size hasn't changed, so Qt would send it no resize event of its own. This one
    // carries the same size twice, just to make the cell place its contents again. sendEvent
    // delivers it before returning, so it can live on the stack.
    QResizeEvent relay(cell_->size(), cell_->size());
    QCoreApplication::sendEvent(cell_, &relay);
    popover_->follow(name_.isShowingOptions);
    // The sheet brings its own margins.
    if (auto* popover = popover_->popover()) popover->layout()->setContentsMargins(0, 0, 0, 0);
}

// Keeps at most one sheet in the holder: makes it when options first arrive, updates it in place
// while they last, and drops it when they go.
void AngleNameView::showOptions(const std::optional<AngleOptionsViewModel>& options)
{
    // holder_ is a QPointer, so it is also null again once the holder has been deleted.
    if (!holder_) return;
    if (!options) {
        if (options_) {
            options_->hide();
            // Deletion waits for the event loop, as the change may come from a click inside this
            // very sheet. Clearing options_ right away means that options arriving before then get
            // a new sheet, not the dying one.
            options_->deleteLater();
            options_ = nullptr;
        }
        return;
    }
    if (options_) {
        options_->showOptions(*options);
        return;
    }
    auto* view = new AngleOptionsView(store_, *options, holder_);
    holder_->layout()->addWidget(view);
    options_ = view;
}

void AngleNameView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    cell_->setGeometry(rect());
}

void AngleNameView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // hideEvent closed the popover but left name_ alone, so a cell shown again takes up the
    // model's flag from here. The margins are cleared again because this may be a newly made
    // popover.
    popover_->follow(name_.isShowingOptions);
    if (auto* popover = popover_->popover()) popover->layout()->setContentsMargins(0, 0, 0, 0);
}

// Closed with the cell, without telling the state.
void AngleNameView::hideEvent(QHideEvent* event)
{
    popover_->follow(false);
    QWidget::hideEvent(event);
}

} // namespace EditorFeature

/*
 * Builds the strip along the top of the main window and keeps it in step with the window's state.
 * The constructor makes the widgets, puts them in one row, and connects presses to calls on the
 * coordinator. Nothing pressed here changes the bar directly: the coordinator changes the state,
 * the state signals, and follow() reads it again to set visibility, tooltips and whether Record
 * can be pressed. The settings button goes through settingsPressed(), which opens the settings or
 * asks the open scene to finish. The permissions button is drawn by hand in a class private to
 * this code.
 */
#include "VantrelApp/HeaderBar.h"

#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/MainWindowStrings.h"
#include "VantrelApp/StatusView.h"

#include <CoordinatorsKit/SlotPresenter.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/BrandMark.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>
#include <MediaKit/Shadow.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>

#include <cmath>

namespace VantrelApp {

namespace {

using DesignKit::AppColor::warning;
using DesignKit::AppColor::withOpacity;

// The row's own spacing is 0, so the distances between its widgets are written out with this value
// or with markGap.
constexpr int gap = 12;
// The brand mark takes 32 pt for a plate of about 26: it stands closer to its neighbours.
constexpr int markGap = gap - 4;

// A warning-tinted capsule saying "Permissions", with a glowing dot and a lock.
class PermissionsCapsule : public QAbstractButton {
public:
    explicit PermissionsCapsule(QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setText(QStringLiteral("Permissions"));
        setAccessibleName(text());
        // Tab reaches the capsule, but a click does not take the focus from the widget that has
        // it.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The terms stand in the order paintEvent() moves along x, so a part added in one must be
        // added in the other. The fixed parts come to 11 + 6 + 6 + 10 + 6 + 11 = 50; a text 73.2
        // wide gives 123.2, rounded up to 124 so that the text is not cut.
        const double width = padding + dot + spacing + lock + spacing + DesignKit::textWidth(text(), font()) + padding;
        return {int(std::ceil(width)), int(tall)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The opacity holds for what is painted after it, so it is set first and dims the whole
        // capsule while pressed.
        if (isDown()) painter.setOpacity(0.7);
        // The face keeps its height of 26 and is centred if the widget is taller: a height of 30
        // puts its top at 2.
        const QRectF face(0, (height() - tall) / 2, width(), tall);
        DesignKit::fillCapsule(painter, face, withOpacity(warning(), 0.12));
        DesignKit::strokeCapsuleInside(painter, face, withOpacity(warning(), 0.55));

        double x = face.left() + padding;
        const double middle = face.center().y();
        QPainterPath disc;
        disc.addEllipse(QRectF(x, middle - dot / 2, dot, dot));
        // The glow's size is multiplied by the device pixel ratio, giving 8 at a ratio of 2. It is
        // cast before the disc is filled, so the disc lies on top of it.
        const double ratio = painter.device()->devicePixelRatioF();
        MediaKit::Shadow{withOpacity(warning(), 0.9), {}, 4 * ratio}.cast(painter, disc);
        painter.fillPath(disc, warning());
        x += dot + spacing;
        DesignKit::Symbols::paint(painter, QRectF(x, middle - lock / 2, lock, lock), QStringLiteral("lock"), lock,
                                  warning());
        x += lock + spacing;
        // By now x is 39, so the text gets the width less 50, which is the text width sizeHint()
        // allowed for.
        DesignKit::drawCentredText(painter, QRectF(x, face.top(), width() - x - padding, tall), text(), font(),
                                   warning());
    }

    bool hitButton(const QPoint& pos) const override
    {
        // The same rectangle as the painted face: a press in a corner outside the rounded ends, or
        // above or below the face, does not count.
        return DesignKit::capsulePath(QRectF(0, (height() - tall) / 2, width(), tall)).contains(QPointF(pos));
    }

    void changeEvent(QEvent* event) override
    {
        // The size hint depends on the font, so the layout has to ask for it again. The
        // constructor of the bar sets the font after making the capsule and relies on this.
        if (event->type() == QEvent::FontChange) updateGeometry();
        QAbstractButton::changeEvent(event);
    }

private:
    static constexpr double padding = 11;
    // A double, so that halving what is left over keeps the half: a height of 27 puts the face at
    // 0.5.
    static constexpr double tall = 26;
    static constexpr double dot = 6;
    static constexpr double lock = 10;
    static constexpr double spacing = 6;
};

// Wraps the content in a holder whose left margin is the gap before it. Hiding the holder removes
// the gap too, which a spacing added to the row would not do. The layout makes the holder the
// content's parent.
QWidget* room(QWidget* parent, QWidget* content, int leading)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(leading, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    return holder;
}

} // namespace

// The coordinator is kept by reference and has to outlive the bar. The widgets are children of the
// bar, which deletes them.
HeaderBar::HeaderBar(MainWindowCoordinator& shell, QWidget* parent) : QWidget(parent), shell_(shell)
{
    setObjectName("header");
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    MainWindowState& state = shell_.state();

    auto* list = new DesignKit::RoundSymbol(QStringLiteral("sidebar.left"), 26, false, this);
    list->setObjectName("listButton");
    listButton_ = list;
    auto* mark = new DesignKit::BrandMark(this);
    auto* name = new DesignKit::KitLabel(QStringLiteral("Vantrel"), DesignKit::AppTextStyle::title,
                                         DesignKit::AppColor::ink(), std::nullopt, this);
    name->setFont(DesignKit::caps(11, QFont::DemiBold, 2));
    status_ = new StatusView(state, this);
    auto* stop = new DesignKit::LineButton(MainWindowStrings::stopPuttingIn, DesignKit::LineButtonStyle(22), this);
    stop->setObjectName("stopPutInButton");
    stop->setToolTip(MainWindowStrings::stopPuttingInHelp);
    stopPutInButton_ = stop;

    auto* back = new DesignKit::LineButton(QStringLiteral("Back to the editor"), DesignKit::LineButtonStyle(26), this);
    back->setObjectName("backButton");
    back->setToolTip(MainWindowStrings::backToEditorHelp);
    backButton_ = back;
    auto* record = new DesignKit::InkButton(
        QStringLiteral("Record"), DesignKit::InkButtonStyle(DesignKit::AppColor::record(), DesignKit::AppControlHeight::regular),
        this);
    record->setLeadingDot(7);
    record->setObjectName("recordButton");
    record->setToolTip(MainWindowStrings::recordHelp);
    recordButton_ = record;

    auto* capsule = new PermissionsCapsule(this);
    capsule->setObjectName("permissionsButton");
    capsule->setFont(DesignKit::textStyle(DesignKit::AppTextStyle::title));
    capsule->setToolTip(MainWindowStrings::permissionsHelp);
    permissionsButton_ = capsule;
    // follow() shows and hides this holder, not the capsule itself.
    permissionsRoom_ = room(this, capsule, gap);

    auto* settings = new DesignKit::RoundSymbol(QStringLiteral("gearshape"), 26, false, this);
    settings->setObjectName("settingsButton");
    settings->setToolTip(MainWindowStrings::settingsHelp);
    settingsButton_ = settings;
    // The popover is tied to the slot, so settingsPressed() only has to have the slot filled or
    // its occupant finished.
    CoordinatorsKit::popover(*settings, shell_.settingsSlot(), CoordinatorsKit::ArrowEdge::bottom);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(DesignKit::rawValue(DesignKit::AppSpacing::xl)), 0,
                            int(DesignKit::rawValue(DesignKit::AppSpacing::xl)), 0);
    row->setSpacing(0);
    row->addWidget(list, 0, Qt::AlignVCenter);
    row->addSpacing(markGap);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    row->addSpacing(markGap);
    row->addWidget(name, 0, Qt::AlignVCenter);
    row->addSpacing(gap);
    row->addWidget(status_, 0, Qt::AlignVCenter);
    row->addSpacing(gap);
    row->addWidget(stop, 0, Qt::AlignVCenter);
    // Takes up spare width and so pushes what follows to the right. The 8 is a preferred width
    // that may shrink to nothing in a narrow window; the fixed gap after it stays.
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addSpacing(gap);
    // No gap stands between these two because follow() shows exactly one of them at a time.
    row->addWidget(back, 0, Qt::AlignVCenter);
    row->addWidget(record, 0, Qt::AlignVCenter);
    row->addWidget(permissionsRoom_, 0, Qt::AlignVCenter);
    row->addSpacing(gap);
    row->addWidget(settings, 0, Qt::AlignVCenter);

    listShortcut_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::META | Qt::Key_S), this);
    listShortcut_->setContext(Qt::WindowShortcut);
    connect(listShortcut_, &QShortcut::activated, this, [this] { shell_.toggleList(); });
    connect(list, &QAbstractButton::clicked, this, [this] { shell_.toggleList(); });
    connect(stop, &QAbstractButton::clicked, this,
            [this] { shell_.perform(EditorFeatureInterface::EditorCommand::stopPuttingIn); });
    connect(back, &QAbstractButton::clicked, this, [this] { shell_.handle(MainWindowSceneOutput::editor()); });
    connect(record, &QAbstractButton::clicked, this, [this] { shell_.handle(MainWindowSceneOutput::newRecording()); });
    connect(capsule, &QAbstractButton::clicked, this,
            [this] { shell_.showSettings(SettingsFeatureInterface::SettingsSection::permissions); });
    connect(settings, &QAbstractButton::clicked, this, &HeaderBar::settingsPressed);

    // A value newly read in follow() needs its signal in this list, or the bar goes on showing the
    // old one.
    for (auto changed : {&MainWindowState::isListShownChanged, &MainWindowState::isNewRecordingShownChanged,
                         &MainWindowState::isPermissionMissingChanged, &MainWindowState::recordingStandingChanged,
                         &MainWindowState::putInStandingChanged}) {
        connect(&state, changed, this, &HeaderBar::follow);
    }
    // The signals tell of changes only, so the state the window starts with is applied here.
    follow();
}

// Sets everything afresh from the state, whichever signal called it, so the order in which signals
// arrive does not matter. It needs the widgets made, hence its place at the constructor's end.
void HeaderBar::follow()
{
    const MainWindowState& state = shell_.state();
    listButton_->setToolTip(state.isListShown() ? MainWindowStrings::hideListHelp : MainWindowStrings::showListHelp);
    backButton_->setVisible(state.isNewRecordingShown());
    recordButton_->setVisible(!state.isNewRecordingShown());
    // Both have to agree: a standing other than idle, or a coordinator that says it is recording,
    // leaves the button visible but disabled.
    recordButton_->setEnabled(state.recordingStanding() == RecordingFeatureInterface::RecordingStanding::idle() &&
                              !shell_.isRecording());
    permissionsRoom_->setVisible(state.isPermissionMissing());
    stopPutInButton_->setVisible(state.isPuttingIn());
}

// A press works as a switch: an empty slot gets the settings, opened at the cloud copies, and an
// occupied one has its scene asked to finish. While the coordinator is not active, a press does
// nothing.
void HeaderBar::settingsPressed()
{
    if (!shell_.isActive()) return;
    const auto& slot = shell_.settingsSlot();
    if (slot->isEmpty()) {
        shell_.showSettings(SettingsFeatureInterface::SettingsSection::cloudCopies);
        return;
    }
    // A scene whose coordinator is gone stays: there is nothing to finish.
    if (auto occupant = slot->occupant()) occupant->finish(true);
}

void HeaderBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignKit::AppColor::canvas());
}

} // namespace VantrelApp

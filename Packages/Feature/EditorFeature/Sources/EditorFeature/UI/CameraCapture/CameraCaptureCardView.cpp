/*
 * Builds the camera recording card, its preview box, the record and stop button and the live
 * badge, and keeps them in step with the capture store. Control runs in a loop: a click sends a
 * view action to the store, the store's view model changes, and `draw()` writes the new values
 * into widgets that were made once in the constructor. `draw()` also runs when the recorder's feed
 * changes, when the card's look is set and when the card is shown or hidden, since none of these
 * need change the view model. `draw()` hands the picture to `present()`, which swaps between the
 * camera surface and the recorder's feed inside one shared frame.
 */
#include "EditorFeature/UI/CameraCapture/CameraCaptureCardView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/Slots/CameraPreviewSlot.h"
#include "EditorFeature/UI/Panel/PanelLabelView.h"
#include "EditorFeature/UI/Panel/PanelNoteView.h"

#include <CaptureKit/CameraPreviewSurface.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/BorderOverlay.h>
#include <DesignKit/Chip.h>
#include <DesignKit/FlowLayout.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/InspectorCard.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/Symbols.h>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using Capture = CameraCaptureReducer;
namespace Words = EditorStrings::CameraCapture;

namespace {

constexpr double cameraCardDimmed = 0.45;
// Must stay above the tallest frame in `CameraCaptureFrame::of`: the portrait one, 120 high,
// leaves 14 above and below.
constexpr double cameraBoxHeight = 148;

// The size is passed along because a string view need not end in a null character.
QString cameraCardText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Dimming by an effect keeps the widget's own painting; no effect at all while it is drawn in full.
void cameraCardDim(QWidget* widget, bool dimmed)
{
    if (!dimmed) {
        // Installing a null effect makes Qt delete the old one, so nothing is left to free here.
        if (widget->graphicsEffect()) widget->setGraphicsEffect(nullptr);
        return;
    }
    // An effect from an earlier call is used again, so repeated redraws while dimmed don't pile up
    // new objects.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(cameraCardDimmed);
}

// The live badge: a record-coloured dot and the running clock on a capsule.
class CameraLiveBadge : public QWidget {
public:
    explicit CameraLiveBadge(QWidget* parent) : QWidget(parent)
    {
        // Lets clicks fall through to whatever lies under the badge.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(22);
    }
    void setTitle(const QString& title)
    {
        // The running clock comes through here on every redraw of the card, so an unchanged title
        // costs neither a resize nor a repaint.
        if (title == title_) return;
        title_ = title;
        // Rounded up, as a width cut down to whole pixels could clip the last character.
        setFixedWidth(int(std::ceil(naturalWidth())));
        update();
    }
    const QString& title() const { return title_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        fillCapsule(painter, bounds, AppColor::withOpacity(AppColor::canvas(), 0.82));
        strokeCapsuleInside(painter, bounds, AppColor::line());
        const double padding = rawValue(AppSpacing::md);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::record());
        painter.drawEllipse(QRectF(padding, bounds.center().y() - 3, 6, 6));
        painter.setFont(textStyle(AppTextStyle::tag, QFont::DemiBold));
        painter.setPen(AppColor::ink());
        // The text starts 10 past the padding: 6 for the dot and 4 for the gap. The same sum
        // stands in `naturalWidth()`, so change both together or the title gets clipped or sits
        // off balance.
        painter.drawText(QRectF(padding + 10, 0, bounds.width() - padding * 2 - 10, bounds.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, title_);
    }

private:
    // Measures with the font that `paintEvent` draws with. A title 40.3 wide needs 50.3 plus the
    // padding on both sides, which `setTitle` rounds up.
    double naturalWidth() const
    {
        const QFontMetricsF metrics(textStyle(AppTextStyle::tag, QFont::DemiBold));
        return rawValue(AppSpacing::md) * 2 + 6 + 4 + metrics.horizontalAdvance(title_);
    }

    QString title_;
};

} // namespace

CameraCaptureFrame CameraCaptureFrame::of(CameraCaptureTarget target, CameraShape shape)
{
    // A clip bound for the video track ignores the shape: a circle chosen for the overlay still
    // gives 196 by 110 here.
    if (target == CameraCaptureTarget::videoTrack) return {196, 110, 15};
    switch (shape) {
    // The radius is half the side, 59 of 118, which turns the rounded square into a full circle.
    case CameraShape::circle: return {118, 118, 59};
    case CameraShape::squircle: return {118, 118, 33};
    case CameraShape::square: return {118, 118, 14};
    case CameraShape::wide: return {196, 110, 15};
    case CameraShape::portrait: return {96, 120, 13};
    }
    // Reached only by a value outside the listed shapes; it falls back to the wide frame.
    return {196, 110, 15};
}

// ---- The record and stop button

CameraRecordButton::CameraRecordButton(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName("cameraRecordButton");
    setFixedHeight(26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void CameraRecordButton::setLook(bool isStop, const QString& title)
{
    // The title lives in the button's own text, so it is compared there and not kept twice.
    if (isStop == isStop_ && title == text()) return;
    isStop_ = isStop;
    setText(title);
    // `setText` does nothing when the text is unchanged, so a switch of `isStop_` alone needs this
    // repaint.
    update();
}

QSize CameraRecordButton::sizeHint() const
{
    // Uses the same font as `paintEvent`. Of the extra 40, the larger stop mark and its gap take
    // 16, which leaves 12 on each side of the content.
    const QFontMetricsF metrics(textStyle(AppTextStyle::strong, QFont::DemiBold));
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 40)), 26};
}

void CameraRecordButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    fillRounded(painter, bounds, 7, isStop_ ? AppColor::record() : AppColor::ink());
    const QFont font = textStyle(AppTextStyle::strong, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double mark = isStop_ ? 10 : 7;
    const double width = mark + 6 + metrics.horizontalAdvance(text());
    // Mark, gap and title are centred as one group. In a button 200 wide, a title of 81 with the
    // record dot makes 7 + 6 + 81 = 94, so the group starts at 53 and the text at 66.
    const double left = (bounds.width() - width) / 2;
    const QRectF markRect(left, bounds.center().y() - mark / 2, mark, mark);
    if (isStop_) {
        Symbols::paint(painter, markRect, QStringLiteral("stop.fill"), mark, AppColor::canvas());
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::record());
        painter.drawEllipse(markRect);
    }
    painter.setFont(font);
    painter.setPen(AppColor::canvas());
    // The rectangle is as wide as the whole button and so runs past its right edge; this keeps
    // rounding in the centring from clipping the title.
    painter.drawText(QRectF(left + mark + 6, 0, bounds.width(), bounds.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

// ---- The preview box

CameraShapePreviewBox::CameraShapePreviewBox(QWidget* parent)
    : QWidget(parent), frame_(new QWidget(this)), surface_(new CaptureKit::CameraPreviewSurface(frame_)),
      rim_(nullptr), badge_(new CameraLiveBadge(this)), borderColor_(AppColor::line()),
      size_(CameraCaptureFrame::of(CameraCaptureTarget::overlay, CameraShape::circle))
{
    setObjectName("cameraShapePreviewBox");
    setFixedHeight(int(cameraBoxHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frame_->setObjectName("cameraPreviewFrame");
    // Made here and not in the initialiser list: `makeRim()` reads `size_`, which is declared
    // after `rim_` and would not be set yet.
    rim_ = makeRim();
    badge_->hide();
    // Needs the rim, as `place()` sets its geometry without a null check.
    place();
}

CameraShapePreviewBox::~CameraShapePreviewBox() = default;

void CameraShapePreviewBox::present(const CameraCaptureViewModel& view,
                                    std::shared_ptr<CaptureKit::LiveCameraFeed> inspectorFeed, CameraShape shape,
                                    bool isMirrored, bool visible)
{
    // The size is worked out anew from target and shape on each call, so either one changing is
    // enough to reshape the frame.
    const CameraCaptureFrame size = CameraCaptureFrame::of(view.target, shape);
    if (!(size == size_)) {
        size_ = size;
        // The old rim must be replaced before `place()` runs, since that call uses `rim_`.
        delete rim_;
        rim_ = makeRim();
        place();
    }

    // Both are needed: while a recording has no feed yet, the surface stays in view and no feed
    // view is made.
    const bool feedShown = view.isRecording && inspectorFeed;
    if (feedShown) {
        if (!feedView_) feedView_ = new CaptureKit::LiveCameraFeedView(inspectorFeed, isMirrored, frame_);
        else feedView_->configure(inspectorFeed, isMirrored);
        // `place()` runs only on a resize or a new frame size, so a feed view made just now has to
        // get its geometry here.
        feedView_->setGeometry(frame_->rect());
        // The hosted picture can be missing, in which case there are no corners to round.
        if (auto* picture = feedView_->hostedView()) picture->setCornerRadius(size_.radius);
        feedView_->show();
    } else if (feedView_) {
        // Deleted at once and cleared, because `feedView()` promises null whenever the recorder's
        // frames are not shown and `place()` tests the same pointer.
        delete feedView_;
        feedView_ = nullptr;
    }
    surface_->setVisible(!feedShown);
    // Configured even while the feed covers it, so that the surface learns of each change of
    // camera, mirroring and visibility. The last argument needs both the view model's wish for a
    // preview and a card that is on screen.
    surface_->configure(view.selectedCameraID, isMirrored, view.showsLivePreview && visible);
    surface_->pictureView()->setCornerRadius(size_.radius);
    // A new child is stacked above its siblings, so a feed view made in this call would otherwise
    // cover the rim.
    rim_->raise();
    rim_->show();

    // The cast holds because the constructor makes `badge_` as this type; the header can only name
    // it as a plain widget, since the class is local to this code.
    static_cast<CameraLiveBadge*>(badge_)->setTitle(cameraCardText(view.liveIndicatorTitle));
    badge_->setVisible(view.isRecording);
    badge_->raise();
    const QColor border = view.isRecording ? AppColor::record() : AppColor::line();
    // The border is painted by the box itself, so only a change of its colour asks for a repaint.
    if (border != borderColor_) {
        borderColor_ = border;
        update();
    }
}

// The picture's rim follows its rounded rectangle, whose radius an overlay takes when it is made.
BorderOverlay* CameraShapePreviewBox::makeRim()
{
    auto* rim = new BorderOverlay(size_.radius, frame_);
    rim->setColor(AppColor::withOpacity(AppColor::light(), 0.24));
    rim->setGeometry(frame_->rect());
    // A child added to a parent already on screen stays hidden until it is shown.
    rim->show();
    return rim;
}

void CameraShapePreviewBox::place()
{
    const QRectF bounds(rect());
    // Centres the frame in the box. For a circle in a box 300 wide and 148 high this gives x =
    // (300 - 118) / 2 = 91 and y = 15. In a box narrower than the frame x turns negative and both
    // sides are cut alike.
    frame_->setGeometry(int(std::round((bounds.width() - size_.width) / 2)),
                        int(std::round((bounds.height() - size_.height) / 2)), int(size_.width), int(size_.height));
    surface_->setGeometry(frame_->rect());
    if (feedView_) feedView_->setGeometry(frame_->rect());
    rim_->setGeometry(frame_->rect());
    const double padding = rawValue(AppSpacing::md);
    // The badge is a child of the box, not of the frame, so it keeps to the box's corner whatever
    // the clip's shape.
    badge_->move(int(padding), int(padding));
}

void CameraShapePreviewBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void CameraShapePreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    painter.setClipPath(roundedPath(bounds, AppRadius::box));
    painter.fillRect(bounds, AppColor::canvas());
    // The clip rounds the corners of the flat fill and is lifted before the border is stroked, so
    // that it can't trim the line.
    painter.setClipping(false);
    strokeRoundedInside(painter, bounds, 8, borderColor_);
}

// ---- The card

CameraCaptureCardView::CameraCaptureCardView(CameraCaptureStore capture, CameraPreviewSlot* cameraSlot,
                                             CameraShape shape, bool isMirrored, bool hasCamera, QWidget* parent)
    : QWidget(parent), capture_(std::move(capture)), cameraSlot_(cameraSlot), shape_(shape), isMirrored_(isMirrored),
      hasCamera_(hasCamera)
{
    setObjectName("cameraCaptureCard");
    // Made without a parent and filled first; it is handed to the card near the end, once its
    // layout is complete.
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    permissionNote_ = new PanelNoteView({}, AppColor::note());
    stack->addWidget(permissionNote_);
    allow_ = new InkButton(cameraCardText(Words::allowTitle), InkButtonStyle(AppColor::ink(), 30.0));
    connect(allow_, &QAbstractButton::clicked, this, [this] { send(Capture::AllowCameraTapped{}); });
    stack->addWidget(allow_, 0, Qt::AlignLeft);
    settings_ = new LineButton(cameraCardText(Words::openSettingsTitle), LineButtonStyle(26.0));
    connect(settings_, &QAbstractButton::clicked, this,
            [this] { send(Capture::OpenSettingsTapped{EditorFeatureInterface::EditorPermissionKind::camera}); });
    stack->addWidget(settings_, 0, Qt::AlignLeft);
    noCamera_ = new PanelNoteView(cameraCardText(Words::noCameraNote), AppColor::note());
    stack->addWidget(noCamera_);

    // Everything that needs a permitted and present camera sits in this one widget, so `draw()`
    // shows or hides it in a single step.
    allowed_ = new QWidget;
    auto* allowed = new QVBoxLayout(allowed_);
    allowed->setContentsMargins(0, 0, 0, 0);
    allowed->setSpacing(8);
    preview_ = new CameraShapePreviewBox;
    allowed->addWidget(preview_);
    allowed->addWidget(new PanelLabelView(cameraCardText(Words::cameraLabel), std::nullopt));
    chips_ = new QWidget;
    chips_->setObjectName("cameraChips");
    chipsFlow_ = new FlowLayout(6, chips_);
    allowed->addWidget(chips_);
    allowed->addWidget(new Hairline);
    allowed->addWidget(new PanelLabelView(cameraCardText(Words::addAsLabel), std::nullopt));
    pill_ = new SegmentedPill<CameraCaptureTarget>(
        {CameraCaptureTarget::overlay, CameraCaptureTarget::videoTrack}, CameraCaptureTarget::overlay, 22.0,
        [](const CameraCaptureTarget& target) {
            return cameraCardText(target == CameraCaptureTarget::overlay ? Words::overlayTitle : Words::videoTrackTitle);
        },
        [this](const CameraCaptureTarget& target) { send(Capture::TargetChosen{target}); });
    pill_->setObjectName("cameraTarget");
    allowed->addWidget(pill_);
    tracksFull_ = new PanelNoteView(cameraCardText(Words::tracksFullNote), AppColor::note());
    allowed->addWidget(tracksFull_);
    // The toggle carries no value: the store decides the new state and `draw()` sets the switch
    // from it.
    microphone_ = new SwitchRow(cameraCardText(Words::microphoneTitle), cameraCardText(Words::microphoneDetail), true,
                                [this] { send(Capture::MicrophoneToggled{}); });
    microphone_->setObjectName("cameraVoiceover");
    allowed->addWidget(microphone_);
    record_ = new CameraRecordButton;
    connect(record_, &QAbstractButton::clicked, this, [this] {
        // One button serves both actions. The choice is made at the click from the look that
        // `draw()` last set, so what is sent matches what the user saw.
        if (record_->isStop()) send(Capture::StopTapped{});
        else send(Capture::RecordTapped{});
    });
    allowed->addWidget(record_);
    stack->addWidget(allowed_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new InspectorCard(cameraCardText(Words::cardTitle), std::nullopt, {}, content);
    outer->addWidget(card_);

    // Comes after every part is made, because `draw()` uses all of them without null checks.
    draw();
    capture_.observe(this, [](const Capture::State& state) -> const auto& { return state.view; },
                     [this](const CameraCaptureViewModel&) { draw(); });
    // The feed belongs to the slot and not to the view model, so its changes have to trigger a
    // redraw of their own.
    if (cameraSlot_) connect(cameraSlot_, &CameraPreviewSlot::inspectorFeedChanged, this, [this] { draw(); });
}

CameraCaptureCardView::~CameraCaptureCardView() = default;

void CameraCaptureCardView::setLook(CameraShape shape, bool isMirrored, bool hasCamera)
{
    // These three values come from the owner and not from the store, so a redraw is needed only
    // when one of them differs.
    if (shape == shape_ && isMirrored == isMirrored_ && hasCamera == hasCamera_) return;
    shape_ = shape;
    isMirrored_ = isMirrored;
    hasCamera_ = hasCamera;
    draw();
}

CameraPreviewSlot* CameraCaptureCardView::cameraSlot() const
{
    return cameraSlot_;
}

double CameraCaptureCardView::opacityOf(const QWidget* widget)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
    // No effect means full opacity, as `cameraCardDim` removes the effect instead of setting it to
    // 1. The chips are dimmed through their row, so ask for the row and not for a single chip.
    return effect ? effect->opacity() : 1.0;
}

void CameraCaptureCardView::draw()
{
    using Status = EditorFeatureInterface::EditorPermissionStatus;
    const CameraCaptureViewModel& view = capture_.state().view;
    // At most one step shows: unasked gives the note and the allow button, denied the note and the
    // settings button, allowed either the no-camera note or the full content. The note keeps its
    // old text while hidden, which is why only two cases set it.
    const bool unasked = view.cameraStatus == Status::unasked;
    const bool denied = view.cameraStatus == Status::denied;
    permissionNote_->setVisible(unasked || denied);
    if (unasked) permissionNote_->setText(cameraCardText(Words::unaskedNote));
    if (denied) permissionNote_->setText(cameraCardText(Words::deniedNote));
    allow_->setVisible(unasked);
    settings_->setVisible(denied);
    const bool allowed = view.cameraStatus == Status::allowed;
    noCamera_->setVisible(allowed && view.cameras.empty());
    allowed_->setVisible(allowed && !view.cameras.empty());

    // Must follow the visibility set above, as the last argument reads it. `isVisibleTo(this)`
    // tells whether the content would show inside the card, and `isVisible()` whether the card
    // itself is on screen; in the constructor the second is false, so the first draw opens no
    // camera.
    preview_->present(view, cameraSlot_ ? cameraSlot_->inspectorFeed() : nullptr, shape_, isMirrored_,
                      allowed_->isVisibleTo(this) && isVisible());
    showChips(view.cameras, view.isRecording);
    pill_->setSelection(view.target);
    // Target, microphone and cameras are locked while a clip records.
    pill_->setEnabled(!view.isRecording);
    cameraCardDim(pill_, view.isRecording);
    tracksFull_->setVisible(view.showsTracksFullNote);
    microphone_->setOn(view.recordMicrophone);
    microphone_->setEnabled(!view.isRecording);
    cameraCardDim(microphone_, view.isRecording);

    if (view.isRecording) {
        record_->setLook(true, cameraCardText(view.stopButtonTitle));
        // Once a stop is under way a second click is blocked, yet the button stays at full
        // strength.
        record_->setEnabled(!view.isStopping);
        cameraCardDim(record_, false);
    } else {
        // Recording again applies only to the overlay: with a camera clip present but the video
        // track as target, the title is the one for recording over the video.
        const bool again = hasCamera_ && view.target == CameraCaptureTarget::overlay;
        record_->setLook(false, cameraCardText(again ? Words::recordAgainTitle : Words::recordOverVideoTitle));
        record_->setEnabled(view.canStartRecording);
        cameraCardDim(record_, !view.canStartRecording);
    }
}

// Chips are made again only when the cameras change; a new choice or phase updates them in place.
void CameraCaptureCardView::showChips(const std::vector<EditorCameraChipViewModel>& chips, bool isRecording)
{
    bool same = chips.size() == chipButtons_.size();
    // A size mismatch ends the loop before any index is used. `chipIDs_` can be read with the same
    // index because it is filled and cleared together with `chipButtons_`. Titles count too, so a
    // renamed camera with the same id makes the chips anew.
    for (std::size_t i = 0; same && i < chips.size(); ++i)
        same = chipIDs_[i] == chips[i].id && chipButtons_[i]->text() == QString::fromStdString(chips[i].chipTitle);
    if (!same) {
        for (auto* chip : chipButtons_) delete chip;
        chipButtons_.clear();
        chipIDs_.clear();
        for (const auto& chip : chips) {
            auto* button = new Chip(QString::fromStdString(chip.chipTitle), chip.isChosen, 24.0, true, chips_);
            // The id is copied into the handler, as the list it comes from need not outlive this
            // call.
            connect(button, &QAbstractButton::clicked, this, [this, id = chip.id] { send(Capture::CameraSelected{id}); });
            chipsFlow_->addWidget(button);
            chipButtons_.push_back(button);
            chipIDs_.push_back(chip.id);
        }
    }
    for (std::size_t i = 0; i < chips.size(); ++i) {
        chipButtons_[i]->setChosen(chips[i].isChosen);
        chipButtons_[i]->setEnabled(!isRecording);
    }
    // Dims the row as a whole, so one effect covers chips made before and after a rebuild.
    cameraCardDim(chips_, isRecording);
}

// The camera closes while the card is not on screen (another tab).
void CameraCaptureCardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt marks the widget visible before it sends this event, so `draw()` now finds `isVisible()`
    // true and the preview may start.
    draw();
}

void CameraCaptureCardView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // When the card or a parent of it is hidden, `isVisible()` is already false at this point, and
    // `present()` passes that on to the surface.
    draw();
}

void CameraCaptureCardView::send(Capture::View action) const
{
    // Each action of the card goes through here, wrapped from a view action into the store's wider
    // action type.
    capture_.send(Capture::Action(std::move(action)));
}

} // namespace EditorFeature

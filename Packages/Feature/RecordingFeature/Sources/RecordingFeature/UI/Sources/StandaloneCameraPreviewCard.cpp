/*
 * Shows either a request for camera access or the live picture of the chosen camera, and hides
 * itself when neither applies. The recording state is first reduced to a Look, and show turns that
 * Look into one of three outcomes, setting the texts, the visibility and the camera in one pass.
 * The buttons send permission actions to the choices part of the store; the card changes only when
 * the state that comes back does. The small painted widgets above the class serve this card alone.
 */
#include "RecordingFeature/UI/Sources/StandaloneCameraPreviewCard.h"

#include "RecordingFeature/RecordingStrings.h"

#include <CaptureKit/CameraPreviewSurface.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/BorderOverlay.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>
#include <DesignKit/WrappedText.h>

#include <QHBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace RecordingFeature {

using namespace DesignKit;

namespace {

constexpr double previewHeight = 236;
constexpr double previewMaximumWidth = 420;

QString standaloneCameraPreviewCardText(std::string_view value)
{
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// A raised rounded panel with a line border, 10 padding, for the access request.
class AccessPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The fill comes first so that the border is drawn over its edge.
        fillRounded(painter, QRectF(rect()), rawValue(AppRadius::card), AppColor::raised());
        strokeRoundedInside(painter, QRectF(rect()), rawValue(AppRadius::card), AppColor::line());
    }
};

// A 6-point dot.
class Dot : public QWidget {
public:
    explicit Dot(QColor color) : color_(std::move(color)) { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(0, 0, 6, 6));
    }

private:
    QColor color_;
};

// "Live preview" with a record dot on a canvas capsule, in the preview's top-leading corner.
class LiveBadge : public QWidget {
public:
    explicit LiveBadge(QWidget* parent) : QWidget(parent)
    {
        // Clicks pass through the badge to whatever lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // From left to right: 8 padding, the 6 dot, a 4 gap, the text, 8 padding. A text 60.2 wide
        // gives 86.2, rounded up to 87 so that no fraction is cut off.
        const QSize size(int(std::ceil(8 + 6 + 4 + textWidth(label(), font()) + 8)),
                         int(std::ceil(4 + QFontMetricsF(font()).height() + 4)));
        setFixedSize(size);
        setAccessibleName(label());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        fillCapsule(painter, bounds, AppColor::withOpacity(AppColor::canvas(), 0.84));
        strokeCapsuleInside(painter, bounds, AppColor::line());
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::record());
        // Half the dot's height above the middle centres it: in a badge 20 high it spans 7 to 13.
        painter.drawEllipse(QRectF(8, bounds.center().y() - 3, 6, 6));
        painter.setFont(font());
        painter.setPen(AppColor::ink());
        // The text starts at 18, after padding, dot and gap, and its box runs on to the badge's
        // right edge.
        painter.drawText(QRectF(8 + 6 + 4, 0, bounds.width() - 18, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         label().toUpper());
    }

private:
    static QString label() { return standaloneCameraPreviewCardText(RecordingStrings::livePreview); }
    static QFont font() { return textStyle(AppTextStyle::tag); }
};

// The live picture, at most 420 wide and 236 high, clipped and framed, with its badge.
class PreviewFrame : public QWidget {
public:
    // Takes the surface over as a child, so Qt deletes it with the frame; the caller may keep its
    // pointer only as long as the frame lives.
    PreviewFrame(CaptureKit::CameraPreviewSurface* surface, QWidget* parent = nullptr) : QWidget(parent), surface_(surface)
    {
        setFixedHeight(int(previewHeight));
        setMaximumWidth(int(previewMaximumWidth));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        surface_->setParent(this);
        surface_->pictureView()->setCornerRadius(rawValue(AppRadius::card));
        border_ = new BorderOverlay(rawValue(AppRadius::card), this);
        badge_ = new LiveBadge(this);
    }
    // In a left-aligned layout cell a widget gets no more than its hinted width, so the hint names
    // the full 420. In a narrower column the frame shrinks while its height stays 236.
    QSize sizeHint() const override { return {int(previewMaximumWidth), int(previewHeight)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, QRectF(rect()), rawValue(AppRadius::card), AppColor::canvas());
    }
    // There is no layout here, so the children are placed by hand. The raising order matters: the
    // border goes above the picture, then the badge above both.
    void resizeEvent(QResizeEvent*) override
    {
        surface_->setGeometry(rect());
        border_->setGeometry(rect());
        border_->raise();
        const int inset = int(rawValue(AppSpacing::md));
        badge_->move(inset, inset);
        badge_->raise();
    }

private:
    CaptureKit::CameraPreviewSurface* surface_;
    BorderOverlay* border_;
    LiveBadge* badge_;
};

} // namespace

StandaloneCameraPreviewCard::StandaloneCameraPreviewCard(NewRecordingStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    access_ = new AccessPanel;
    access_->setObjectName("cameraAccess");
    auto* row = new QHBoxLayout(access_);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(new Dot(AppColor::warning()), 0, Qt::AlignVCenter);
    accessText_ = new WrappedText({}, textStyle(AppTextStyle::body), AppColor::secondary(), 0);
    // The text has the row's only stretch and takes the width that the fixed-size buttons leave.
    row->addWidget(accessText_, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    allow_ = new LineButton(standaloneCameraPreviewCardText(RecordingStrings::allowCamera), LineButtonStyle(AppControlHeight::compact));
    settings_ = new LineButton(standaloneCameraPreviewCardText(RecordingStrings::openSettings), LineButtonStyle(AppControlHeight::compact));
    for (auto* button : {allow_, settings_}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    stack->addWidget(access_);

    surface_ = new CaptureKit::CameraPreviewSurface;
    preview_ = new PreviewFrame(surface_);
    preview_->setObjectName("cameraPreview");
    stack->addWidget(preview_, 0, Qt::AlignLeft);

    using Choices = ChoicesReducer;
    // Access is the business of the choices reducer, so both buttons send its actions and not
    // those of the source step.
    connect(allow_, &QAbstractButton::clicked, this,
            [this] { store_.send(Choices::Action(Choices::View{Choices::AllowTapped{PermissionKind::camera}})); });
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        store_.send(Choices::Action(Choices::View{Choices::OpenSettingsTapped{PermissionKind::camera}}));
    });
    // Draws the present state before subscribing, so the card is right from the moment it exists.
    show(lookOf(store_.state()));
    store_.observe(this, &StandaloneCameraPreviewCard::lookOf, [this](const Look& look) { show(look); });
}

// Picks out just what the card depends on. The camera counts as active only while the standing is
// idle and no start is pending: idle with isStarting set already gives false.
StandaloneCameraPreviewCard::Look StandaloneCameraPreviewCard::lookOf(const NewRecordingReducer::State& state)
{
    return {state.choices.permissions, state.selectedStandaloneCameraID(), state.standing.isIdle && !state.isStarting};
}

void StandaloneCameraPreviewCard::show(const Look& look)
{
    const auto& permissions = look.permissions;
    // Access comes before the picture, even when a camera is chosen. Permissions that are not
    // there yet count as neither unasked nor refused, so a chosen camera then goes straight to its
    // preview.
    if (permissions && (permissions->cameraIsUnasked || permissions->cameraIsRefused)) shows_ = Shows::access;
    else if (look.cameraID) shows_ = Shows::preview;
    else shows_ = Shows::nothing;

    // Exactly one of the two buttons is left visible within the panel: settings after a refusal,
    // otherwise allow. If both flags were set, the refusal would win.
    const bool refused = permissions && permissions->cameraIsRefused;
    accessText_->setText(standaloneCameraPreviewCardText(refused ? RecordingStrings::cameraRefused : RecordingStrings::allowCameraAccess));
    allow_->setVisible(!refused);
    settings_->setVisible(refused);
    access_->setVisible(shows_ == Shows::access);
    preview_->setVisible(shows_ == Shows::preview);
    // The card hides itself as well as its two parts, so it takes no room in the surrounding
    // layout.
    setVisible(shows_ != Shows::nothing);
    // The camera runs only while its picture shows and nothing is starting or under way.
    if (shows_ == Shows::preview) surface_->configure(look.cameraID, true, look.isActive);
    else surface_->stop();
}

} // namespace RecordingFeature

/*
 * Lays out the options step as four rows, with the camera's picture under the camera row, and ties
 * them to the store. A tap is turned into an action and sent; the rows change only when the
 * store's state does. Two observers bring changes back: one refills the rows from the options, the
 * other sets up or stops the camera surface. The view keeps no choice of its own.
 */
#include "RecordingFeature/UI/Choices/OptionsStepView.h"

#include "RecordingFeature/RecordingStrings.h"
#include "RecordingFeature/UI/Choices/OptionRowView.h"
#include "RecordingFeature/UI/NewRecording/StepTitle.h"

#include <CaptureKit/CameraPreviewSurface.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/BorderOverlay.h>
#include <DesignKit/Painting.h>

#include <QPainter>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RecordingFeature {

using namespace DesignKit;
using Choices = ChoicesReducer;

namespace {

// The length is passed along because a string_view need not end in a zero. Decoding as UTF-8 keeps
// characters such as "…" and "×" whole.
QString optionsStepViewText(std::string_view value)
{
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// The camera's picture, 192 × 108 on the canvas, clipped and framed.
class PictureFrame : public QWidget {
public:
    // Takes the surface as its child, so the frame deletes it. The border is created after the
    // surface joins the frame, which stacks it on top; made earlier, it would lie under the
    // picture.
    explicit PictureFrame(CaptureKit::CameraPreviewSurface* surface) : surface_(surface)
    {
        setFixedSize(192, 108);
        surface_->setParent(this);
        surface_->setGeometry(rect());
        surface_->pictureView()->setCornerRadius(rawValue(AppRadius::box));
        auto* border = new BorderOverlay(rawValue(AppRadius::box), this);
        border->setGeometry(rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Painted beneath the children, so the canvas colour shows wherever the surface draws
        // nothing. The radius is the same as the picture's and the border's, so the corners line
        // up.
        fillRounded(painter, QRectF(rect()), rawValue(AppRadius::box), AppColor::canvas());
    }

private:
    CaptureKit::CameraPreviewSurface* surface_;
};

// Wraps a user action twice, first as the choices' own action and then as the form's, naming the
// alternative by type so that no conversion has to pick it.
NewRecordingReducer::Action choices(Choices::View action)
{
    return NewRecordingReducer::Action(std::in_place_type<Choices::Action>, Choices::Action(std::move(action)));
}

} // namespace

OptionsStepView::OptionsStepView(NewRecordingStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    const auto& options = store_.state().choices.options;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new StepTitle(2, optionsStepViewText(RecordingStrings::options)));

    // The rows' chips stand for the values of the present model.
    const auto openSettings = [this](PermissionKind kind) { store_.send(choices(Choices::OpenSettingsTapped{kind})); };
    sound_ = new OptionRowView(OptionRowView::rowOf(options.sound), [this](std::size_t i) {
        // A row's chips carry no values, so the place is looked up in the store's model at the
        // tap. `at` throws if the place is beyond the model's chips, so the row and the model must
        // list the same chips in the same order. The three rows below work alike.
        store_.send(choices(Choices::SoundChosen{store_.state().choices.options.sound.chips.at(i).value}));
    }, openSettings);
    camera_ = new OptionRowView(OptionRowView::rowOf(options.camera), [this](std::size_t i) {
        store_.send(choices(Choices::CameraChosen{store_.state().choices.options.camera.chips.at(i).value}));
    }, openSettings);
    countdown_ = new OptionRowView(OptionRowView::rowOf(options.countdown), [this](std::size_t i) {
        store_.send(choices(Choices::CountdownChosen{store_.state().choices.options.countdown.chips.at(i).value}));
    }, openSettings);
    frameRate_ = new OptionRowView(OptionRowView::rowOf(options.frameRate), [this](std::size_t i) {
        store_.send(choices(Choices::FpsChosen{store_.state().choices.options.frameRate.chips.at(i).value}));
    }, openSettings);

    // Holds the camera row and its picture together, so that hiding this one widget hides both.
    cameraGroup_ = new QWidget;
    auto* cameraStack = new QVBoxLayout(cameraGroup_);
    cameraStack->setContentsMargins(0, 0, 0, 0);
    cameraStack->setSpacing(8);
    cameraStack->addWidget(camera_);
    surface_ = new CaptureKit::CameraPreviewSurface;
    picture_ = new PictureFrame(surface_);
    picture_->setObjectName("optionsCameraPicture");
    auto* indent = new QHBoxLayout;
    // Indents the picture by 106, so its left edge lines up with the chips above it.
    indent->setContentsMargins(OptionRowView::chipColumn, 0, 0, 0);
    indent->addWidget(picture_, 0, Qt::AlignLeft);
    indent->addStretch();
    cameraStack->addLayout(indent);

    // The casts give the list a single type, QWidget*. The order here is the order on the page.
    for (auto* row : {static_cast<QWidget*>(sound_), cameraGroup_, static_cast<QWidget*>(countdown_),
                      static_cast<QWidget*>(frameRate_)})
        column->addWidget(row);

    // The rows already hold these options from their constructors; this call also sets whether the
    // camera group shows.
    show(options);
    showPicture(pictureOf(store_.state()));
    // Options and picture are observed apart, so a recording that starts or stops reaches the
    // surface without the rows being filled again for it.
    store_.observe(this, [](const NewRecordingReducer::State& state) { return state.choices.options; },
                   [this](const OptionsViewModel& options) { show(options); });
    store_.observe(this, &OptionsStepView::pictureOf, [this](const Picture& picture) { showPicture(picture); });
}

// Reduces the state to what the surface needs. With a preview camera set and a recording starting,
// the id stays and `isActive` turns false.
OptionsStepView::Picture OptionsStepView::pictureOf(const NewRecordingReducer::State& state)
{
    return {state.choices.options.previewCameraID, state.standing.isIdle && !state.isStarting};
}

// Refills all four rows even if only one changed. A row whose titles are the same keeps its chips,
// so the chip being clicked survives the update.
void OptionsStepView::show(const OptionsViewModel& options)
{
    sound_->setRow(OptionRowView::rowOf(options.sound));
    camera_->setRow(OptionRowView::rowOf(options.camera));
    countdown_->setRow(OptionRowView::rowOf(options.countdown));
    frameRate_->setRow(OptionRowView::rowOf(options.frameRate));
    cameraGroup_->setVisible(!options.isCameraOnly);
}

// Stays in place, inactive, while a recording starts or runs.
void OptionsStepView::showPicture(const Picture& picture)
{
    picture_->setVisible(picture.cameraID.has_value());
    // Hiding the frame does not stop the surface, so losing the camera needs the call to stop.
    // When only `isActive` changes, the surface is configured again with the same id.
    if (picture.cameraID) surface_->configure(picture.cameraID, true, picture.isActive);
    else surface_->stop();
}

} // namespace RecordingFeature

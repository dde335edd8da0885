/*
 * Builds the camera tab once in the constructor, then keeps it current through `draw()`, which
 * rereads two stores: the looks store for the camera part and the capture store for the target. A
 * change in either one triggers a full redraw of the same widgets. Gestures travel the other way:
 * a control's callback wraps an action in `send()`, and the control takes its new value from the
 * model at the next draw. Two static rules decide what is visible, one for the whole block of
 * looks and one for the controls that need a picture.
 */
#include "EditorFeature/UI/Looks/CameraSectionView.h"

#include "EditorFeature/UI/Looks/CameraCornerPad.h"
#include "EditorFeature/UI/Looks/LooksSectionParts.h"
#include "EditorFeature/UI/Panel/PanelLabelView.h"
#include "EditorFeature/UI/Panel/PanelNoteView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/InspectorCard.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/SwitchRow.h>

#include <QGridLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using namespace LooksSectionParts;
using Looks = LooksReducer;

namespace {
// Shown under the switch only while the camera is off; `draw()` removes it when it is on.
const QString cameraHiddenDetail = QStringLiteral("Keeps your webcam overlay visible on the video.");
constexpr int cameraShapeColumns = 3;
} // namespace

// Fallback symbol for a shape tile whose entry names none. The switch has no default, so a
// compiler can warn when a new shape is not handled; the empty string covers a value outside the
// listed cases.
QString CameraSectionView::symbolOf(CameraShape shape)
{
    switch (shape) {
    case CameraShape::circle: return QStringLiteral("circle");
    case CameraShape::squircle: return QStringLiteral("app");
    case CameraShape::square: return QStringLiteral("square");
    case CameraShape::wide: return QStringLiteral("rectangle");
    case CameraShape::portrait: return QStringLiteral("rectangle.portrait");
    }
    return {};
}

// With target overlay and no camera video this is true, so a look can be chosen beforehand. With
// another target it depends on `hasCamera` alone.
bool CameraSectionView::looksShown(const CameraSectionViewModel& model, CameraCaptureTarget target)
{
    return target == CameraCaptureTarget::overlay || model.hasCamera;
}

// False in just one case: the recording has a camera video and it is switched off. With no camera
// video the value of `isOn` does not matter.
bool CameraSectionView::pictureIsPlaced(const CameraSectionViewModel& model)
{
    return model.isOn || !model.hasCamera;
}

CameraSectionView::CameraSectionView(LooksStore store, CameraCaptureStore capture, CameraPreviewSlot* cameraSlot,
                                     QWidget* parent)
    : QWidget(parent), store_(std::move(store)), capture_(std::move(capture))
{
    setObjectName("section.camera");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    // Read from `store_`, because the `store` parameter has already been moved from.
    const CameraSectionViewModel& model = store_.state().part.camera;
    card_ = new CameraCaptureCardView(capture_, cameraSlot, model.shape, model.isMirrored, model.hasCamera);
    stack->addWidget(card_);

    QVBoxLayout* looks = nullptr;
    // `stacked` returns the holder widget and hands back its layout through the pointer. The
    // holder is kept so that both cards can be hidden in one call.
    looks_ = stacked(10, &looks);
    styleCard_ = card("Style", makeStyleCard());
    looks->addWidget(styleCard_);
    QVBoxLayout* position = nullptr;
    auto* positionContent = stacked(8, &position);
    // Starts without corners; `draw()` supplies them. A tap sends the corner's across and down
    // values rather than an index.
    pad_ = new CameraCornerPad({}, [this](const CameraCornerViewModel& corner) {
        send(Looks::CornerTapped{corner.across, corner.down});
    });
    position->addWidget(pad_);
    note_ = new PanelNoteView({}, AppColor::note());
    position->addWidget(note_);
    positionCard_ = card("Position", positionContent);
    looks->addWidget(positionCard_);
    stack->addWidget(looks_);

    // Must follow the building of both cards, since `draw()` uses their control pointers without
    // checking them.
    draw();
    // The written return type keeps the selector returning a reference; a plain lambda would copy
    // the whole camera part.
    store_.observe(this, [](const Looks::State& state) -> const auto& { return state.part.camera; },
                   [this](const CameraSectionViewModel&) { draw(); });
    // The target alone can show or hide the looks, so it needs its own observer. `draw()` takes no
    // model because it reads both stores itself.
    capture_.observe(this, [](const CameraCaptureReducer::State& state) { return state.view.target; },
                     [this](CameraCaptureTarget) { draw(); });
}

CameraSectionView::~CameraSectionView() = default;

// Fills the control members and returns the content for `card` to wrap. It makes three groups,
// because the switch, the picture's controls and the removal are hidden by different rules.
QWidget* CameraSectionView::makeStyleCard()
{
    QVBoxLayout* stack = nullptr;
    auto* content = stacked(8, &stack);
    const CameraSectionViewModel& initial = store_.state().part.camera;
    // The tap carries no on or off value; the switch shows whatever `isOn` says at the next draw.
    switch_ = new SwitchRow("Show camera", std::nullopt, initial.isOn, [this] { send(Looks::CameraSwitchTapped{}); });
    stack->addWidget(switch_);

    QVBoxLayout* placed = nullptr;
    placed_ = stacked(8, &placed);
    tilesLine_ = new Hairline;
    placed->addWidget(tilesLine_);
    auto* tileHolder = new QWidget;
    auto* grid = new QGridLayout(tileHolder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    // Equal stretch on all three columns keeps the tiles the same width, even in a row that is not
    // full.
    for (int column = 0; column < cameraShapeColumns; ++column) {
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 10);
    }
    // Fills row by row: index 4 gives 4 / 3 = row 1 and 4 % 3 = column 1. The cast holds because
    // `shapes_` is given the grid made above.
    const auto inColumns = [](QLayout& layout, QWidget* tile, std::size_t index) {
        static_cast<QGridLayout&>(layout).addWidget(tile, int(index) / cameraShapeColumns,
                                                    int(index) % cameraShapeColumns);
    };
    shapes_ = LooksKeyedWidgets<CameraShape, LookTileButton>(grid, inColumns);
    placed->addWidget(tileHolder);
    sizeLabel_ = new PanelLabelView("Size", QString());
    placed->addWidget(sizeLabel_);
    sizeSlider_ = slider([this](double size) { send(Looks::CameraSizeChanged{size}); });
    sizeSlider_->setObjectName("cameraSize");
    placed->addWidget(sizeSlider_);
    placed->addWidget(new Hairline);
    mirror_ = new SwitchRow("Like a mirror",
                            QString("Shows you the way you see yourself in one. Off shows you as others see you."),
                            initial.isMirrored, [this] { send(Looks::MirrorTapped{}); });
    placed->addWidget(mirror_);
    stack->addWidget(placed_);

    QVBoxLayout* remove = nullptr;
    // The hairline sits in the same holder as the button, so hiding one never leaves the other
    // behind.
    remove_ = stacked(8, &remove);
    remove->addWidget(new Hairline);
    removeButton_ = new LineButton("Remove camera", LineButtonStyle(26.0));
    connect(removeButton_, &QAbstractButton::clicked, this, [this] { send(Looks::RemoveCameraTapped{}); });
    remove->addWidget(removeButton_, 0, Qt::AlignLeft);
    stack->addWidget(remove_);
    return content;
}

// Safe to repeat, as it sets every value from the current state. Example: overlay target, no
// camera video, `isOn` false. The looks, tiles and position card show, while the switch, the
// hairline under it and the removal are hidden.
void CameraSectionView::draw()
{
    const CameraSectionViewModel& model = store_.state().part.camera;
    const bool shown = looksShown(model, capture_.state().view.target);
    const bool placed = pictureIsPlaced(model);
    card_->setLook(model.shape, model.isMirrored, model.hasCamera);
    looks_->setVisible(shown);

    switch_->setVisible(model.hasCamera);
    switch_->setOn(model.isOn);
    switch_->setDetail(model.isOn ? std::nullopt : std::optional<QString>(cameraHiddenDetail));
    placed_->setVisible(placed);
    tilesLine_->setVisible(model.hasCamera);
    // Tiles are matched by shape value. They are made blank, and title, symbol and chosen mark
    // come from the last callback. The click captures the shape by value, since `entry` is only a
    // reference into the current model.
    shapes_.show(
        model.shapes, [](const auto& entry) { return entry.value; },
        [this](const auto& entry) {
            return new LookTileButton({}, {}, false,
                                      [this, shape = entry.value] { send(Looks::CameraShapeChosen{shape}); });
        },
        [](LookTileButton& tile, const auto& entry) {
            tile.setTile(text(entry.title), entry.symbol ? text(*entry.symbol) : symbolOf(entry.value), entry.isChosen);
        });
    sizeLabel_->setValue(text(model.sizeText));
    showSlider(*sizeSlider_, model.size, model.sizeRange, model.defaultSize);
    mirror_->setOn(model.isMirrored);
    remove_->setVisible(model.hasCamera);

    positionCard_->setVisible(placed);
    pad_->setCorners(model.corners);
    note_->setText(model.hasCamera ? QStringLiteral("Or drag it on the picture to put it anywhere.")
                                   : QStringLiteral("Previewing shape live. Drag directly on the video while "
                                                    "recording or afterwards."));
}

// Runs each time the widget is shown, not just the first, so the capture store can receive
// `OnAppear` repeatedly.
void CameraSectionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    capture_.send(CameraCaptureReducer::Action(CameraCaptureReducer::View{CameraCaptureReducer::OnAppear{}}));
}

void CameraSectionView::send(LooksReducer::View action) const
{
    store_.send(Looks::Action(std::move(action)));
}

} // namespace EditorFeature

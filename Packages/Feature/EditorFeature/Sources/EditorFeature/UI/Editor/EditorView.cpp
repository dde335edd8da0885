/*
 * Builds the open editor's widget tree once and then keeps it in step with the store. The
 * constructor lays out the parts, applies the current state without animation and then starts
 * observing. Later changes come back through setAlone, setBusy and the timeline's typing flag. In
 * the other direction the view itself reports its appearance and its height.
 */
#include "EditorFeature/UI/Editor/EditorView.h"

#include "EditorFeature/Slots/CameraPreviewSlot.h"
#include "EditorFeature/Slots/PlayerSlot.h"
#include "EditorFeature/UI/Editor/EditorActionPaths.h"
#include "EditorFeature/UI/Header/HeaderView.h"
#include "EditorFeature/UI/Panel/PanelView.h"
#include "EditorFeature/UI/Stage/StageView.h"
#include "EditorFeature/UI/Tracks/TimelineView.h"

#include <CoordinatorsKit/PresentationSlot.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/Spring.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using Paths = EditorActionPaths;

namespace {

// The panel's ground: the canvas, a little see-through.
class PanelGround : public QWidget {
public:
    PanelGround() { setObjectName("panelSide"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), AppColor::withOpacity(AppColor::canvas(), 0.72));
    }
};

// Key and paint events fall to the default, so the filter that asks this lets them through and the
// editor goes on drawing while the pointer is held off.
bool isPointerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

EditorView::EditorView(EditorStore store, PlayerSlot* slot, CameraPreviewSlot* cameraSlot,
                       CoordinatorsKit::PresentationSlot* exportSlot, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), slot_(slot), cameraSlot_(cameraSlot), exportSlot_(exportSlot)
{
    setObjectName("editor");
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->setSpacing(0);
    // The view does not own the export slot: the coordinator does, and outlives it.
    header_ = new HeaderView(store_.scope<HeaderReducer::Action>(&EditorReducer::State::header),
                             std::shared_ptr<CoordinatorsKit::PresentationSlot>(std::shared_ptr<void>(), exportSlot));
    pictureColumn->addWidget(header_);
    stage_ = new StageView(store_, slot, cameraSlot);
    stage_->setMinimumSize(0, 0);
    pictureColumn->addWidget(stage_, 1);
    // The picture column alone stretches here, so the width the panel gives up while sliding goes
    // to the picture.
    top->addLayout(pictureColumn, 1);

    panelSide_ = new PanelGround;
    auto* side = new QHBoxLayout(panelSide_);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    side->addWidget(new Hairline(true));
    // The player slot may be null; the panel then starts on default samples.
    panel_ = new PanelView(store_, slot ? PanelSamples(*slot) : PanelSamples(), cameraSlot);
    side->addWidget(panel_);
    side->addStretch(1);
    // The extra pixel is for the hairline before the panel: 332 + 1 = 333.
    panelSide_->setFixedWidth(panelWidth + 1);
    top->addWidget(panelSide_);
    whole->addLayout(top, 1);

    timeline_ = new TimelineView(store_.scope<TimelineReducer::Action>(&EditorReducer::State::timeline),
                                 store_.state().isTyping());
    whole->addWidget(timeline_);

    if (slot_) {
        // A new player brings its own pointer pictures.
        connect(slot_, &PlayerSlot::currentChanged, this, [this] {
            // slot_ is a QPointer and turns null once the player slot is destroyed, so it is
            // tested again when the signal arrives.
            if (slot_) panel_->setSamples(PanelSamples(*slot_));
        });
    }

    slide_.setEasingCurve(Spring::curve());
    slide_.setDuration(Spring::milliseconds);
    connect(&slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { panelSide_->setFixedWidth(value.toInt()); });
    // Hiding waits for the end of the slide, so the panel stays visible while it narrows. alone_
    // is read at that moment; a slide that ended open hides nothing.
    connect(&slide_, &QVariantAnimation::finished, this, [this] {
        if (alone_) panelSide_->hide();
    });

    const auto& state = store_.state();
    // The first layout is set without a slide, so an editor opened with the picture alone starts
    // that way instead of moving into it.
    setAlone(Paths::layout(state).alone, false);
    setBusy(state.work.anyPuttingIn);
    store_.observe(this, [](const EditorReducer::State& state) { return Paths::layout(state).alone; },
                   [this](bool alone) { setAlone(alone, true); });
    store_.observe(this, [](const EditorReducer::State& state) { return state.work.anyPuttingIn; },
                   [this](bool busy) { setBusy(busy); });
    store_.observe(this, [](const EditorReducer::State& state) { return state.isTyping(); },
                   [this](bool typing) { timeline_->setTyping(typing); });
}

EditorView::~EditorView()
{
    if (busy_) qApp->removeEventFilter(this);
}

// The header goes at once; the panel slides out of or into the window's side.
void EditorView::setAlone(bool alone, bool animated)
{
    alone_ = alone;
    header_->setVisible(!alone);
    slide_.stop();
    const int shown = panelWidth + 1;
    if (!animated) {
        panelSide_->setFixedWidth(alone ? 0 : shown);
        panelSide_->setVisible(!alone);
        return;
    }
    // Shown for both directions: before opening, the panel may still be hidden from the end of the
    // last slide.
    panelSide_->show();
    // Starting from the present width lets a change in mid-slide turn round without a jump: at 150
    // on the way to 0, a return runs from 150 to 333.
    slide_.setStartValue(panelSide_->width());
    slide_.setEndValue(alone ? 0 : shown);
    slide_.start();
}

// One filter over the whole application catches the pointer before any part of the editor sees it.
void EditorView::setBusy(bool busy)
{
    // Repeated values stop here, so an install is matched by one removal and busy_ tells whether
    // the filter is in place.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool EditorView::eventFilter(QObject* watched, QEvent* event)
{
    // The type test makes the cast below valid and lets events for a QWindow pass; their input is
    // caught when it reaches a widget.
    if (busy_ && isPointerInput(event->type()) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // isAncestorOf is false for the view itself, hence the separate test. It is also false
        // across windows, so a dialog keeps its input even if its parent is in the editor.
        if (widget == this || isAncestorOf(widget)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void EditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    store_.send(Paths::onAppear());
}

void EditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // measured_ starts at -1, which no height equals, so the first resize reports. With 700
    // stored, a resize to 900 by 700 sends nothing.
    if (height() == measured_) return;
    measured_ = height();
    store_.send(Paths::heightMeasured(height()));
}

void EditorView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColor::canvas());
}

} // namespace EditorFeature

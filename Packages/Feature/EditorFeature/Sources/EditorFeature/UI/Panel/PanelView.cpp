/*
 * Builds the inspector's fixed frame once and then lets the store drive it. Panel changes go
 * through draw(), which updates rail, header and preview and calls host() when another tab's
 * section is due; host() swaps in what makeSection() builds. Taps on the rail and the reset button
 * only send actions, and their effect comes back as a new panel model. Pointer samples arrive from
 * outside through setSamples() and are kept for sections built later.
 */
#include "EditorFeature/UI/Panel/PanelView.h"

#include "EditorFeature/Slots/CameraPreviewSlot.h"
#include "EditorFeature/UI/Editor/EditorActionPaths.h"
#include "EditorFeature/UI/Looks/BackdropSectionView.h"
#include "EditorFeature/UI/Looks/CameraSectionView.h"
#include "EditorFeature/UI/Looks/CursorPreviewView.h"
#include "EditorFeature/UI/Looks/CursorSectionView.h"
#include "EditorFeature/UI/Panel/PanelRailView.h"
#include "EditorFeature/UI/Sounds/AudioSectionView.h"
#include "EditorFeature/UI/Zooms/ZoomSectionView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotText.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>
#include <MediaKit/CursorPreviewSurface.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using Paths = EditorActionPaths;

namespace {

// The column beside the rail and its hairline, inside the panel's 332 points.
constexpr int columnWidth = 332 - 44 - 1;
const int edge = int(rawValue(AppSpacing::xl));

QString panelViewText(const std::string& value)
{
    return QString::fromStdString(value);
}

QFont resetFont()
{
    return textStyle(AppTextStyle::small, QFont::Medium);
}

// "Reset": secondary letters on a raised rounded ground with a line border, 22 pt high.
class ResetButton : public QAbstractButton {
public:
    explicit ResetButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName("resetTab");
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(22);
    }
    // Rounded up so that a fractional text width keeps its full padding. The width depends on the
    // current text, so it has to be asked for again after each setText.
    QSize sizeHint() const override
    {
        return {int(std::ceil(textWidth(text(), resetFont()) + 2 * rawValue(AppSpacing::md))), 22};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF box(rect());
        fillRounded(painter, box, 5, AppColor::raised());
        strokeRoundedInside(painter, box, 5, AppColor::line());
        drawCentredText(painter, box, text(), resetFont(), AppColor::secondary());
    }
};

} // namespace

PanelView::PanelView(EditorStore store, PanelSamples samples, CameraPreviewSlot* cameraSlot, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), samples_(std::move(samples)), cameraSlot_(cameraSlot)
{
    setObjectName("panel");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Starts without buttons; the first draw() below hands it the tabs.
    rail_ = new PanelRailView({}, [this](PanelTab tab) { store_.send(Paths::tabTapped(tab)); });
    row->addWidget(rail_);
    row->addWidget(new Hairline(true));

    auto* column = new QWidget;
    column->setObjectName("panelColumn");
    column->setFixedWidth(columnWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName("panelHeader");
    header->setFixedHeight(44);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(edge, 0, edge, 0);
    headerRow->setSpacing(6);
    title_ = new DotText({}, DotText::Size::panel, AppColor::ink());
    headerRow->addWidget(title_, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    headerRow->addSpacing(4);
    reset_ = new ResetButton(header);
    connect(reset_, &QAbstractButton::clicked, this, [this] { store_.send(Paths::resetTabTapped()); });
    headerRow->addWidget(reset_, 0, Qt::AlignVCenter);
    stack->addWidget(header);

    // The preview stays put while the sections scroll under it.
    preview_ = new QWidget;
    preview_->setObjectName("cursorPreviewPlace");
    auto* previewPad = new QVBoxLayout(preview_);
    previewPad->setContentsMargins(edge, int(rawValue(AppSpacing::lg)), edge, int(rawValue(AppSpacing::lg)));
    // The strip's height plus the same padding above and below that previewPad sets as margins;
    // the two have to change together or the strip is squeezed or left loose.
    preview_->setFixedHeight(MediaKit::CursorPreviewSurface::stripHeight + 2 * int(rawValue(AppSpacing::lg)));
    cursorPreview_ = new CursorPreviewView(store_.state().looks.part.preview, samples_);
    previewPad->addWidget(cursorPreview_);
    stack->addWidget(preview_);
    previewLine_ = new Hairline;
    stack->addWidget(previewLine_);

    scroll_ = new QScrollArea;
    scroll_->setObjectName("panelSections");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    sections_ = new QVBoxLayout(content);
    sections_->setContentsMargins(edge, edge, edge, edge);
    sections_->setSpacing(10);
    // The section is put in ahead of this stretch, which takes up the spare height and keeps a
    // short section at the top.
    sections_->addStretch(1);
    scroll_->setWidget(content);
    // Has to follow setWidget, which turns the content's background filling on; before it, this
    // line would be undone.
    content->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    stack->addWidget(scroll_, 1);
    row->addWidget(column);

    draw(store_.state().panel);
    host(store_.state().panel.shown);
    // The explicit const auto& return type makes the selector hand back a reference into the
    // state; without it the lambda would return a copy of the whole panel model.
    store_.observe(this, [](const EditorReducer::State& state) -> const auto& { return state.panel; },
                   [this](const PanelViewModel& panel) { draw(panel); });
    // Observed apart from the panel model, so new preview values go straight to the preview widget
    // without passing through draw().
    store_.observe(this, [](const EditorReducer::State& state) -> const auto& { return state.looks.part.preview; },
                   [this](const CursorPreviewViewModel& preview) { cursorPreview_->setPreview(preview); });
}

// The samples are kept as well as passed on, because makeSection() gives them to a backdrop
// section built later. The cast yields null for any other section, so only a backdrop on show is
// updated at once.
void PanelView::setSamples(PanelSamples samples)
{
    samples_ = std::move(samples);
    cursorPreview_->setSamples(samples_);
    if (auto* backdrop = qobject_cast<BackdropSectionView*>(section_)) backdrop->setSamples(samples_);
}

// Applies a panel model to widgets that already exist. The section is replaced only when there is
// none yet or the shown tab differs from sectionTab_; any other change, such as canReset turning
// true, leaves the hosted section and its widget state in place.
void PanelView::draw(const PanelViewModel& panel)
{
    rail_->setTabs(panel.tabs);
    title_->setText(panelViewText(panel.title));
    reset_->setText(panelViewText(panel.resetTitle));
    reset_->setToolTip(panelViewText(panel.resetHelp));
    // Comes after setText, since the hint measures the button's current letters.
    reset_->setFixedWidth(reset_->sizeHint().width());
    reset_->setVisible(panel.canReset);
    preview_->setVisible(panel.showsCursorPreview);
    previewLine_->setVisible(panel.showsCursorPreview);
    if (!section_ || panel.shown != sectionTab_) host(panel.shown);
}

// Replaces the hosted section. The old one is hidden at once but deleted later, as the change may
// have begun in one of its own signals. The new one goes in at place 0, ahead of the old one still
// in the layout and of the stretch. sectionTab_ and section_ are set together, since draw() relies
// on them matching.
void PanelView::host(PanelTab tab)
{
    if (section_) {
        section_->hide();
        section_->deleteLater();
    }
    sectionTab_ = tab;
    section_ = makeSection(tab);
    sections_->insertWidget(0, section_);
}

// Makes the tab's section with stores scoped to just the state it works on. The widget has no
// parent yet; the layout in host() gives it one, so a caller that doesn't insert it must own it.
QWidget* PanelView::makeSection(PanelTab tab)
{
    const auto looks = [this] { return store_.scope<LooksReducer::Action>(&EditorReducer::State::looks); };
    switch (tab) {
    case PanelTab::cursor: return new CursorSectionView(looks());
    case PanelTab::backdrop: return new BackdropSectionView(looks(), samples_);
    case PanelTab::camera:
        // cameraSlot_ is a QPointer, so a slot destroyed since construction is passed on as null
        // and not as a dangling pointer.
        return new CameraSectionView(
            looks(), store_.scope<CameraCaptureReducer::Action>(&EditorReducer::State::cameraCapture), cameraSlot_);
    case PanelTab::zoom: {
        const auto timeline = store_.scope<TimelineReducer::Action>(&EditorReducer::State::timeline);
        // Scoped in two steps, from the root to the timeline and from there to zooms and aim, so
        // actions pass through the timeline's reducer types on their way up.
        return new ZoomSectionView(timeline.scope<ZoomsReducer::Action>(&TimelineReducer::State::zooms),
                                   timeline.scope<ZoomAimReducer::Action>(&TimelineReducer::State::zoomAim));
    }
    case PanelTab::audio: {
        const auto timeline = store_.scope<TimelineReducer::Action>(&EditorReducer::State::timeline);
        return new AudioSectionView(timeline.scope<SoundsReducer::Action>(&TimelineReducer::State::sounds),
                                    timeline.scope<ClipsReducer::Action>(&TimelineReducer::State::clips));
    }
    }
    // Each case above returns. A tab added to PanelTab needs its own case, because reaching this
    // point is undefined behaviour.
    Q_UNREACHABLE();
    return nullptr;
}

} // namespace EditorFeature

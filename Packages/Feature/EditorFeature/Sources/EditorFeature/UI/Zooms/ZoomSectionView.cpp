/*
 * Builds the cards once in the constructor and from then on only updates them. Each new section
 * model goes through draw, which hands every part that is present to its control and hides the
 * controls whose part is absent. The controls' callbacks only send a Zooms::View action to the
 * store, so the result of a press comes back as the next model. The row with the clicks switch is
 * the exception to building once: showClicksSwitch makes it on demand, since its texts are given
 * to its constructor.
 */
#include "EditorFeature/UI/Zooms/ZoomSectionView.h"

#include "EditorFeature/UI/Panel/PanelLabelView.h"
#include "EditorFeature/UI/Panel/PanelNoteView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/InspectorCard.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using Zooms = ZoomsReducer;

namespace {

constexpr const char* zoomSectionSelectedTitle = "Selected Zoom";
constexpr const char* zoomSectionAutoTitle = "Auto Zoom";
constexpr const char* zoomSectionManualTitle = "Manual Zooms";

QString zoomSectionText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Passing the widget to the layout's constructor installs it there, and widgets added to the
// column become that widget's children. This is why the constructor below can create its controls
// without naming a parent.
QVBoxLayout* zoomSectionColumn(QWidget* widget, int spacing)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// The add button: the plus and the title side by side, centred in an outlined capsule as wide as the card.
class ZoomAddButton : public LineButton {
public:
    explicit ZoomAddButton(const QString& title)
        : LineButton(title, LineButtonStyle(AppControlHeight::regular))
    {
        // Takes all the width the card offers but keeps the height of its size hint.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // Paints the whole button itself without calling the base, so anything the base would draw has
    // to be drawn here.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Set before anything is drawn, so the capsule, the plus and the title all fade together
        // while pressed.
        if (isDown()) painter.setOpacity(0.55);
        // The local height hides the widget's height(), so the next line needs this-> to centre
        // the capsule when the widget is taller than its style.
        const double height = style().height;
        const QRectF bounds(0, (this->height() - height) / 2, width(), height);
        strokeCapsuleInside(painter, bounds, AppColor::line());
        const QFont font = textStyle(AppTextStyle::title, QFont::Medium);
        const double symbol = 9, gap = 6;
        const double words = textWidth(text(), font);
        // Centres plus, gap and title as one group. In a button 200 wide with a title 80 wide the
        // group is 9 + 6 + 80 = 95, so the plus starts at 100 - 47.5 = 52.5 and the title at 67.5.
        const double left = bounds.center().x() - (symbol + gap + words) / 2;
        const QColor colour = isEnabled() ? AppColor::ink() : AppColor::faint();
        Symbols::paint(painter, QRectF(left, bounds.top(), symbol, bounds.height()), "plus", symbol, colour);
        drawCentredText(painter, QRectF(left + symbol + gap, bounds.top(), words, bounds.height()), text(), font, colour);
    }
};

} // namespace

ZoomSectionView::ZoomSectionView(ZoomsStore zooms, ZoomAimStore aim, QWidget* parent)
    : QWidget(parent), zooms_(std::move(zooms))
{
    setObjectName("section.zoom");
    const ZoomSectionViewModel& section = zooms_.state().section;
    auto* cards = zoomSectionColumn(this, 10);

    auto* selected = new QWidget;
    auto* selectedColumn = zoomSectionColumn(selected, 8);
    // The controls are made even when their part of the model is absent, with a default model as a
    // placeholder. The draw at the end of the constructor hides those, so the placeholder is not
    // left on show.
    stepper_ = new ZoomStepperHeaderView(section.stepper.value_or(ZoomStepperViewModel{}), [this](bool forward) {
        zooms_.send(Zooms::View{Zooms::StepZoom{forward}});
    });
    selectedColumn->addWidget(stepper_);
    pickedLine_ = new Hairline;
    selectedColumn->addWidget(pickedLine_);
    // The picked body gets its own copy of the zooms store, as this view goes on using zooms_,
    // while the aim store is handed over whole.
    picked_ = new PickedZoomBodyView(zooms_, std::move(aim), section.picked.value_or(PickedZoomViewModel{}));
    selectedColumn->addWidget(picked_);
    pickNote_ = new PanelNoteView({}, AppColor::note());
    selectedColumn->addWidget(pickNote_);
    selectedCard_ = new InspectorCard(QString(zoomSectionSelectedTitle), std::nullopt, {}, selected);
    selectedCard_->setObjectName("zoomSelectedCard");
    cards->addWidget(selectedCard_);

    auto* automatic = new QWidget;
    auto* autoColumn = zoomSectionColumn(automatic, 8);
    // Kept because showClicksSwitch puts its row into this column later; at this point the column
    // has only the line and the level control to come.
    autoColumn_ = autoColumn;
    levelLine_ = new Hairline;
    autoColumn->addWidget(levelLine_);
    clicksLevel_ = new ZoomLevelControlView(section.clicksLevel.value_or(ZoomLevelViewModel{}), [this](double level) {
        zooms_.send(Zooms::View{Zooms::LevelChanged{level}});
    });
    clicksLevel_->setObjectName("clicksZoomLevel");
    autoColumn->addWidget(clicksLevel_);
    autoCard_ = new InspectorCard(QString(zoomSectionAutoTitle), std::nullopt, {}, automatic);
    autoCard_->setObjectName("zoomAutoCard");
    cards->addWidget(autoCard_);

    auto* manual = new QWidget;
    auto* manualColumn = zoomSectionColumn(manual, 8);
    ownLabel_ = new PanelLabelView({}, std::nullopt);
    manualColumn->addWidget(ownLabel_);
    ownNote_ = new PanelNoteView({}, AppColor::note());
    manualColumn->addWidget(ownNote_);
    add_ = new ZoomAddButton({});
    add_->setObjectName("zoomAdd");
    connect(add_, &QAbstractButton::clicked, this, [this] { zooms_.send(Zooms::View{Zooms::AddTapped{}}); });
    manualColumn->addWidget(add_);
    manualCard_ = new InspectorCard(QString(zoomSectionManualTitle), std::nullopt, {}, manual);
    manualCard_->setObjectName("zoomManualCard");
    cards->addWidget(manualCard_);

    // Has to come after all the controls exist, as draw uses them without null checks. Only the
    // clicks switch may still be null.
    draw(section);
    // The observer picks out the section by reference, so looking at the state does not copy the
    // model.
    zooms_.observe(this, [](const Zooms::State& state) -> const auto& { return state.section; },
                   [this](const ZoomSectionViewModel& next) { draw(next); });
}

// Visibility is set on every call, but a control is updated only when its part has a value. A
// hidden control therefore keeps its last model until the part returns.
void ZoomSectionView::draw(const ZoomSectionViewModel& section)
{
    selectedCard_->setVisible(section.stepper.has_value());
    if (section.stepper) stepper_->setStepper(*section.stepper);
    if (section.picked) picked_->setPicked(*section.picked);
    pickedLine_->setVisible(section.picked.has_value());
    picked_->setVisible(section.picked.has_value());
    pickNote_->setText(zoomSectionText(section.pickNote.value_or(std::string())));
    // The note gives way to a picked zoom even if the model carries both.
    pickNote_->setVisible(!section.picked && section.pickNote);

    autoCard_->setVisible(section.clicksSwitch.has_value());
    // Runs before the level is drawn, but the order on screen comes from the insert position in
    // showClicksSwitch and not from this order.
    if (section.clicksSwitch) showClicksSwitch(*section.clicksSwitch);
    if (section.clicksLevel) clicksLevel_->setLevel(*section.clicksLevel);
    levelLine_->setVisible(section.clicksLevel.has_value());
    clicksLevel_->setVisible(section.clicksLevel.has_value());

    ownLabel_->setTitle(zoomSectionText(section.ownTitle));
    // Without a count the label's value is set to nullopt, which also takes away a count shown
    // earlier.
    ownLabel_->setValue(section.ownCount ? std::optional(zoomSectionText(*section.ownCount)) : std::nullopt);
    ownNote_->setText(zoomSectionText(section.ownNote));
    add_->setText(zoomSectionText(section.addTitle));
    // Reads back the text set just above, so it has to follow setText.
    add_->setAccessibleName(add_->text());
    add_->setToolTip(zoomSectionText(section.addHelp));
}

// The row is made for its texts, and made again only when they change, so a press on it is kept.
void ZoomSectionView::showClicksSwitch(const ZoomSwitchViewModel& model)
{
    // Same texts mean only the on state can differ, so the existing row is updated in place.
    if (clicksSwitch_ && clicksSwitchTexts_ == std::pair(model.title, model.detail)) {
        clicksSwitch_->setOn(model.isOn);
        return;
    }
    // On the first call this is null and the delete does nothing. Later on, the destroyed row also
    // leaves the column's layout, so no empty place stays behind.
    delete clicksSwitch_;
    clicksSwitchTexts_ = {model.title, model.detail};
    clicksSwitch_ = new SwitchRow(zoomSectionText(model.title), zoomSectionText(model.detail), model.isOn,
                                  [this] { zooms_.send(Zooms::View{Zooms::ClicksSwitchTapped{}}); });
    clicksSwitch_->setObjectName("zoomClicksSwitch");
    // Index 0 keeps the switch above the line and the level control, also when the row is made
    // again.
    autoColumn_->insertWidget(0, clicksSwitch_);
}

} // namespace EditorFeature

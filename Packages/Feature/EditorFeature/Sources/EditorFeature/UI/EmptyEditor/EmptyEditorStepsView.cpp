/*
 * Builds the faded tab row and the numbered steps of the side column. The constructor makes the
 * frame with both rows empty and ends in setView, which also serves later view models. setView
 * compares the lists with those last drawn and rebuilds a row only when its list differs, so other
 * changes in the view model make no new widgets.
 */
#include "EditorFeature/UI/EmptyEditor/EmptyEditorStepsView.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Chip.h>
#include <DesignKit/DotText.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>
#include <DesignKit/WrappedText.h>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace EditorFeature {

namespace {

using namespace DesignKit;

// The step's number in a ring.
class StepBadge : public QWidget {
public:
    StepBadge(const EmptyEditorStepViewModel& step, QWidget* parent = nullptr)
        : QWidget(parent), text_(QString::fromStdString(step.numberText))
    {
        setFixedSize(21, 21);
        setAccessibleName(QString::fromStdString(step.accessibilityLabel));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColor::line(), 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel in on every side keeps the one-pixel stroke inside the widget: the 21 by 21
        // badge gets a 20 by 20 ellipse whose stroke covers 0 to 1 at the left edge.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        drawCentredText(painter, QRectF(rect()), text_, textStyle(AppTextStyle::body, QFont::DemiBold),
                        AppColor::ink());
    }

private:
    QString text_;
};

// One numbered step: its badge, its title and what it says.
class StepView : public QWidget {
public:
    explicit StepView(const EmptyEditorStepViewModel& step, QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName("emptyEditorStep");
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(11);
        row->addWidget(new StepBadge(step), 0, Qt::AlignTop);
        auto* words = new QVBoxLayout;
        words->setSpacing(4);
        auto* title = new KitLabel(QString::fromStdString(step.title), AppTextStyle::title, AppColor::ink());
        // The badge is aligned to the top, so this margin lowers the title towards the middle of
        // the ring.
        title->setContentsMargins(0, 4, 0, 0);
        words->addWidget(title);
        words->addWidget(new WrappedText(QString::fromStdString(step.detail), textStyle(AppTextStyle::body),
                                         AppColor::note(), 3));
        row->addLayout(words, 1);
    }
};

} // namespace

EmptyEditorStepsView::EmptyEditorStepsView(const EmptyEditorViewModel& view, QWidget* parent) : QWidget(parent)
{
    setObjectName("emptyEditorSteps");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* tabs = new QWidget;
    tabs->setObjectName("emptyEditorTabs");
    tabs->setToolTip(QString::fromUtf8(EditorStrings::Empty::tabsHelp.data(), qsizetype(EditorStrings::Empty::tabsHelp.size())));
    // The effect covers the whole row with its children, so chips added later are faded too and
    // need no dimming of their own.
    auto* faded = new QGraphicsOpacityEffect(tabs);
    faded->setOpacity(0.45);
    tabs->setGraphicsEffect(faded);
    tabRow_ = new QHBoxLayout(tabs);
    tabRow_->setSpacing(4);
    // The 16 above and 13 below return in the minimum height set further down, 16 + 24 + 13 = 53;
    // change them together.
    tabRow_->setContentsMargins(14, 16, 14, 13);
    // This stretch stays last and holds the chips to the left.
    tabRow_->addStretch(1);
    // An empty row keeps its height.
    tabs->setMinimumHeight(16 + 24 + 13);
    stack->addWidget(tabs);
    stack->addWidget(new Hairline);

    auto* block = new QWidget;
    block->setObjectName("emptyEditorStepsBlock");
    stepsBlock_ = new QVBoxLayout(block);
    stepsBlock_->setSpacing(15);
    stepsBlock_->setContentsMargins(18, 18, 18, 18);
    stepsBlock_->addWidget(new DotText("How it goes", DotText::Size::panel, AppColor::ink()), 0, Qt::AlignLeft);
    stack->addWidget(block);
    // Comes last because drawing needs both layouts in place.
    setView(view);
}

void EmptyEditorStepsView::setView(const EmptyEditorViewModel& view)
{
    if (view.tabTitles != tabTitles_) {
        tabTitles_ = view.tabTitles;
        drawTabs();
    }
    if (view.steps != steps_) {
        steps_ = view.steps;
        drawSteps();
    }
}

void EmptyEditorStepsView::drawTabs()
{
    // Deleting a widget also takes it out of its layout, so the stretch is all that remains and
    // inserting can start again at 0. The list is cleared next, since its pointers no longer lead
    // anywhere.
    for (QWidget* chip : chips_) delete chip;
    chips_.clear();
    int at = 0;
    for (const std::string& title : tabTitles_) {
        auto* chip = new Chip(QString::fromStdString(title), false, 24, true);
        // Names of what is to come: nothing to press yet.
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        chip->setFocusPolicy(Qt::NoFocus);
        // Inserted by index to stay before the stretch: two titles go to 0 and 1, and the stretch
        // ends up at 2.
        tabRow_->insertWidget(at++, chip);
        chips_.push_back(chip);
    }
}

void EmptyEditorStepsView::drawSteps()
{
    for (QWidget* step : stepViews_) delete step;
    stepViews_.clear();
    for (const EmptyEditorStepViewModel& step : steps_) {
        auto* view = new StepView(step);
        // The heading is the first item and is never removed, so appended steps follow it in
        // order.
        stepsBlock_->addWidget(view);
        stepViews_.push_back(view);
    }
}

} // namespace EditorFeature

#include "EditorViewHarness.h"
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Tracks/TimelineView.h>

#include <EditorFeature/UI/Pieces/KindChipButton.h>
#include <EditorFeature/UI/Transitions/TransitionChipView.h>
#include <EditorFeature/UI/Transitions/TransitionKindTable.h>
#include <EditorFeature/UI/Transitions/TransitionsReducer.h>
#include <EditorFeature/UI/Transitions/TransitionsViewModel.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/ChipRow.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/WrappedText.h>
#include <StoreKit/TestStore.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace transition_views_tests {

using namespace EditorFeature;
using namespace timeline_support;
using namespace editor_view_harness;
using StoreKit::TestStore;

using Transitions = TransitionsReducer;
void clickAt(QWidget* widget, QPoint at)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    clickAt(widget, widget->rect().center());
}

void snapshot(QWidget& widget, const std::string& name)
{
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(DesignKit::AppColor::canvas());
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_TRUE(image.save(folder + "/" + QString::fromStdString(name) + ".png"));
}

double lightness(QRgb pixel) { return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0; }

bool near(QRgb pixel, const QColor& colour, int within = 24)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <= within;
}

// Resting: light letters on the raised box with its thin border and no shadow. Lifted: dark letters on a light
// box, and its shadow below it.
TEST(TransitionChips, RestingAndLiftedColoursAndShadowFromPixels)
{
    QWidget holder;
    holder.setAutoFillBackground(true);
    QPalette ground = holder.palette();
    ground.setColor(QPalette::Window, DesignKit::AppColor::canvas());
    holder.setPalette(ground);
    auto* resting = new TransitionChipView("Dissolve", "circle.lefthalf.filled", false, &holder);
    auto* lifted = new TransitionChipView("Dissolve", "circle.lefthalf.filled", true, &holder);
    resting->move(10, 10);
    resting->resize(resting->sizeHint());
    lifted->move(10, 50);
    lifted->resize(lifted->sizeHint());
    showAt(holder, 200, 110);
    const QImage picture = holder.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QRectF rest = resting->box().translated(resting->pos());
    const QRectF lift = lifted->box().translated(lifted->pos());
    EXPECT_EQ(lift.size(), rest.size());
    // Inside the padding, by the left edge, half way down.
    EXPECT_TRUE(near(picture.pixel(int(rest.left()) + 4, int(rest.center().y())), DesignKit::AppColor::raised()));
    EXPECT_TRUE(near(picture.pixel(int(lift.left()) + 4, int(lift.center().y())), DesignKit::AppColor::ink()));
    // The border: ink at 0.55 over raised is lighter than the fill.
    EXPECT_GT(lightness(picture.pixel(int(rest.center().x()), int(rest.top()))),
              lightness(picture.pixel(int(rest.center().x()), int(rest.top()) + 4)) + 20);
    // The letters: the lightest pixel of the resting text and the darkest of the lifted text.
    double restLightest = 0, liftDarkest = 255;
    for (int x = int(rest.left()) + 20; x < int(rest.right()) - 9; ++x) {
        for (int y = int(rest.top()) + 6; y < int(rest.bottom()) - 6; ++y) {
            restLightest = std::max(restLightest, lightness(picture.pixel(x, y)));
            liftDarkest = std::min(liftDarkest, lightness(picture.pixel(x, int(lift.top()) + (y - int(rest.top())))));
        }
    }
    EXPECT_GT(restLightest, 180);
    EXPECT_LT(liftDarkest, 80);
    // Below each box: the lifted chip darkens the canvas there, the resting one leaves it as it is.
    const double canvas = lightness(DesignKit::AppColor::canvas().rgb());
    const QRgb underResting = picture.pixel(int(rest.center().x()), int(rest.bottom()) + 4);
    const QRgb underLifted = picture.pixel(int(lift.center().x()), int(lift.bottom()) + 4);
    EXPECT_NEAR(lightness(underResting), canvas, 1);
    EXPECT_LT(lightness(underLifted), canvas - 1);
    EXPECT_TRUE(lifted->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(resting->testAttribute(Qt::WA_TransparentForMouseEvents));
    snapshot(holder, "transition-chips");
}

// A timeline panel over a store that takes whatever state the test hands it next.
struct HandedTimeline {
    using State = TL::State;
    using Action = TL::Action;
    StoreKit::Effect<Action> reduce(State& state, const Action&) const
    {
        if (*next) {
            state = std::move(**next);
            next->reset();
        }
        return StoreKit::Effect<Action>::none();
    }
    std::shared_ptr<std::optional<TL::State>> next = std::make_shared<std::optional<TL::State>>();
};

// The lifted chip floats over the panel with its box centred at the carry's point and takes no presses; it
// goes when the carry ends.
TEST(TimelinePanel, TheLiftedChipIsCentredAtTheCarrysPointAndGoesWithIt)
{
    auto state = TL::State::make(timelineID, EditorLayout{}, std::nullopt);
    state.parts = timelineParts(60);
    timelineLaid(state);
    state.transitions.view.lifted = LiftedChipViewModel{"Fade", "moon.fill", {400, 150}};
    HandedTimeline handed;
    StoreKit::Store<HandedTimeline> store(state, handed);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TimelineView(store.view(), false, &window);
    column->addWidget(panel);
    showAt(window, 1000, 330);

    TransitionChipView* chip = panel->liftedChip();
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->text(), "Fade");
    EXPECT_TRUE(chip->isLifted());
    const QPointF centre = QPointF(chip->mapTo(panel, QPoint(0, 0))) + chip->box().center();
    EXPECT_NEAR(centre.x(), 400, 1);
    EXPECT_NEAR(centre.y(), 150, 1);
    EXPECT_TRUE(chip->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Over everything else of the panel.
    // Over every shown part of the panel it overlaps.
    const auto siblings = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto chipAt = siblings.indexOf(chip);
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == chip || !siblings[i]->isVisible() || !siblings[i]->geometry().intersects(chip->geometry()))
            continue;
        EXPECT_LT(i, chipAt) << siblings[i]->objectName().toStdString();
    }
    saveSnapshot(window, "transition-lifted-chip");

    state.transitions.view.lifted.reset();
    *handed.next = state;
    store.send(TL::View{TL::OnAppear{}});
    QApplication::processEvents();
    EXPECT_FALSE(chip->isVisible());
}


} // namespace transition_views_tests

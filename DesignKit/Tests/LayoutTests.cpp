/*
 * Pins the geometry of the flow layout, the dotted rule and the hairline. The flow rules are first
 * checked as pure arithmetic through arrange, then through a real layout on a host widget, where
 * the same wrapping has to show up in the size hint, the height for a width and the children's
 * rectangles.
 */
#include <DesignKit/DottedRule.h>
#include <DesignKit/FlowLayout.h>
#include <DesignKit/Hairline.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

using namespace DesignKit;

namespace {
// Stands for a row that never has to wrap.
constexpr double unlimited = std::numeric_limits<double>::infinity();
}

TEST(FlowLayout, ArrangesRowsAsTheTableSays)
{
    struct Case {
        const char* name;
        std::vector<QSizeF> sizes;
        double width;
        std::vector<QPointF> origins;
        double arrangedWidth;
        double height;
    };
    // The gap is 6 both between children and between rows. 47 + 6 + 47 is exactly 100 and stays on
    // the row, while one more wraps, giving a height of 10 + 6 + 10 = 26. A first child wider than
    // the row is not wrapped, and the arranged width grows to 150 with it.
    const Case cases[] = {
        {"no children", {}, 100, {}, 0, 0},
        {"all fit on one row", {{30, 20}, {40, 20}}, 100, {{0, 0}, {36, 0}}, 76, 20},
        {"exact fit stays on the row", {{47, 10}, {47, 10}}, 100, {{0, 0}, {53, 0}}, 100, 10},
        {"one over wraps", {{47, 10}, {48, 10}}, 100, {{0, 0}, {0, 16}}, 48, 26},
        {"wide first child stays and overflows", {{150, 10}, {20, 10}}, 100, {{0, 0}, {0, 16}}, 150, 26},
        {"rows as tall as their tallest", {{40, 10}, {40, 30}, {40, 12}}, 90, {{0, 0}, {46, 0}, {0, 36}}, 86, 48},
        {"unlimited width is one row", {{30, 10}, {40, 12}, {50, 8}}, unlimited, {{0, 0}, {36, 0}, {82, 0}}, 132, 12},
    };
    for (const Case& c : cases) {
        auto result = FlowLayout::arrange(c.sizes, c.width, 6);
        EXPECT_EQ(result.origins, c.origins) << c.name;
        EXPECT_EQ(result.width, c.arrangedWidth) << c.name;
        EXPECT_EQ(result.height, c.height) << c.name;
    }
}

TEST(FlowLayout, PlacesChildrenAtTheirIdealSizeAndReportsHeightForWidth)
{
    QWidget host;
    auto* layout = new FlowLayout(AppSpacing::sm, &host);
    std::vector<QWidget*> children;
    for (int width : {50, 60, 70}) {
        auto* child = new QWidget;
        child->setFixedSize(width, 20);
        layout->addWidget(child);
        children.push_back(child);
    }
    // The hint is a single row, 50 + 6 + 60 + 6 + 70 = 192. At width 120 the first two take 116
    // and the third wraps, so the height is 20 + 6 + 20 = 46.
    EXPECT_EQ(layout->sizeHint(), QSize(192, 20));
    EXPECT_EQ(layout->heightForWidth(120), 46);
    // Children are placed relative to the rectangle's corner, not the host's: the second starts at
    // 10 + 50 + 6 = 66, the third at 5 + 20 + 6 = 31 down.
    layout->setGeometry(QRect(10, 5, 120, 46));
    EXPECT_EQ(children[0]->geometry(), QRect(10, 5, 50, 20));
    EXPECT_EQ(children[1]->geometry(), QRect(66, 5, 60, 20));
    EXPECT_EQ(children[2]->geometry(), QRect(10, 31, 70, 20));
}

TEST(DottedRule, DotsEverySixPointsFromTheStart)
{
    EXPECT_TRUE(DottedRule::dotCentres(0.8).empty());
    EXPECT_TRUE(DottedRule::dotCentres(0).empty());
    // The first centre is at 0.8, and a centre has to lie strictly inside the length, so 6.8 still
    // holds one dot and 7 holds two.
    EXPECT_EQ(DottedRule::dotCentres(1), (std::vector<double>{0.8}));
    EXPECT_EQ(DottedRule::dotCentres(7), (std::vector<double>{0.8, 6.8}));
    EXPECT_EQ(DottedRule::dotCentres(6.8).size(), 1u);
}

TEST(Hairline, IsOnePointAcross)
{
    Hairline vertical(true);
    // The thickness is expected to hold against a resize; only the long side follows it.
    vertical.resize(40, 300);
    EXPECT_EQ(vertical.width(), 1);
    EXPECT_EQ(vertical.height(), 300);
    Hairline horizontal;
    horizontal.resize(300, 40);
    EXPECT_EQ(horizontal.height(), 1);
    EXPECT_EQ(horizontal.width(), 300);
}

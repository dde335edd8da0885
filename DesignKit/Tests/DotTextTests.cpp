/*
 * Pins down the dot font, the dot text widget and the clock strings with worked values. Glyph
 * lookup comes first: which characters have glyphs, how wide they are and how case and accents
 * fold. The DotText tests multiply such column counts by a pitch to get sizes and circle
 * positions. The clock cases stand apart and share nothing with the rest.
 */
#include <DesignKit/ClockText.h>
#include <DesignKit/DotFont.h>
#include <DesignKit/DotText.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace DesignKit;

namespace {
// Neighbouring glyphs have one empty column between them: "AB" is 5 + 1 + 5 = 11.
int columnsOf(const QString& text) { return DotFont::columns(DotFont::glyphs(text)); }
} // namespace

TEST(DotFont, GlyphWidthsAndColumns)
{
    struct Case {
        QString text;
        int columns;
    };
    // A character without a glyph vanishes together with its gap, so "A#B" is as wide as "AB". A
    // space is a glyph, three columns wide: 5 + 1 + 3 + 1 + 5 = 15.
    const Case cases[] = {
        {"A", 5}, {"I", 3}, {"1", 3}, {".", 1}, {",", 2}, {"!", 1}, {"(", 2},
        {"AB", 11}, {"A#B", 11}, {"A%B", 11}, {"A B", 15}, {"", 0}, {"#%", 0},
        {QString::fromUtf8("\u00C0"), 0}, // À has no glyph
        {QString::fromUtf8("3\u00D72"), 15}, {QString::fromUtf8("\u00B7"), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(columnsOf(c.text), c.columns) << c.text.toStdString();
    for (const DotFont::Glyph& glyph : DotFont::glyphs("AZ09 .,:-+/?!()")) {
        ASSERT_EQ(glyph.rows.size(), 9u);
        for (const auto& row : glyph.rows) EXPECT_EQ(int(row.size()), glyph.width);
    }
}

TEST(DotFont, LowerCaseAndAccentsMapToCapitals)
{
    EXPECT_EQ(DotFont::glyphs("abc"), DotFont::glyphs("ABC"));
    auto a = DotFont::glyphs(QString::fromUtf8("\u00E1")); // á
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].rows[0], (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(a[0].rows[1], (std::vector<bool>{false, false, true, false, false}));
    auto plainA = DotFont::glyphs("A")[0];
    EXPECT_EQ(std::vector(a[0].rows.begin() + 2, a[0].rows.end()), std::vector(plainA.rows.begin() + 2, plainA.rows.end()));
    // Unaccented capitals stand on the lower seven rows.
    EXPECT_EQ(plainA.rows[0], std::vector<bool>(5, false));
    EXPECT_EQ(plainA.rows[1], std::vector<bool>(5, false));

    // A combining accent finds the same glyph as the precomposed letter.
    EXPECT_EQ(DotFont::glyphs(QString::fromUtf8("E\u0301")), DotFont::glyphs(QString::fromUtf8("\u00C9")));
    EXPECT_EQ(DotFont::glyphs(QString::fromUtf8("\u00F1")), DotFont::glyphs(QString::fromUtf8("\u00D1")));
    // ß upper-cases to SS.
    EXPECT_EQ(DotFont::glyphs(QString::fromUtf8("\u00DF")), DotFont::glyphs("SS"));
    // Í keeps the narrow I body under its three-column accent.
    EXPECT_EQ(DotFont::glyphs(QString::fromUtf8("\u00ED"))[0].width, 3);
}

TEST(DotText, FrameFollowsTheTextAndPitch)
{
    DotText one("1", DotText::Size::countdown);
    // At pitch 9, three columns give 27 and nine rows give 81. Empty text loses its width but
    // keeps its height.
    EXPECT_EQ(one.size(), QSize(27, 81));
    DotText empty("", DotText::Size::screen);
    EXPECT_EQ(empty.size(), QSize(0, 27));
    EXPECT_EQ(DotText::layoutSize("AB", 2.4), QSizeF(2.4 * 11, 2.4 * 9));
    EXPECT_EQ(empty.accessibleName(), "");
    DotText mixed("Ready", DotText::Size::panel);
    EXPECT_EQ(mixed.accessibleName(), "Ready");

    EXPECT_EQ(fromRawValue<DotText::Size>(3), DotText::Size::screen);
    EXPECT_EQ(fromRawValue<DotText::Size>(2.4), DotText::Size::panel);
    // Only exact raw values match; 2.5 does not snap to the nearby 2.4.
    EXPECT_EQ(fromRawValue<DotText::Size>(2.5), std::nullopt);
}

TEST(DotText, DrawsOneCircleSeventyFourHundredthsOfThePitchPerDot)
{
    // "1" has 10 dots: 1 + 2 + 1 + 1 + 1 + 1 + 3.
    QPainterPath path = DotText::dotsPath("1", 10);
    // Circles 7.4 wide at pitch 10 do not touch, so toFillPolygons() keeps one polygon per dot.
    EXPECT_EQ(path.toFillPolygons().size(), 10);
    QRectF bounds = path.boundingRect();
    // A centre sits half a pitch into its cell, and the radius is 0.74 * 10 / 2 = 3.7. The top dot
    // is in row 2, below the two accent rows.
    EXPECT_NEAR(bounds.left(), 10 * 0.5 - 3.7, 1e-9);
    EXPECT_NEAR(bounds.top(), 10 * 2.5 - 3.7, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 10 * 8.5 + 3.7, 1e-9);
}

TEST(ClockText, FormatsMinutesSecondsAndTenths)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        bool tenths;
        const char* text;
    };
    // Tenths are cut, not rounded, so 59.95 gives 59.9, yet a value a hair below a whole tenth
    // counts as reaching it: 2.999995 gives 3.0. Minutes never roll over into hours. The text for
    // 1e30 equals the largest signed 64-bit count of tenths: 9223372036854775807 / 600 is
    // 15372286728091293 whole minutes.
    const Case cases[] = {
        {0, false, "00:00"}, {59.95, true, "00:59.9"}, {61.25, true, "01:01.2"}, {3725, false, "62:05"},
        {6000, false, "100:00"}, {2.999995, true, "00:03.0"}, {-1, false, "00:00"}, {-1, true, "00:00.0"},
        {nan, true, "00:00.0"}, {inf, false, "00:00"}, {-inf, true, "00:00.0"}, {0.05, true, "00:00.0"},
        {9.99, false, "00:09"}, {1e30, false, "15372286728091293:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(clockText(c.seconds, c.tenths).toStdString(), c.text) << c.seconds;
}

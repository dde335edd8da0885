/*
 * Pins the design tokens to their agreed values: lengths, colours, percent texts, text styles and
 * font faces. Where a token type can list its cases, the tests loop over that list, so a newly
 * added case is checked against the same rules without a change here.
 */
#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DesignKitStrings.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace DesignKit;

TEST(DesignTokens, LengthsAreFoundByTheirExactValue)
{
    // Lookup takes exact values only: 5 and 28 match no case and give nullopt, not the nearest
    // one.
    EXPECT_EQ(fromRawValue<AppSpacing>(6), AppSpacing::sm);
    EXPECT_EQ(fromRawValue<AppSpacing>(5), std::nullopt);
    EXPECT_EQ(fromRawValue<AppSpacing>(22), AppSpacing::xxxl);
    EXPECT_EQ(fromRawValue<AppRadius>(9), AppRadius::card);
    EXPECT_EQ(fromRawValue<AppRadius>(4), AppRadius::thumbnail);
    EXPECT_EQ(fromRawValue<AppControlHeight>(28), std::nullopt);
    EXPECT_EQ(fromRawValue<AppControlHeight>(24), AppControlHeight::compact);
    // Every case reads back from its own value.
    for (AppSpacing s : allCases(FoundationKit::EnumTag<AppSpacing>{})) EXPECT_EQ(fromRawValue<AppSpacing>(rawValue(s)), s);
    for (AppRadius r : allCases(FoundationKit::EnumTag<AppRadius>{})) EXPECT_EQ(fromRawValue<AppRadius>(rawValue(r)), r);
}

TEST(DesignTokens, PercentTruncatesTowardZero)
{
    struct Case {
        double fraction;
        const char* text;
    };
    // 0.29 × 100 comes out just under 29 in binary floating point, so a plain multiply and
    // truncate would read 28; the text has to say 29. A small negative share must not show a minus
    // sign, and NaN reads as zero.
    const Case cases[] = {
        {0.5, "50 percent"}, {0.999, "99 percent"}, {1, "100 percent"}, {0, "0 percent"},
        {-0.005, "0 percent"}, {0.125, "12 percent"}, {0.4, "40 percent"}, {0.29, "29 percent"},
        {std::numeric_limits<double>::quiet_NaN(), "0 percent"},
    };
    for (const Case& c : cases) EXPECT_EQ(DesignKitStrings::percent(c.fraction).toStdString(), c.text) << c.fraction;
}

TEST(DesignTokens, ColoursAreTheFixedPalette)
{
    EXPECT_EQ(AppColor::canvas(), QColor(12, 12, 12));
    EXPECT_NEAR(AppColor::line().alphaF(), 0.16, 0.002);
    // The mask drops the alpha byte, leaving pure white to compare.
    EXPECT_EQ(AppColor::line().rgb() & 0xffffff, 0xffffffu);
    EXPECT_EQ(AppColor::record(), QColor::fromRgbF(1.0f, 0.45f, 0.3f));
    EXPECT_NEAR(AppColor::shadow().alphaF(), 0.5, 0.002);
    // One shared value per colour.
    EXPECT_EQ(&AppColor::ink(), &AppColor::ink());
}

TEST(DesignTokens, TextStylesSetCapitalsOnlyOnTheFirstFour)
{
    for (AppTextStyle style : allCases(FoundationKit::EnumTag<AppTextStyle>{})) {
        QFont font = textStyle(style);
        // Capitals, tracking and the monospaced face go together for these four styles; small is
        // monospaced too but keeps its case and normal spacing.
        bool caps = style == AppTextStyle::label || style == AppTextStyle::title || style == AppTextStyle::tag ||
                    style == AppTextStyle::strong;
        EXPECT_EQ(isCaps(style), caps);
        EXPECT_EQ(font.capitalization() == QFont::AllUppercase, caps);
        // Qt keeps letter spacing in 64ths of a pixel.
        EXPECT_NEAR(font.letterSpacing(), caps ? AppFont::capsTracking : 0.0, 1.0 / 64);
        EXPECT_EQ(isMonospaced(style), caps || style == AppTextStyle::small);
        EXPECT_EQ(font.family(), isMonospaced(style) ? AppFont::design() : AppFont::sans());
    }
}

TEST(DesignTokens, TextStyleWeightsAndSizes)
{
    QFont label = textStyle(AppTextStyle::label);
    EXPECT_EQ(label.weight(), QFont::Medium);
    // Passing a weight replaces only the style's own weight; the capitals stay.
    EXPECT_EQ(textStyle(AppTextStyle::label, QFont::Bold).weight(), QFont::Bold);
    EXPECT_EQ(textStyle(AppTextStyle::label, QFont::Bold).capitalization(), QFont::AllUppercase);

    QFont body = textStyle(AppTextStyle::body, QFont::Medium);
    EXPECT_EQ(body.weight(), QFont::Medium);
    EXPECT_EQ(body.family(), AppFont::sans());
    EXPECT_EQ(body.capitalization(), QFont::MixedCase);

    QFont headline = font(AppTextStyle::headline);
    EXPECT_EQ(headline.weight(), QFont::DemiBold);
    EXPECT_EQ(headline.family(), AppFont::sans());
    EXPECT_EQ(size(AppTextStyle::headline), 14);
    EXPECT_EQ(size(AppTextStyle::label), 9.5);
    EXPECT_EQ(size(AppTextStyle::tag), 8.5);
}

TEST(DesignTokens, SizesAreLogicalPixels)
{
    // 14 pt of the design is 14 logical pixels on the screen, whatever Qt's dots per inch.
    QLabel label("Mg");
    label.setFont(font(AppTextStyle::headline));
    EXPECT_NEAR(QFontInfo(label.font()).pixelSize(), 14, 1);
    // Converts the font's points back to pixels at the label's resolution: at 96 dots per inch, 14
    // pixels are held as 10.5 points.
    EXPECT_NEAR(label.font().pointSizeF() * label.logicalDpiY() / 72.0, 14, 0.01);
}

TEST(DesignTokens, TheFacesAreInstalled)
{
    // QFontInfo reports the face actually matched, while QFont's own family is just the one asked
    // for. A missing face would be silently substituted and show up here as a different name.
    EXPECT_EQ(QFontInfo(appMono(12, QFont::Normal)).family(), AppFont::design());
    EXPECT_EQ(QFontInfo(appSans(12, QFont::Normal)).family(), AppFont::sans());
}

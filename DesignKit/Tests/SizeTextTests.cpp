/*
 * Pins the exact wording of sizes, clock times and percentages, including where a size moves up to
 * the next unit, and shows that a German locale does not change the decimal point.
 */
#include <DesignKit/ClockText.h>
#include <DesignKit/DesignKitStrings.h>
#include <DesignKit/SizeText.h>

#include <QLocale>

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <clocale>

TEST(SizeText, DecimalUnitsNeverReadAThousand)
{
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    // The unit is chosen after rounding: 999'500 would read 1000 KB and becomes 1 MB. Halves go to
    // the even digit, so 1'500 and 2'500 both read 2 KB. Decimals start at GB, negative counts
    // read as zero, and TB is the last unit however large the number.
    const Case cases[] = {
        {0, "0 bytes"}, {-5, "0 bytes"}, {1, "1 bytes"}, {999, "999 bytes"}, {1'000, "1 KB"},
        {1'500, "2 KB"}, {2'500, "2 KB"}, {999'499, "999 KB"}, {999'500, "1 MB"},
        {999'499'999, "999 MB"}, {999'500'000, "1.0 GB"}, {1'234'567'890, "1.2 GB"},
        {999'949'999'999, "999.9 GB"}, {999'950'000'000, "1.0 TB"}, {12'345'678'901'234, "12.3 TB"},
        {INT64_MAX, "9223372.0 TB"},
    };
    for (const Case& c : cases) EXPECT_EQ(DesignKit::sizeText(c.bytes).toStdString(), c.text) << c.bytes;
}

TEST(NumberTexts, KeepTheCFormUnderAGermanLocale)
{
    // The user's locale must not leak into the kit's number texts, even after Qt sets its default.
    const TestSupport::ScopedLocale german("de_DE.UTF-8");
    // German formatting would write 1,2 with a comma.
    EXPECT_EQ(DesignKit::sizeText(1'234'567'890).toStdString(), "1.2 GB");
    EXPECT_EQ(DesignKit::sizeText(1'234'567).toStdString(), "1 MB");
    EXPECT_EQ(DesignKit::clockText(61.25, true).toStdString(), "01:01.2");
    EXPECT_EQ(DesignKit::DesignKitStrings::percent(0.5).toStdString(), "50 percent");
}

#include <DesignKit/SizeText.h>

#include <gtest/gtest.h>

#include <clocale>

TEST(SizeText, DecimalUnitsNeverReadAThousand)
{
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 bytes"}, {-5, "0 bytes"}, {1, "1 bytes"}, {999, "999 bytes"}, {1'000, "1 KB"},
        {1'500, "2 KB"}, {2'500, "2 KB"}, {999'499, "999 KB"}, {999'500, "1 MB"},
        {999'499'999, "999 MB"}, {999'500'000, "1.0 GB"}, {1'234'567'890, "1.2 GB"},
        {999'949'999'999, "999.9 GB"}, {999'950'000'000, "1.0 TB"}, {12'345'678'901'234, "12.3 TB"},
        {INT64_MAX, "9223372.0 TB"},
    };
    for (const Case& c : cases) EXPECT_EQ(DesignKit::sizeText(c.bytes).toStdString(), c.text) << c.bytes;
}

TEST(SizeText, KeepsTheFullStopUnderAGermanLocale)
{
    const char* was = std::setlocale(LC_NUMERIC, nullptr);
    std::string previous = was ? was : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale here";
    EXPECT_EQ(DesignKit::sizeText(1'234'567'890).toStdString(), "1.2 GB");
    std::setlocale(LC_NUMERIC, previous.c_str());
}

/*
 * Compares textWidth with what QFontMetricsF measures directly, for fonts that differ in one
 * property at a time.
 */
#include <DesignKit/TextPainting.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace DesignKit;

// Widths are kept once measured: each text in each font still gets its own, the second time round too.
TEST(TextWidth, EachTextIsMeasuredInItsOwnFontAndAgainFromWhatWasKept)
{
    QFont small = QApplication::font();
    small.setPixelSize(13);
    QFont large = small;
    large.setPixelSize(26);
    QFont bold = small;
    bold.setWeight(QFont::Bold);
    QFont capitals = small;
    capitals.setCapitalization(QFont::AllUppercase);
    // The first pass can fill the store and the second can read from it. The same word recurs in
    // fonts differing only in size or weight, so a store that ignored either would return a
    // neighbour's width.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_DOUBLE_EQ(textWidth("Date", small), QFontMetricsF(small).horizontalAdvance("Date"));
        EXPECT_DOUBLE_EQ(textWidth("Date", large), QFontMetricsF(large).horizontalAdvance("Date"));
        EXPECT_DOUBLE_EQ(textWidth("Date", bold), QFontMetricsF(bold).horizontalAdvance("Date"));
        EXPECT_DOUBLE_EQ(textWidth("Project", small), QFontMetricsF(small).horizontalAdvance("Project"));
        EXPECT_DOUBLE_EQ(textWidth("date", capitals), QFontMetricsF(small).horizontalAdvance("DATE"));
    }
    // Guards against the comparisons above passing on equal widths; 1.5 rather than 2 leaves room
    // for hinting.
    EXPECT_GT(textWidth("Date", large), textWidth("Date", small) * 1.5);
}

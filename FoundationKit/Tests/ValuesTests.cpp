/*
 * Checks the small value types and the text forms of numbers, mostly through tables of input and
 * expected result. The tables concentrate on edges: values that binary cannot hold exactly,
 * halves, negative zero, infinities and malformed text. Expected texts are exact, so a change in
 * rounding or spelling shows up here. The locale test changes settings of the entire process and
 * puts the C locale back before it ends.
 */
#include "FoundationKit/Date.h"
#include "FoundationKit/FileName.h"
#include "FoundationKit/Geometry.h"
#include "FoundationKit/NumberText.h"
#include "FoundationKit/Uuid.h"

#include <QLocale>

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <set>

using namespace FoundationKit;

TEST(Uuid, RandomIdsAreVersion4UpperCaseAndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        auto text = Uuid::random().toString();
        ASSERT_EQ(text.size(), 36u);
        // Index 14 is the first digit of the third group and holds the version. Index 19 opens the
        // fourth group, where the variant's top bits 10 leave only 8, 9, A or B.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
        EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, ParsingAcceptsOnlyTheHyphenatedFormInEitherCase)
{
    const std::string upper = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    auto id = Uuid::parse(upper);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->toString(), upper);
    EXPECT_EQ(Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), id);

    // Two of these have the right length of 36, the one with a shifted hyphen and the one with a
    // leading space, so a length check alone would let them through.
    for (const char* bad : {"", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", "E621E1F8C36C495A93FC0C247A3E6E5F",
                            "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF",
                            "E621E1F8-C36C-495A-93FC_0C247A3E6E5F", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                            "E621E1F-8C36C-495A-93FC-0C247A3E6E5F", " E621E1F8-C36C-495A-93FC-0C247A3E6E5"}) {
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    }
}

// Identities are compared a word at a time: a difference in any one byte, or any one bit, still counts.
TEST(Uuid, EqualOnlyWhenEveryByteIs)
{
    const Uuid id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(id, Uuid(id));
    EXPECT_NE(id, Uuid{});
    // Evaluated by the compiler, so this also keeps the default constructor and the comparison
    // usable in constant expressions.
    static_assert(Uuid{} == Uuid{});
    for (std::size_t byte = 0; byte < 16; ++byte) {
        // The lowest and the highest bit of each byte are flipped in turn, on a fresh copy each
        // time.
        for (int bit : {0, 7}) {
            Uuid other = id;
            other.bytes[byte] ^= std::uint8_t(1u << bit);
            EXPECT_NE(id, other) << byte << " " << bit;
            // EXPECT_NE goes through the != operator; this line asks == directly.
            EXPECT_FALSE(id == other);
        }
    }
}

TEST(Date, WritesWholeSecondsInUtc)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions go down to the earlier second, not towards zero: -0.5 becomes 23:59:59 on the last
    // day of 1969, where cutting the fraction would give 1970.
    for (auto [seconds, text] : {Case{0, "1970-01-01T00:00:00Z"}, Case{1714555800, "2024-05-01T09:30:00Z"},
                                 Case{1714555800.999, "2024-05-01T09:30:00Z"}, Case{951782400, "2000-02-29T00:00:00Z"},
                                 Case{-1, "1969-12-31T23:59:59Z"}, Case{-0.5, "1969-12-31T23:59:59Z"}}) {
        EXPECT_EQ(Date{seconds}.iso8601(), text) << seconds;
    }
}

TEST(Date, ReadsOnlyTheStrictForm)
{
    EXPECT_EQ(Date::fromISO8601("2024-05-01T09:30:00Z"), Date{1714555800});
    EXPECT_EQ(Date::fromISO8601("2000-02-29T00:00:00Z"), Date{951782400});
    // Besides other spellings of valid times, the list has dates that do not exist, such as 29
    // February 2023, and the values 24:00 and second 60, which are refused instead of carried
    // over.
    for (const char* bad : {"2024-05-01T09:30:00.5Z", "2024-05-01T09:30:00+00:00", "2024-05-01T09:30:00",
                            "2024-05-01 09:30:00Z", "2024-5-01T09:30:00Z", "2024-13-01T09:30:00Z",
                            "2023-02-29T00:00:00Z", "2024-04-31T00:00:00Z", "2024-05-01T24:00:00Z",
                            "2024-05-01T09:60:00Z", "2024-05-01T09:30:60Z", "2024-05-01t09:30:00z", ""}) {
        EXPECT_FALSE(Date::fromISO8601(bad)) << bad;
    }
}

TEST(Date, WholeSecondsRoundTrip)
{
    Date created{1714555800};
    EXPECT_EQ(Date::fromISO8601(created.iso8601()), created);
    // The quarter second is lost in the text, so reading it back gives 1714555800 and not the
    // original date.
    Date fractional{1714555800.25};
    EXPECT_NE(Date::fromISO8601(fractional.iso8601()), fractional);
}

TEST(Geometry, EqualityIsExact)
{
    EXPECT_EQ((Rect{1, 2, 3, 4}), (Rect{Point{1, 2}, Size{3, 4}}));
    // In binary 0.1 + 0.2 comes out slightly above 0.3, and no tolerance hides that.
    EXPECT_NE((Point{0.1 + 0.2, 0}), (Point{0.3, 0}));
    // A negative width reaches to the left: from 10 by -4 the rectangle covers 6 to 10, so its
    // smallest x is 6.
    EXPECT_EQ((Rect{10, 20, -4, 6}).minX(), 6);
}

class NumberTextUnderLocale : public testing::TestWithParam<const char*> {};

TEST_P(NumberTextUnderLocale, IsTheCFormWhateverTheLocale)
{
    // The user's locale must not leak into written numbers, even after Qt sets its default.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text behind the returned
    // pointer.
    std::string saved = previous ? previous : "C";
    TestSupport::setCLocale(LC_ALL, GetParam());
    // Qt keeps a default locale separate from the C library's, so both are changed to catch a
    // comma coming from either.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    EXPECT_EQ(shortestText(0.1), "0.1");
    EXPECT_EQ(shortestText(60), "60");
    EXPECT_EQ(shortestText(-2.5), "-2.5");
    EXPECT_EQ(shortestText(1234567.125), "1234567.125");
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 0.125 with two places
    // gives 0.12.
    EXPECT_EQ(fixedText(2.5, 0), "2");
    EXPECT_EQ(fixedText(3.5, 0), "4");
    EXPECT_EQ(fixedText(0.125, 2), "0.12");
    EXPECT_EQ(fixedText(1.005, 2), "1.00"); // 1.005 is slightly below in binary
    EXPECT_EQ(fixedText(12.3456, 1), "12.3");
    // The sign survives even when the digits round to zero.
    EXPECT_EQ(fixedText(-0.04, 1), "-0.0");
    EXPECT_EQ(decimalText(2.0), "2.0");
    EXPECT_EQ(decimalText(0.1f), "0.1");

    // Both settings belong to the process and not to the test, so they must be put back before
    // other tests run.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberTextUnderLocale, testing::Values("C", "de_DE.UTF-8", "C.UTF-8"));

TEST(DecimalText, IsTheShortestThatReadsBackWithADecimalInEitherPrecision)
{
    struct Case {
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // ".0" is added only where the shortest text would look like a whole number. Texts with an
    // exponent, infinities and nan stay as they are.
    const Case doubles[] = {
        {2, "2.0"},       {0, "0.0"},     {-0.0, "-0.0"},   {-0.5, "-0.5"},   {0.1, "0.1"},
        {1.25, "1.25"},   {60, "60.0"},   {1e300, "1e+300"}, {inf, "inf"},    {-inf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"}, {59.94005994005994, "59.94005994005994"},
    };
    for (const auto& c : doubles) EXPECT_EQ(decimalText(c.value), c.text) << c.text;

    struct FloatCase {
        float value;
        const char* text;
    };
    // Single precision needs fewer digits to read back: 30000/1001 is 29.97003 here.
    const FloatCase floats[] = {
        {120.0f, "120.0"}, {0.0f, "0.0"}, {59.94006f, "59.94006"}, {0.1f, "0.1"},
        {30000.0f / 1001.0f, "29.97003"}, {1e30f, "1e+30"}, {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const auto& c : floats) EXPECT_EQ(decimalText(c.value), c.text) << c.text;
    // The single-precision form is not the double's: 0.1f widened reads 0.10000000149011612.
    EXPECT_EQ(decimalText(static_cast<double>(0.1f)), "0.10000000149011612");
}

TEST(WholePercent, TruncatesAFractionHeldWithinZeroAndOne)
{
    struct Case {
        double fraction;
        int percent;
    };
    // 0.29 times 100 is slightly under 29 in binary, and 0.57 times 100 slightly under 57, so
    // plainly cutting the product would give 28 and 56. Large finite values are held at 0 or 100,
    // while infinities and nan give 0.
    const Case cases[] = {
        {0, 0},     {0.5, 50}, {0.999, 99}, {1, 100},  {0.29, 29}, {0.4567, 45}, {0.57, 57}, {1.5, 100},
        {-0.2, 0},  {1e20, 100}, {-1e20, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(wholePercent(c.fraction), c.percent) << c.fraction;
}

TEST(RoundedPercent, RoundsHalvesAwayFromZeroWithoutHoldingTheFraction)
{
    struct Case {
        double fraction;
        std::int64_t percent;
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Halves move away from zero: 0.625 is 62.5 percent and gives 63, and -0.005 gives -1. 1e300
    // stops at the 64-bit limit, since converting a double outside the range is undefined in C++.
    const Case cases[] = {
        {0.5, 50}, {1, 100}, {1.234, 123}, {0.005, 1}, {0.004, 0}, {0.625, 63}, {1.5, 150}, {-0.005, -1},
        {nan, 0},  {inf, 0}, {-inf, 0},    {1e300, std::numeric_limits<std::int64_t>::max()},
        {-1e300, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(roundedPercent(c.fraction), c.percent) << c.fraction;
}

TEST(FileName, OnlyOnePlainNameIsAccepted)
{
    // Only the exact names "." and ".." are special; longer names that begin with dots are
    // ordinary.
    for (const char* good : {"screen.mov", "a", "..hidden", "name with spaces.json", "...", "ü.png"}) {
        EXPECT_TRUE(isPlainFileName(good)) << good;
    }
    // These are std::string so that the last one can hold a zero byte inside. As a C string it
    // would end after "x" and look like a plain name.
    for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                            std::string("/etc/passwd"), std::string("../take.json"), std::string("x\0y", 3)}) {
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    }
}

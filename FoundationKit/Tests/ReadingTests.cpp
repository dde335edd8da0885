/*
 * Checks how text becomes numbers and how file names are sorted into videos, pictures and sounds.
 * Both number readers take the entire text or nothing, so a partly valid entry is never half
 * accepted. The kind tests look at the ending table from both sides, from name to kind and from
 * kind to endings.
 */
#include "FoundationKit/FileKinds.h"
#include "FoundationKit/NumberText.h"

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <optional>
#include <string>
#include <vector>

using namespace FoundationKit;

TEST(NumberReading, TakesOnlyTextThatIsWhollyANumber)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Spaces on either side, a leading plus and a decimal comma are all refused. 1e999 is too
    // large for a double and gives no value instead of infinity.
    const std::vector<Case> cases = {
        {"2", 2.0},      {"30", 30.0},  {"-0.5", -0.5}, {"1e3", 1000.0}, {"+5", std::nullopt},
        {"word", std::nullopt}, {"", std::nullopt}, {"2 ", std::nullopt}, {" 2", std::nullopt},
        {"2,5", std::nullopt}, {"1.5x", std::nullopt},
        // Nothing can be placed at these.
        {"nan", std::nullopt}, {"-nan", std::nullopt}, {"inf", std::nullopt}, {"-infinity", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumberReading, IgnoresTheUsersLocale)
{
    // German number formatting uses a decimal comma, so a reader that followed the locale would
    // stop at the point in "2.5" and might accept "2,5".
    const TestSupport::ScopedLocale german("de_DE.UTF-8", LC_NUMERIC);
    EXPECT_EQ(readNumber("2.5"), 2.5);
    EXPECT_EQ(readNumber("2,5"), std::nullopt);
}

TEST(NumberReading, WholeNumbersTakeAPlusOnlyWhereAllowed)
{
    struct Case {
        const char* text;
        bool signPlus;
        std::optional<std::int64_t> expected;
    };
    // One plus may be skipped when allowed, but "+-5" must not then read as -5. The two long
    // numbers are the largest 64-bit value and one more, which is refused instead of wrapping.
    const std::vector<Case> cases = {
        {"5", false, 5},
        {"+5", true, 5},
        {"+5", false, std::nullopt},
        {"-5", true, -5},
        {"+-5", true, std::nullopt},
        {"+", true, std::nullopt},
        {"word", true, std::nullopt},
        {"5.0", true, std::nullopt},
        {"9223372036854775807", false, 9223372036854775807LL},
        {"9223372036854775808", false, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readWholeNumber(c.text, c.signPlus), c.expected) << '"' << c.text << '"';
}

TEST(FileKinds, TellsVideosPicturesAndSoundsByTheirEndingInEitherCase)
{
    using Kind = FileKinds::Kind;
    struct Case {
        const char* name;
        std::optional<Kind> expected;
    };
    // A name without a dot, and one whose dot is last, have no ending and so no kind.
    const std::vector<Case> cases = {
        {"clip.MOV", Kind::video},      {"clip.mp4", Kind::video},     {"clip.M4v", Kind::video},
        {"photo.HEIC", Kind::picture},  {"picture.png", Kind::picture}, {"shot.JPG", Kind::picture},
        {"voice.m4a", Kind::sound},     {"tone.WAV", Kind::sound},
        {"notes.txt", std::nullopt},    {"archive.zip", std::nullopt}, {"noending", std::nullopt},
        {"trailing.", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FileKinds::ofName(c.name), c.expected) << c.name;
}

TEST(FileKinds, EndingsOfAKindAreExactlyThoseTheTableTellsAsIt)
{
    using Kind = FileKinds::Kind;
    for (Kind kind : {Kind::video, Kind::picture, Kind::sound}) {
        const auto endings = FileKinds::endings(kind);
        EXPECT_FALSE(endings.empty());
        // Every ending listed for a kind must lead back to that kind, so an ending cannot be
        // listed under two.
        for (auto ending : endings) EXPECT_EQ(FileKinds::ofEnding(ending), kind) << ending;
    }
    const auto sounds = FileKinds::endings(Kind::sound);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "wav"), sounds.end());
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "mp4"), sounds.end());
}

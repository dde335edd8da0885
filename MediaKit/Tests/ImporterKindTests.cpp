/*
 * Checks the plain questions the importer answers without bringing anything into a library: what
 * kind a file is, how its failures read, and which delays count as lateness. The tests that judge
 * many inputs walk a table of cases and name the case in the failure output. Only the content test
 * needs ffmpeg, which makes a real movie for it in a temporary folder.
 */
#include "Probe.h"

#include <MediaKit/Importer.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

using MediaKit::Importer;

TEST(ImporterKind, TellsVideosAndPicturesByTheirEnding)
{
    const auto folder = TestSupport::makeTempFolder("kinds");
    struct Case {
        const char* name;
        std::optional<Importer::Kind> expected;
    };
    // The files need not exist: a known ending settles it.
    const std::vector<Case> cases = {
        {"clip.MOV", Importer::Kind::video},       {"clip.mp4", Importer::Kind::video},
        {"photo.HEIC", Importer::Kind::picture},   {"picture.png", Importer::Kind::picture},
        {"notes.txt", std::nullopt},               {"voice.m4a", std::nullopt},
        {"missing-without-ending", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Importer::kind(folder / c.name), c.expected) << c.name;
}

TEST(ImporterKind, AFileWithoutEndingIsJudgedByItsContent)
{
    const auto folder = TestSupport::makeTempFolder("kinds");
    const auto movie = folder / "movie.mp4";
    // Three small frames are enough to judge by. This is an ASSERT because the copy below needs
    // the movie to exist.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=black:size=64x48:rate=30", "-frames:v", "3",
                                       "-pix_fmt", "yuv420p", QString::fromStdString(movie.string())}));
    // The copy has the same bytes under a name without an ending, so only the content can give the
    // answer.
    std::filesystem::copy_file(movie, folder / "movie");
    // The unnamed stream closes at the end of this statement, so the words are on disk before
    // kind() opens the file.
    std::ofstream(folder / "words") << "plain words, not a picture\n";
    EXPECT_EQ(Importer::kind(folder / "movie"), Importer::Kind::video);
    EXPECT_EQ(Importer::kind(folder / "words"), std::nullopt);
}

TEST(ImporterBasics, FailuresSayWhatWentWrongInTheUsersWords)
{
    struct Case {
        Importer::Failure failure;
        std::string message;
    };
    const std::vector<Case> cases{
        {Importer::Failure::notOne("notes.txt"), "notes.txt is not a video or a picture Vantrel can read."},
        {Importer::Failure::reading("clip.mov", "the file is cut short"), "clip.mov could not be read: the file is cut short"},
        {Importer::Failure::writing("there is no room for the picture"),
         "It could not be written into the library: there is no room for the picture"},
        {Importer::Failure::cancelled(), "The import was cancelled."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.failure.message(), c.message);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ(c.failure.what(), c.message.c_str());
    }
    EXPECT_NE(Importer::Failure::writing("a"), Importer::Failure::writing("b"));
}

TEST(ImporterBasics, ConstantsAndKindTexts)
{
    EXPECT_EQ(Importer::stillLasts, 10);
    EXPECT_EQ(Importer::stillShows, 4);
    EXPECT_EQ(Importer::copiedKinds(), (std::set<std::string>{"mov", "mp4", "m4v"}));
    EXPECT_STREQ(Importer::log().categoryName(), "app.vantrel.Vantrel.import");
    // Text and kind must convert both ways, so a new kind in allKinds is covered here without
    // another line.
    for (const auto kind : Importer::allKinds)
        EXPECT_EQ(FoundationKit::enumFromString<Importer::Kind>(MediaKit::toString(kind)), kind);
    EXPECT_EQ(MediaKit::toString(Importer::Kind::picture), "picture");
    // Reading a kind from text minds capitals: "Video" gives nothing.
    EXPECT_EQ(FoundationKit::enumFromString<Importer::Kind>("Video"), std::nullopt);
}

TEST(ImporterBasics, OnlyADelayBetweenHalfAMillisecondAndAFifthOfASecondIsLateness)
{
    struct Case {
        double difference;
        double lateness;
    };
    // Both bounds are exclusive: 0.0005 and 0.2 give 0, while 0.00051 and 0.1999 come back
    // unchanged. The first case is 1024 samples at 48 kHz, about 0.0213 s; the same amount early,
    // a NaN and an infinity all count as no lateness.
    const std::vector<Case> cases{
        {1024.0 / 48000, 1024.0 / 48000}, {0.0005, 0}, {0.00051, 0.00051}, {0.2, 0}, {0.1999, 0.1999},
        {-0.0213, 0}, {0, 0}, {std::nan(""), 0}, {INFINITY, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Importer::lateness(c.difference), c.lateness) << c.difference;
}

#include "Probe.h"

#include <MediaKit/Importer.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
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
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=black:size=64x48:rate=30", "-frames:v", "3",
                                       "-pix_fmt", "yuv420p", QString::fromStdString(movie.string())}));
    std::filesystem::copy_file(movie, folder / "movie");
    std::ofstream(folder / "words") << "plain words, not a picture\n";
    EXPECT_EQ(Importer::kind(folder / "movie"), Importer::Kind::video);
    EXPECT_EQ(Importer::kind(folder / "words"), std::nullopt);
}

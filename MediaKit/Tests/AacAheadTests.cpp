#include "Probe.h"

#include <MediaKit/AacAhead.h>
#include <MediaKit/ExportSound.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/SoundLanes.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace MediaKit;

namespace {

constexpr double aheadSeconds = 12;

// Twelve seconds of two tones with short bursts every 0.37 s, which make the encoder switch to short windows.
std::filesystem::path burstsFile()
{
    static const std::filesystem::path file = [] {
        const auto path = TestSupport::makeTempFolder("aac-ahead") / "bursts.wav";
        EXPECT_TRUE(MediaKitTests::ffmpeg(
            {"-f", "lavfi", "-i",
             "aevalsrc=0.3*sin(2*PI*440*t)+0.6*lt(mod(t\\,0.37)\\,0.004)*sin(2*PI*3000*t)|"
             "0.3*sin(2*PI*660*t)+0.5*lt(mod(t+0.1\\,0.37)\\,0.004)*sin(2*PI*2000*t):s=48000:d=12",
             "-c:a", "pcm_s16le", QString::fromStdString(path.string())}));
        return path;
    }();
    return file;
}

std::vector<SoundLanes::Track> tracksOf(const std::filesystem::path& file, double seconds)
{
    return {SoundLanes::Track{file, 0, {{0, seconds, 0}}, {}}};
}

std::vector<float> heardAhead(const std::filesystem::path& file, double seconds)
{
    SoundLanes lanes(tracksOf(file, seconds), SoundLanes::OnError::raise);
    const auto frames = int64_t(seconds * SoundLanes::rate);
    std::vector<float> out(std::size_t(frames) * 2, 0.f);
    lanes.mixInto(out.data(), 0, frames);
    return out;
}

MediaWriter soundWriter(const std::filesystem::path& path)
{
    MediaWriter::Settings settings;
    settings.container = MediaWriter::Container::m4a;
    settings.sounds.push_back(MediaWriter::Sound{});
    return MediaWriter(path, settings);
}

// The sound as the writer's own encoder makes it.
std::filesystem::path writtenInOne(const std::filesystem::path& to)
{
    MediaWriter writer = soundWriter(to);
    writer.startSession(0.0);
    ExportSound sound(tracksOf(burstsFile(), aheadSeconds), 0, aheadSeconds);
    EXPECT_TRUE(sound.pour(writer, 0, aheadSeconds));
    writer.endSession(aheadSeconds);
    writer.finish();
    return to;
}

std::filesystem::path writtenAhead(const std::filesystem::path& to, AacAhead& ahead)
{
    MediaWriter writer = soundWriter(to);
    writer.startSession(0.0);
    // In steps, as the sample copy pours it behind its pictures.
    for (double until = 0.5; until < aheadSeconds + 1; until += 0.5) EXPECT_TRUE(ahead.pour(writer, 0, until));
    writer.endSession(aheadSeconds);
    writer.finish();
    return to;
}

// The error against the source in each block of 1024 sample frames, as root mean square; the first block,
// the decoder's start, left out.
std::vector<double> blockErrors(const std::vector<float>& heard, const std::vector<float>& source)
{
    std::vector<double> errors;
    for (std::size_t at = 2048; at + 2048 <= std::min(heard.size(), source.size()); at += 2048) {
        double sum = 0;
        for (std::size_t i = at; i < at + 2048; ++i) sum += double(heard[i] - source[i]) * (heard[i] - source[i]);
        errors.push_back(std::sqrt(sum / 2048));
    }
    return errors;
}

} // namespace

TEST(AacAhead, OnePieceIsTheWritersOwnEncoding)
{
    const auto folder = TestSupport::makeTempFolder("aac-ahead-one");
    const auto inOne = writtenInOne(folder / "one.m4a");
    AacAhead ahead(tracksOf(burstsFile(), aheadSeconds), aheadSeconds);
    const auto piece = writtenAhead(folder / "ahead.m4a", ahead);
    EXPECT_EQ(heardAhead(piece, aheadSeconds), heardAhead(inOne, aheadSeconds));
    EXPECT_DOUBLE_EQ(MediaReader(piece).soundTracks().at(0).duration, MediaReader(inOne).soundTracks().at(0).duration);
}

TEST(AacAhead, PiecesJoinWithoutASeam)
{
    const auto folder = TestSupport::makeTempFolder("aac-ahead-pieces");
    const auto inOne = writtenInOne(folder / "one.m4a");
    // Pieces of 170 frames (3.6 s), each encoder settling over 160 (enough for this sound): three joins, on
    // three threads.
    AacAhead ahead(tracksOf(burstsFile(), aheadSeconds), aheadSeconds, MediaWriter::Sound{}, {170, 160, 8, 3});
    const auto pieces = writtenAhead(folder / "ahead.m4a", ahead);
    EXPECT_EQ(ahead.roughJoins(), 0);

    const auto probed = MediaKitTests::probe(pieces);
    const auto* stream = MediaKitTests::streamOf(probed, "audio");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ((*stream)["codec_name"], "aac");
    EXPECT_EQ((*stream)["sample_rate"], "48000");
    EXPECT_EQ((*stream)["channels"], 2);
    EXPECT_DOUBLE_EQ(MediaReader(pieces).soundTracks().at(0).duration,
                     MediaReader(inOne).soundTracks().at(0).duration);

    // Against the source, block by block, beside the encoding in one: a join whose windows disagreed, a piece
    // laid a sample off or an encoder not yet settled (its rate control starts coarse) would stand out by far.
    const auto source = heardAhead(burstsFile(), aheadSeconds);
    const auto one = blockErrors(heardAhead(inOne, aheadSeconds), source);
    const auto parts = blockErrors(heardAhead(pieces, aheadSeconds), source);
    ASSERT_EQ(one.size(), parts.size());
    // At the joins (packets 170, 340 and 510) the two encoders agree; elsewhere the pieces' encoders make
    // choices of their own, as good on the whole.
    for (const std::size_t join : {169u, 339u, 509u})
        for (std::size_t i = join - 3; i <= join + 3; ++i) EXPECT_LT(parts[i], 1.5 * one[i] + 0.001) << "block " << i;
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_LT(parts[i], 4 * one[i] + 0.002) << "block " << i;
    const auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
    EXPECT_LT(mean(parts), 1.1 * mean(one));
}

TEST(AacAhead, AnUnreadableTrackIsThrownToThePourer)
{
    const auto folder = TestSupport::makeTempFolder("aac-ahead-unreadable");
    AacAhead ahead(tracksOf(folder / "missing.wav", 2), 2, MediaWriter::Sound{}, {40, 16, 8, 2});
    MediaWriter writer = soundWriter(folder / "out.m4a");
    writer.startSession(0.0);
    EXPECT_THROW(ahead.pour(writer, 0, 2), ReaderError);
    writer.cancel();
}


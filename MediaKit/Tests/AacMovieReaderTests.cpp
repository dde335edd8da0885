#include "Probe.h"

#include <MediaKit/AacMovieReader.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MovieSampleTables.h>
#include <MediaKit/SoundReader.h>
#include <MediaKit/Waveform.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace MediaKit;
using MediaKitTests::ffmpeg;
namespace fs = std::filesystem;

namespace {

constexpr int rate = 8000;

struct Samples {
    double time = 0;  // of the first
    std::vector<float> values;
};

template <class Reader>
Samples collect(Reader& reader)
{
    Samples all;
    bool first = true;
    while (auto chunk = reader.next()) {
        if (first) all.time = chunk->time;
        first = false;
        EXPECT_NEAR(chunk->time, all.time + double(all.values.size()) / rate, 1e-9) << "pieces follow each other";
        const auto* values = reinterpret_cast<const float*>(chunk->bytes.data());
        all.values.insert(all.values.end(), values, values + chunk->frames);
    }
    return all;
}

// The peaks as the demuxer's reader finds them, laid over the slots by the plain rule: a sample at p (counted
// at 8 kHz from 0) lies in slot floor(p × count / (8000 × duration)). Empty when the reader cannot open the
// file; what it read before failing part-way counts.
std::vector<float> demuxerPeaks(const fs::path& file, int track, double duration, int count)
{
    std::vector<float> peaks(std::size_t(count), 0.0f);
    try {
        SoundReader reader(file, {track, rate, 1, SoundReader::SampleFormat::f32});
        try {
            while (auto chunk = reader.next()) {
                const auto first = std::llround(chunk->time * rate);
                const auto* values = reinterpret_cast<const float*>(chunk->bytes.data());
                for (int k = 0; k < chunk->frames; ++k) {
                    const auto slot = int64_t(std::floor(double(first + k) * count / (rate * duration)));
                    if (slot < 0 || slot >= count) continue;
                    float& peak = peaks[std::size_t(slot)];
                    peak = std::max(peak, std::min(1.0f, std::fabs(values[k])));
                }
            }
        } catch (const ReaderError&) {
        }
    } catch (const ReaderError&) {
        return {};
    }
    return peaks;
}

void expectNear(const std::vector<float>& found, const std::vector<float>& expected, const std::string& name)
{
    ASSERT_EQ(found.size(), expected.size()) << name;
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], 1e-4) << name << ", slot " << i;
}

class AacMovieReading : public testing::Test {
protected:
    static inline fs::path folder;

    static void SetUpTestSuite() { folder = TestSupport::makeTempFolder("aac-movie"); }

    // The fixture of that name, made by the ffmpeg command on first use. ffmpeg's AAC starts with 1024
    // samples of priming that the edit list leaves out.
    static fs::path file(const std::string& name)
    {
        const fs::path path = folder / name;
        if (fs::exists(path)) return path;
        const QString out = QString::fromStdString(path.string());
        // Two sides of different shapes, the left swelling three times a second, so a sample out of place shows.
        const QString stereo = "aevalsrc=exprs=0.9*sin(2*PI*3*t)*sin(2*PI*440*t)|0.3*sin(2*PI*650*t):s=48000:d=3";
        const std::map<std::string, QStringList> made = {
            {"tone.m4a", {"-f", "lavfi", "-i", stereo, "-c:a", "aac", out}},
            {"tone.mov", {"-f", "lavfi", "-i", stereo, "-c:a", "aac", out}},
            // Mono at 44.1 kHz, silent for its first half second.
            {"mono.m4a", {"-f", "lavfi", "-i", "aevalsrc=exprs=gt(t\\,0.5)*0.6*sin(2*PI*500*t):s=44100:d=2", "-c:a", "aac", out}},
            // A picture track first, then sound tracks at 0.8 and 0.2 of full scale, in chunks taking turns.
            {"two.mp4",
             {"-f", "lavfi", "-i", "testsrc=s=64x64:r=10:d=2", "-f", "lavfi", "-i", "aevalsrc=exprs=0.8*sin(2*PI*440*t):s=48000:d=2",
              "-f", "lavfi", "-i", "aevalsrc=exprs=0.2*sin(2*PI*300*t):s=44100:d=2", "-map", "0", "-map", "1", "-map", "2",
              "-c:v", "libx264", "-c:a", "aac", out}},
            {"fragmented.mp4",
             {"-f", "lavfi", "-i", stereo, "-c:a", "aac", "-movflags", "frag_keyframe+empty_moov", out}},
            {"noedits.m4a", {"-f", "lavfi", "-i", stereo, "-c:a", "aac", "-use_editlist", "0", out}},
            {"alac.m4a", {"-f", "lavfi", "-i", stereo, "-c:a", "alac", out}},
            {"pcm.mov", {"-f", "lavfi", "-i", stereo, "-c:a", "pcm_s16le", out}},
        };
        const auto how = made.find(name);
        if (how != made.end()) {
            EXPECT_TRUE(ffmpeg(how->second)) << name;
        } else {
            ADD_FAILURE() << "no fixture " << name;
        }
        return path;
    }

    // A copy of tone.m4a with the 32-bit value at `offset` in the body of the box at `path` replaced.
    static fs::path patched(const std::string& name, const std::vector<std::string>& boxPath, std::size_t offset,
                            uint32_t value)
    {
        std::vector<unsigned char> bytes;
        {
            std::ifstream in(file("tone.m4a"), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        const auto body = bodyOf(bytes, boxPath);
        EXPECT_TRUE(body.has_value()) << name;
        if (body) {
            for (int i = 0; i < 4; ++i) bytes[*body + offset + std::size_t(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
        }
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    static uint32_t be32(const std::vector<unsigned char>& d, std::size_t at)
    {
        return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
    }

    // Where the body of the first box along `path` starts (ffmpeg writes 32-bit sizes).
    static std::optional<std::size_t> bodyOf(const std::vector<unsigned char>& d, const std::vector<std::string>& path)
    {
        std::size_t from = 0, to = d.size();
        for (const auto& type : path) {
            bool found = false;
            while (from + 8 <= to) {
                const std::size_t size = be32(d, from);
                if (size < 8 || size > to - from) return std::nullopt;
                if (std::memcmp(&d[from + 4], type.data(), 4) == 0) {
                    to = from + size;
                    from += 8;
                    found = true;
                    break;
                }
                from += size;
            }
            if (!found) return std::nullopt;
        }
        return from;
    }

    static inline const std::vector<std::string> stbl = {"moov", "trak", "mdia", "minf", "stbl"};
    static std::vector<std::string> inTables(const std::string& box)
    {
        auto path = stbl;
        path.push_back(box);
        return path;
    }
};

} // namespace

TEST_F(AacMovieReading, GivesTheSamplesTheDemuxerGivesFromTheEndOfThePriming)
{
    const struct {
        const char* name;
        fs::path file;
        int track;
        int64_t priming;
    } cases[] = {
        {"tone.m4a", file("tone.m4a"), 0, 1024},
        {"tone.mov", file("tone.mov"), 0, 1024},
        {"mono.m4a", file("mono.m4a"), 0, 1024},
        {"two.mp4", file("two.mp4"), 0, 1024},
        {"two.mp4", file("two.mp4"), 1, 1024},
        {"no edit list", file("noedits.m4a"), 0, 0},
        // An edit starting inside a packet, as other encoders' priming does.
        {"edit inside a packet", patched("inside.m4a", {"moov", "trak", "edts", "elst"}, 12, 1500), 0, 1500},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.name) + " track " + std::to_string(c.track);
        const auto tables = MovieSampleTables::open(c.file, c.track);
        ASSERT_TRUE(tables) << name;
        EXPECT_EQ(tables->priming(), c.priming) << name;

        const auto own = AacMovieReader::open(c.file, c.track, rate);
        ASSERT_TRUE(own) << name;
        const Samples ours = collect(*own);
        SoundReader demuxer(c.file, {c.track, rate, 1, SoundReader::SampleFormat::f32});
        const Samples theirs = collect(demuxer);
        EXPECT_EQ(ours.time, 0) << name;
        EXPECT_EQ(theirs.time, 0) << name;
        ASSERT_EQ(ours.values.size(), theirs.values.size()) << name;
        float largest = 0;
        for (std::size_t i = 0; i < ours.values.size(); ++i) {
            largest = std::max(largest, std::fabs(ours.values[i]));
            ASSERT_NEAR(ours.values[i], theirs.values[i], 1e-5) << name << ", sample " << i;
        }
        EXPECT_GT(largest, 0.1f) << name;

        // And so the same peaks, fine and coarse, and past the track's end.
        for (const auto& [duration, count] : {std::pair{3.0, 300}, std::pair{4.0, 7}, std::pair{1.0, 1600}})
            expectNear(Waveform::peaks(c.file, c.track, duration, count), demuxerPeaks(c.file, c.track, duration, count),
                       name + ", " + std::to_string(count) + " slots");
    }
}

TEST_F(AacMovieReading, PeaksOfEachSoundTrackAreItsOwn)
{
    // Four slots of half a second over two-second tracks at 0.8 and 0.2 of full scale (the encoder's ringing
    // moves the levels it gives back a little).
    const auto first = Waveform::peaks(file("two.mp4"), 0, 2, 4);
    const auto second = Waveform::peaks(file("two.mp4"), 1, 2, 4);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(first[std::size_t(i)], 0.6) << "slot " << i;
        EXPECT_GT(second[std::size_t(i)], 0.1) << "slot " << i;
        EXPECT_LT(second[std::size_t(i)], 0.4) << "slot " << i;
    }
    // The mono track is silent for its first half second: its sound starts in the second of four slots.
    const auto mono = Waveform::peaks(file("mono.m4a"), 0, 2, 4);
    ASSERT_EQ(mono.size(), 4u);
    EXPECT_LT(mono[0], 0.01);
    EXPECT_GT(mono[1], 0.4);
    // There is no third sound track.
    EXPECT_FALSE(AacMovieReader::open(file("two.mp4"), 2, rate));
    EXPECT_TRUE(Waveform::peaks(file("two.mp4"), 2, 2, 4).empty());
}

TEST_F(AacMovieReading, FilesOfOtherKindsAreLeftToTheDemuxer)
{
    const std::vector<std::string> edits = {"moov", "trak", "edts", "elst"};
    const struct {
        const char* name;
        fs::path file;
    } cases[] = {
        {"fragmented", file("fragmented.mp4")},
        {"ALAC", file("alac.m4a")},
        {"PCM in a QuickTime movie", file("pcm.mov")},
        {"not a movie", folder / "not-a-movie.m4a"},
        // Entry count 2: the second entry is whatever follows, no longer the usual priming alone.
        {"two edits", patched("two-edits.m4a", edits, 4, 2)},
        // The one edit's media time made -1: an empty edit.
        {"an empty edit", patched("empty-edit.m4a", edits, 12, 0xffffffff)},
        // The edit ends before the last packet starts: the demuxer drops packets at the end.
        {"an edit ending early", patched("short-edit.m4a", edits, 8, 1000)},
    };
    std::ofstream(folder / "not-a-movie.m4a") << "plain text, no boxes";
    for (const auto& c : cases) {
        EXPECT_FALSE(AacMovieReader::open(c.file, 0, rate)) << c.name;
        expectNear(Waveform::peaks(c.file, 0, 3, 30), demuxerPeaks(c.file, 0, 3, 30), c.name);
    }
    // Still read, by the demuxer: these are not empty.
    for (const char* name : {"fragmented.mp4", "alac.m4a", "pcm.mov"}) {
        const auto peaks = Waveform::peaks(file(name), 0, 3, 30);
        ASSERT_EQ(peaks.size(), 30u) << name;
        EXPECT_GT(*std::max_element(peaks.begin(), peaks.end()), 0.5f) << name;
    }
}

TEST_F(AacMovieReading, DamagedTablesGiveTheDemuxersAnswerAndNeverAReadOutsideTheFile)
{
    const auto size = uint32_t(fs::file_size(file("tone.m4a")));
    const struct {
        const char* name;
        std::string box;
        std::size_t offset;  // in the box's body
        uint32_t value;
    } cases[] = {
        // More sizes counted than the box holds: the table was cut short.
        {"sizes past their box", "stsz", 8, 1000},
        {"a huge size count", "stsz", 8, 0xfffffff0},
        {"a packet larger than the file", "stsz", 12, 0x7fffffff},
        {"a chunk past the end of the file", "stco", 8, 0xfffffff0},
        // The packets run over the end part-way through the track.
        {"a chunk running over the end", "stco", 8, size - 2000},
        {"more chunks counted than listed", "stco", 4, 50},
        // The only chunk said to hold five samples: the rest have no chunk.
        {"too few samples in the chunks", "stsc", 12, 5},
        {"the first chunk rule not for chunk 1", "stsc", 8, 2},
        {"a second sample description used", "stsc", 16, 2},
        {"times for fewer samples than sizes", "stts", 8, 3},
        {"times counted past their box", "stts", 4, 1000},
        {"no sample descriptions", "stsd", 4, 0},
    };
    for (const auto& c : cases) {
        const fs::path damaged = patched(std::string("damaged-") + c.box + "-" + std::to_string(c.offset) + "-" +
                                             std::to_string(c.value) + ".m4a",
                                         inTables(c.box), c.offset, c.value);
        // Either refused at once or stopped with an error on the way: never a crash, never a read past the end.
        if (const auto own = AacMovieReader::open(damaged, 0, rate)) {
            try {
                while (own->next()) {
                }
                ADD_FAILURE() << c.name << ": read to the end";
            } catch (const ReaderError&) {
            }
        }
        expectNear(Waveform::peaks(damaged, 0, 3, 30), demuxerPeaks(damaged, 0, 3, 30), c.name);
    }
}

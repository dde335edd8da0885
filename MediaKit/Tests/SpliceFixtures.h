#pragma once

// Small take folders for putting one take into another: screen and camera videos written by MediaWriter,
// each picture a flat colour that tells which take it is (red or blue) and its time (green), and one tone
// per recorded sound.

#include "Probe.h"

#include <MediaKit/MediaWriter.h>
#include <MediaKit/SoundReader.h>
#include <MediaKit/UsualLook.h>
#include <MediaKit/VideoReader.h>

#include <RodeDid/Take.h>

#include <FoundationKit/Uuid.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace MediaKitTests::Splicing {

namespace fs = std::filesystem;

struct Movie {
    int width = 160;
    int height = 90;
    double seconds = 1;    // pictures for this long
    int fps = 30;
    bool red = true;       // else blue
    MediaKit::MediaWriter::Codec codec = MediaKit::MediaWriter::Codec::h264;
    std::vector<double> tones;  // one sound track each, in hertz
    // Written as a recording is: in fragments, its pictures stamped by the host's clock from a session that
    // starts at that clock's reading.
    bool live = false;
    // Written in fragments in the recorder's own stored form (MediaWriter::recordedVideo), as a take is.
    bool recorded = false;
};

inline Movie movieOf(double seconds, bool red, std::vector<double> tones = {}, int width = 160, int height = 90)
{
    Movie movie;
    movie.width = width;
    movie.height = height;
    movie.seconds = seconds;
    movie.red = red;
    movie.tones = std::move(tones);
    return movie;
}

// Green of the picture at `t` seconds of a movie lasting `seconds`.
inline int greenAt(double t, double seconds) { return 30 + int(std::lround(190 * t / seconds)); }

inline void writeMovie(const fs::path& path, const Movie& movie)
{
    MediaKit::MediaWriter::Settings settings;
    MediaKit::MediaWriter::Video video;
    video.codec = movie.codec;
    video.width = movie.width;
    video.height = movie.height;
    video.bitRate = 2'000'000;
    video.expectedFrameRate = movie.fps;
    video.maxKeyFrameInterval = 0.5;
    video.allowFrameReordering = false;
    video.timeBase = {1, movie.fps};
    video.constantFrameRate = true;
    // A recording's clock: hours into the machine's day, so its times are far from 0.
    constexpr int64_t zero = 3 * 3600;
    if (movie.recorded) {
        video = MediaKit::MediaWriter::recordedVideo(movie.width, movie.height, movie.fps, 8'000'000);
        video.codec = movie.codec;
    }
    if (movie.live || movie.recorded) {
        video.timeBase = {1, 600};
        video.constantFrameRate = false;
        settings.fragmentInterval = 0.5;
        settings.clock = [] { return double(zero); };
    }
    settings.video = video;
    settings.sounds.resize(movie.tones.size());
    MediaKit::MediaWriter writer(path, settings);
    const auto timeOf = [&](int64_t n) {
        return movie.live || movie.recorded ? MediaKit::MediaTime{zero * 600 + n * 600 / movie.fps, 600} : MediaKit::MediaTime{n, movie.fps};
    };
    writer.startSession(timeOf(0));
    const int frames = int(std::lround(movie.seconds * movie.fps));
    for (int n = 0; n < frames; ++n) {
        MediaKit::Frame frame(movie.width, movie.height);
        const auto green = uint8_t(greenAt(double(n) / movie.fps, movie.seconds));
        frame.fill(movie.red ? 40 : 220, green, movie.red ? 220 : 40);
        writer.appendVideo(frame, timeOf(n));
    }
    for (std::size_t k = 0; k < movie.tones.size(); ++k) {
        const int samples = int(std::lround(movie.seconds * 48000));
        std::vector<float> sound(std::size_t(samples) * 2);
        for (int i = 0; i < samples; ++i)
            sound[std::size_t(i) * 2] = sound[std::size_t(i) * 2 + 1] =
                0.4f * float(std::sin(2 * M_PI * movie.tones[k] * i / 48000));
        writer.appendSound(int(k), sound.data(), samples, MediaKit::MediaWriter::SampleFormat::f32, timeOf(0).seconds());
    }
    writer.endSession(timeOf(frames));
    writer.finish();
}

// A take in its own folder under `parent`, its screen video `movie` lasting `seconds` (its pictures may
// stop earlier), recording the kinds of sound asked for, one track each in the movie's tones.
inline RodeDid::Take makeTake(const fs::path& parent, const std::string& name, const Movie& movie,
                              std::optional<double> seconds = std::nullopt, bool system = false,
                              bool microphone = false)
{
    RodeDid::Take take;
    take.name = name;
    take.folder = parent / name;
    fs::create_directories(take.folder);
    take.duration = seconds.value_or(movie.seconds);
    take.source.width = movie.width;
    take.source.height = movie.height;
    take.source.pixelWidth = movie.width;
    take.source.pixelHeight = movie.height;
    take.fps = movie.fps;
    if (system || microphone) take.sound = RodeDid::Sound{system, microphone};
    writeMovie(take.videoURL(), movie);
    return take;
}

// The files under a folder with their bytes, to see what a splice left and that it changed nothing.
inline std::map<fs::path, std::string> contents(const fs::path& folder)
{
    std::map<fs::path, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            found[entry.path()] = "<folder>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        found[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return found;
}

inline std::set<std::string> newNames(const std::map<fs::path, std::string>& before, const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!before.contains(entry.path())) names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// What a decoded picture shows: which take (red) and the green of its time.
struct Seen {
    bool red = false;
    int green = 0;
};

inline std::optional<Seen> pictureAt(const fs::path& file, double t, int track = 0)
{
    MediaKit::VideoReader::Options options;
    options.track = track;
    MediaKit::VideoReader reader(file, options);
    const auto sample = reader.frame(t);
    if (!sample) return std::nullopt;
    const auto middle = MediaKit::UsualLook::middle(sample->frame);
    return Seen{middle[0] > middle[2], int(middle[1])};
}

// The loudness (root mean square) of a sound track of `file` from `from` to `to` seconds.
inline double loudness(const fs::path& file, int track, double from, double to)
{
    MediaKit::SoundReader::Options options;
    options.track = track;
    options.format = MediaKit::SoundReader::SampleFormat::f32;
    MediaKit::SoundReader reader(file, options);
    reader.setRange(from, to);
    const auto chunk = reader.readAll();
    const auto* samples = reinterpret_cast<const float*>(chunk.bytes.data());
    const std::size_t count = chunk.bytes.size() / sizeof(float);
    if (count == 0) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count));
}

// What a splice tells of its progress: in order from 0.05 to 1 through each step's end (0.7 before the screen is
// written, 0.9 after it, 0.95 after the cameras), and along the screen's writing in between. The values told
// before 0.7 are returned (those of fitting the guest).
inline std::vector<double> spliceStepsTold(const std::vector<double>& told)
{
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << ::testing::PrintToString(told);
    if (told.empty()) return {};
    EXPECT_EQ(told.front(), 0.05);
    EXPECT_EQ(told.back(), 1);
    for (double step : {0.7, 0.9, 0.95}) EXPECT_NE(std::find(told.begin(), told.end(), step), told.end()) << step;
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](double p) { return p > 0.7 && p < 0.9; }))
        << "nothing told while the screen was written";
    return {told.begin() + 1, std::find(told.begin(), told.end(), 0.7)};
}

} // namespace MediaKitTests::Splicing

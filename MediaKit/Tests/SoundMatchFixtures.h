#pragma once

// Sounds for the sound match's tests, made in code: a speech-like signal, the same moment as a second device
// hears it (late, on a clock of its own), and files of them written by the ffmpeg command.

#include "Probe.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <vector>

namespace SoundMatchFixtures {

// Syllables of 80 to 300 ms (noise through a random resonance, or a buzz at a random pitch) with pauses of
// 40 to 400 ms between them, at `rate` Hz, level about 0.1 to 0.3. The same seed makes the same sound.
inline std::vector<float> speechLike(double seconds, int rate, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> noise(0, 1);
    std::vector<float> out(std::size_t(seconds * rate), 0.0f);
    std::size_t at = std::size_t(unit(random) * 0.2 * rate);
    while (at < out.size()) {
        const auto length = std::size_t((0.08 + 0.22 * unit(random)) * rate);
        const bool voiced = unit(random) < 0.6;
        const double pitch = 90 + 160 * unit(random), centre = 300 + 2200 * unit(random);
        const double level = 0.1 + 0.2 * unit(random);
        // A two-pole resonance at `centre`.
        const double r = 0.97, theta = 2 * std::numbers::pi * centre / rate;
        const double a1 = 2 * r * std::cos(theta), a2 = -r * r;
        double y1 = 0, y2 = 0, phase = 0;
        for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
            double drive = 0;
            if (voiced) {
                phase += pitch / rate;
                if (phase >= 1) {
                    phase -= 1;
                    drive = 8;
                }
            } else {
                drive = noise(random);
            }
            const double y = drive + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            const double envelope = std::sin(std::numbers::pi * double(i) / double(length));
            out[at + i] = float(level * envelope * y * 0.05);
        }
        at += length + std::size_t((0.04 + 0.36 * unit(random)) * rate);
    }
    return out;
}

// What a device hears of `source` (sampled at `sourceRate`): `seconds` of sound at `rate`, in which the
// source's moment t falls at the device's moment `offset` + t × `ratio`; silence outside the source. Linear
// interpolation, which shifts nothing in time.
inline std::vector<float> heard(const std::vector<float>& source, int sourceRate, int rate, double offset,
                                double ratio, double seconds)
{
    std::vector<float> out(std::size_t(seconds * rate), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double p = (double(i) / rate - offset) / ratio * sourceRate;
        if (p < 0) continue;
        const auto j = std::size_t(p);
        if (j + 1 >= source.size()) continue;
        out[i] = float(source[j] + (source[j + 1] - source[j]) * (p - double(j)));
    }
    return out;
}

// Writes sound tracks (each interleaved float samples of `channels` channels at `rate`) into `file` through
// the ffmpeg command with the codec given (for example "aac" or "pcm_f32le"); `extra` goes before the
// output. True when it worked.
struct Track {
    std::vector<float> samples;
    int rate = 48000;
    int channels = 1;
};
inline bool writeSound(const std::filesystem::path& file, const std::vector<Track>& tracks, const QString& codec,
                       QStringList extra = {})
{
    QStringList arguments;
    std::vector<std::filesystem::path> raws;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const auto raw = std::filesystem::path(file).concat(".track" + std::to_string(t) + ".f32");
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(tracks[t].samples.data()),
                   std::streamsize(tracks[t].samples.size() * sizeof(float)));
        arguments << "-f" << "f32le" << "-ar" << QString::number(tracks[t].rate) << "-ac"
                  << QString::number(tracks[t].channels) << "-i" << QString::fromStdString(raw.string());
        raws.push_back(raw);
    }
    for (std::size_t t = 0; t < tracks.size(); ++t) arguments << "-map" << QString::number(t);
    arguments << "-c:a" << codec << extra << QString::fromStdString(file.string());
    const bool made = MediaKitTests::ffmpeg(arguments);
    for (const auto& raw : raws) std::filesystem::remove(raw);
    return made;
}

} // namespace SoundMatchFixtures

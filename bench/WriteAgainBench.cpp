// Writing a video again and refitting it, against encoding the same decoded pictures bare with the same settings
// (pictures a second, goal at least 0.8 each); reading a 6000 × 4000 JPEG for a still against decoding it at full
// size (goal at most 0.5). The movie (1080p60 H.264 unless another height is given) and the photo are made here.
// Each goal's two sides run in turn, round after round, and the median round counts: on a shared machine one
// run of each, minutes apart, says more about the load than about the code.
// Usage: WriteAgainBench [seconds of movie, default 20] [rounds, default 3] [picture height, default 1080]
// (the smallest run, to see it work: 0.1 1 180)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"
#include "BenchScratch.h"

#include <MediaKit/Importer.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/VideoReader.h>

#include <AsyncKit/Cores.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Encodes `count` pictures at 60 a second, cycling through the decoded ones, as the importer's writer is set up.
double bareEncoding(const std::vector<MediaKit::Frame>& pictures, int count, const fs::path& to, int64_t bitRate)
{
    MediaKit::MediaWriter::Video video;
    video.codec = MediaKit::MediaWriter::Codec::hevc;
    video.width = pictures.front().width();
    video.height = pictures.front().height();
    video.bitRate = bitRate;
    video.expectedFrameRate = 60;
    video.maxKeyFrameInterval = 2;
    video.allowFrameReordering = false;
    video.timeBase = {1, 60};
    video.constantFrameRate = true;
    MediaKit::MediaWriter::Settings settings;
    settings.video = video;
    settings.threads = std::max(1, AsyncKit::usableCores());
    return secondsOf([&] {
        MediaKit::MediaWriter writer(to, settings);
        writer.startSession(MediaKit::MediaTime{0, 60});
        for (int i = 0; i < count; ++i)
            writer.appendVideo(pictures[std::size_t(i) % pictures.size()], MediaKit::MediaTime{i, 60});
        writer.endSession(MediaKit::MediaTime{count, 60});
        writer.finish();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const double seconds = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 20;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const int height = PlayerBench::pictureHeight(argc, argv, 3), width = PlayerBench::pictureWidth(height);
    std::string patternText = BenchScratch::pattern("write-again-bench");
    char* pattern = patternText.data();
    if (!mkdtemp(pattern)) return BenchExit::broken;
    const fs::path folder = pattern;
    const fs::path made = folder / "made.mp4";
    const std::string command = "ffmpeg -v error -y -nostdin -f lavfi -i testsrc2=size=" +
                                PlayerBench::pictureSize(height).toStdString() + ":rate=60 -t " +
                                QString::number(seconds).toStdString() + " -c:v libx264 -preset veryfast -pix_fmt yuv420p '" +
                                made.string() + "'";
    if (std::system(command.c_str()) != 0) return BenchExit::broken;
    const int frames = int(std::lround(seconds * 60));

    // A second of decoded pictures, cycled through by the bare encoder.
    std::vector<MediaKit::Frame> pictures;
    {
        MediaKit::VideoReader reader(made);
        while (pictures.size() < 60)
            if (auto sample = reader.next()) pictures.push_back(sample->frame);
            else break;
    }
    if (pictures.empty()) return BenchExit::broken;
    std::vector<double> bares, agains, bareRefits, refits;
    for (int round = 0; round < rounds; ++round) {
        bares.push_back(bareEncoding(pictures, frames, folder / "bare.mov", MediaKit::Importer::bitRate(60, width, height)));
        agains.push_back(secondsOf([&] { MediaKit::Importer::video(made, folder / "again.mov", {}); }));
        bareRefits.push_back(
            bareEncoding(pictures, frames, folder / "bare-refit.mov", MediaKit::Splicer::refitBitRate(width, height)));
        refits.push_back(secondsOf(
            [&] { MediaKit::Splicer::refit(made, 0, {double(width), double(height)}, {0, 0, 1, 1}, folder / "refit.mov", {}); }));
    }
    const double bare = medianOf(bares), again = medianOf(agains), bareRefit = medianOf(bareRefits),
                 refit = medianOf(refits);
    std::printf("bare encoding: %.1f pictures/s (median of %d rounds)\n", frames / bare, rounds);
    std::printf("writing again: %.1f pictures/s, ratio %.2f (goal at least 0.8)\n", frames / again, bare / again);
    std::printf("refit: %.1f pictures/s, ratio %.2f (goal at least 0.8)\n", frames / refit, bareRefit / refit);

    const fs::path photo = folder / "photo.jpg";
    {
        QImage image(6000, 4000, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QPainter painter(&image);
        for (int i = 0; i < 200; ++i) painter.fillRect((i * 97) % 5800, (i * 61) % 3800, 200, 200, QColor::fromHsv(i % 360, 200, 220));
        painter.end();
        if (!QImageWriter(QString::fromStdString(photo.string())).write(image)) return BenchExit::broken;
    }
    QImage full;
    std::optional<QImage> still;
    std::vector<double> wholes, reads;
    // At least five rounds of the photo, a quick read, unless one round was asked for (to see the bench work).
    for (int round = 0; round < (rounds == 1 ? 1 : std::max(rounds, 5)); ++round) {
        wholes.push_back(secondsOf([&] { full = QImageReader(QString::fromStdString(photo.string())).read(); }));
        reads.push_back(secondsOf([&] { still = MediaKit::Importer::readPicture(photo); }));
    }
    const double whole = medianOf(wholes), read = medianOf(reads);
    if (full.isNull() || !still) return BenchExit::broken;
    std::printf("full JPEG decode: %.3f s; read for a still (%dx%d): %.3f s, ratio %.2f (goal at most 0.5)\n", whole,
                still->width(), still->height(), read, read / whole);
    BenchGoals goals("WriteAgainBench");
    goals.atLeast("writing again / bare encoding, pictures/s", bare / again, 0.8);
    goals.atLeast("refit / bare encoding, pictures/s", bareRefit / refit, 0.8);
    goals.atMost("read for a still / full JPEG decode", read / whole, 0.5);
    fs::remove_all(folder);
    return goals.end();
}

// The files of a put-in. Prints
//   (a) putting one 2-minute 1080p60 take with a camera and two sounds into another like it at its middle
//       / copying their screen and camera videos with `cp` plus the `ffmpeg` command encoding their sounds to
//       AAC (goal <= 1.5);
//   (b) fitting a 1280 x 720 guest into a 1920 x 1080 host: pictures a second of the refit / of encoding the
//       same pictures bare with the same HEVC settings (goal >= 0.8).
// The media are made in a folder of the run's own under TMPDIR (a few minutes at full length) and removed after.
// Usage: SpliceFilesBench [rounds, default 3] [seconds of each take, default 120] [seconds of the guest to fit,
// default 5] [the host's picture height, default 1080; the camera and the guest are 2/3 of it]: the median round
// of each counts. The smallest run, to see it work: 1 2 0.1 180

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"
#include "BenchScratch.h"

#include <MediaKit/Frame.h>
#include <MediaKit/ImageKernels.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/VideoReader.h>

#include <AsyncKit/Cores.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using RodeDid::Take;

namespace {

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

QString arg(const fs::path& path) { return QString::fromStdString(path.string()); }

// A file made once by the ffmpeg command.
bool made(const fs::path& file, const QStringList& arguments)
{
    if (fs::exists(file)) return true;
    std::printf("making %s ...\n", file.c_str());
    std::fflush(stdout);
    const fs::path partial = file.string() + ".part.mov";
    if (!run("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments + QStringList{arg(partial)})) return false;
    fs::rename(partial, file);
    return true;
}

Take benchTake(const fs::path& root, const std::string& name, const fs::path& screen, const fs::path& camera,
               int length, int height)
{
    Take take;
    take.name = name;
    take.folder = root / name;
    fs::remove_all(take.folder);
    fs::create_directories(take.folder);
    fs::copy_file(screen, take.folder / "screen.mov");
    fs::copy_file(camera, take.folder / "camera.mov");
    take.duration = length;
    take.source.width = take.source.pixelWidth = PlayerBench::pictureWidth(height);
    take.source.height = take.source.pixelHeight = height;
    take.sound = RodeDid::Sound{true, true};
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
    return take;
}

void removeMade(const Take& host, const std::string& media)
{
    const std::string tag = media.substr(7, 8);
    for (const auto& entry : fs::directory_iterator(host.folder))
        if (entry.path().filename().string().find(tag) != std::string::npos) fs::remove(entry.path());
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int length = argc > 2 ? std::max(2, std::atoi(argv[2])) : 120;
    const QString lengthText = QString::number(length);
    const QString guestLength = QString::number(argc > 3 ? std::max(0.1, std::atof(argv[3])) : 5.0);
    const int height = PlayerBench::pictureHeight(argc, argv, 4), width = PlayerBench::pictureWidth(height);
    const int smallHeight = height * 2 / 3 / 2 * 2;
    const QString size = PlayerBench::pictureSize(height), smallSize = PlayerBench::pictureSize(smallHeight);
    std::string pattern = BenchScratch::pattern("vantrel-splice-bench");
    if (!mkdtemp(pattern.data())) {
        std::perror("no scratch folder");
        return BenchExit::broken;
    }
    const fs::path root = pattern;
    struct Removed {
        fs::path folder;
        ~Removed()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } removed{root};
    const fs::path screen = root / "screen-1080p60.mov";
    const fs::path camera = root / "camera-720p30.mov";
    const fs::path small = root / "guest-720p60.mov";
    // One configuration for both takes: the same encoder and settings, so the splice copies their samples.
    if (!made(screen, {"-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=60", "-f", "lavfi", "-i", "sine=f=440:r=48000",
                       "-f", "lavfi", "-i", "sine=f=660:r=48000", "-t", lengthText, "-map", "0", "-map", "1", "-map", "2",
                       "-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-g", "120", "-b:v", "8M", "-pix_fmt",
                       "yuv420p", "-c:a", "aac", "-ac", "2", "-b:a", "192k"}) ||
        !made(camera, {"-f", "lavfi", "-i", "testsrc2=size=" + smallSize + ":rate=30", "-t", lengthText, "-c:v", "libx264",
                       "-preset", "ultrafast", "-bf", "0", "-g", "60", "-b:v", "3M", "-pix_fmt", "yuv420p"}) ||
        !made(small, {"-f", "lavfi", "-i", "testsrc2=size=" + smallSize + ":rate=60", "-t", guestLength, "-c:v", "libx264",
                      "-preset", "ultrafast", "-bf", "0", "-g", "60", "-pix_fmt", "yuv420p"}))
        return BenchExit::broken;

    const Take host = benchTake(root, "host", screen, camera, length, height);
    const Take guest = benchTake(root, "guest", screen, camera, length, height);
    const fs::path copies = root / "copies";
    std::vector<double> splicing, referencing;
    for (int round = 0; round < rounds; ++round) {
        std::string media;
        splicing.push_back(seconds([&] { media = *MediaKit::Splicer::splice(guest, host, length / 2.0, {}).media; }));
        removeMade(host, media);
        fs::remove_all(copies);
        fs::create_directories(copies);
        referencing.push_back(seconds([&] {
            run("cp", {arg(host.folder / "screen.mov"), arg(copies / "host-screen.mov")});
            run("cp", {arg(host.folder / "camera.mov"), arg(copies / "host-camera.mov")});
            run("cp", {arg(guest.folder / "screen.mov"), arg(copies / "guest-screen.mov")});
            run("cp", {arg(guest.folder / "camera.mov"), arg(copies / "guest-camera.mov")});
            for (const auto& take : {host, guest})
                run("ffmpeg", {"-v", "error", "-y", "-nostdin", "-i", arg(take.videoURL()), "-map", "0:a:0", "-map",
                               "0:a:1", "-c:a", "aac", "-b:a", "192k", "-ac", "2", "-ar", "48000",
                               arg(copies / (take.name + "-sound.m4a"))});
        }));
    }
    fs::remove_all(copies);
    const double spliced = median(splicing), referenced = median(referencing);
    std::printf("(a) put-in: splice %.2f s / cp + ffmpeg AAC %.2f s = %.2f (goal <= 1.5)\n", spliced, referenced,
                spliced / referenced);

    // (b) The refit against encoding its own pictures bare.
    const int threads = std::max(1, AsyncKit::usableCores());
    const fs::path fitted = root / "fitted.mov";
    int frames = 0;
    {
        MediaKit::VideoReader reader(small);
        while (reader.next()) ++frames;
    }
    std::vector<double> refitting, encoding;
    // The bare encoder gets 30 pictures as the refit draws them, over and over.
    std::vector<MediaKit::Frame> pictures;
    {
        MediaKit::VideoReader reader(small);
        while (auto sample = reader.next()) {
            if (pictures.size() >= 30) break;
            pictures.push_back(MediaKit::ImageKernels::scaled(sample->frame, width, height));
        }
    }
    for (int round = 0; round < rounds; ++round) {
        refitting.push_back(seconds([&] {
            MediaKit::Splicer::refit(small, 0, {double(width), double(height)}, {0, 0, 1, 1}, fitted, {}, [] { return false; });
        }));
        encoding.push_back(seconds([&] {
            MediaKit::MediaWriter::Video video;
            video.codec = MediaKit::MediaWriter::Codec::hevc;
            video.width = width;
            video.height = height;
            video.bitRate = MediaKit::Splicer::refitBitRate(width, height);
            video.maxKeyFrameInterval = 2;
            video.allowFrameReordering = false;
            video.expectedFrameRate = 60;
            video.timeBase = {1, 60};
            MediaKit::MediaWriter::Settings settings;
            settings.video = video;
            settings.threads = threads;
            MediaKit::MediaWriter writer(fitted, settings);
            writer.startSession(MediaKit::MediaTime{0, 60});
            for (int n = 0; n < frames; ++n)
                writer.appendVideo(pictures[std::size_t(n) % pictures.size()], MediaKit::MediaTime{n, 60});
            writer.finish();
        }));
    }
    fs::remove(fitted);
    const double refitRate = frames / median(refitting), bareRate = frames / median(encoding);
    std::printf("(b) refit %.1f pictures/s / bare HEVC %.1f pictures/s = %.2f (goal >= 0.8)\n", refitRate, bareRate,
                refitRate / bareRate);
    BenchGoals goals("SpliceFilesBench");
    goals.atMost("(a) put-in: splice / cp + ffmpeg AAC", spliced / referenced, 1.5);
    goals.atLeast("(b) refit pictures/s / bare HEVC pictures/s", refitRate / bareRate, 0.8);
    return goals.end();
}

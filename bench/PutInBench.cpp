// Putting one take into another, on the cores it is given. Prints
//   (a) putting a 60 s take of the recorder into another 60 s take / the ffmpeg command joining the same two
//       screen files with `-f concat -c copy` (goal <= 2);
//   (b) putting a 30 s 1080p30 H.264 High video from the ffmpeg command into a 60 s take / the ffmpeg command
//       encoding those 30 s bare with the recorder's settings (goal <= 1.3).
// The takes are 1080p30 in the recorder's stored form, each with the computer's and the microphone's sound, made
// in a folder of the run's own under TMPDIR and removed after. Ends 1 when a goal is missed. Then, for the
// record: (c) three put-ins in a chain (the video, then the other take twice), each replaced movie kept for
// undo as stretches of the next; what the host's folder then holds, and how long bringing each back takes.
// Usage: PutInBench [rounds, default 3] [seconds of each take, default 60] [seconds of the video, default 30]
// [picture height, default 1080]: the median round of each counts. The smallest run, to see it work: 1 4 2 360

#include "BenchExit.h"
#include "BenchScratch.h"
#include "PlayerBenchSupport.h"

#include <MediaKit/Frame.h>
#include <MediaKit/KeptVersions.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/Splicer.h>

#include <QProcess>
#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

QString arg(const fs::path& path) { return QString::fromStdString(path.string()); }

bool run(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// A take as the recorder writes one: its stored form, in fragments, both sounds; a bar sweeps across a
// picture whose colour drifts, so every picture differs.
Take recordedTake(const fs::path& root, const std::string& name, int width, int height, double lasting, bool warm)
{
    Take take;
    take.name = name;
    take.folder = root / name;
    fs::create_directories(take.folder);
    take.duration = lasting;
    take.source.width = take.source.pixelWidth = width;
    take.source.height = take.source.pixelHeight = height;
    take.fps = 30;
    take.sound = RodeDid::Sound{true, true};
    std::printf("making %s ...\n", take.videoURL().c_str());
    std::fflush(stdout);
    MediaKit::MediaWriter::Settings settings;
    settings.container = MediaKit::MediaWriter::Container::mov;
    settings.video = MediaKit::MediaWriter::recordedVideo(
        width, height, 30, std::clamp(int64_t(double(width) * height * 30 * 0.07), int64_t(8'000'000), int64_t(80'000'000)));
    settings.sounds = {{48000, 2, 192000}, {48000, 1, 128000}};
    settings.fragmentInterval = 0.5;
    constexpr double zero = 5000;
    settings.clock = [] { return zero; };
    MediaKit::MediaWriter writer(take.videoURL(), settings);
    writer.startSession(MediaKit::MediaTime{int64_t(zero * 600), 600});
    const int frames = int(std::lround(lasting * 30));
    MediaKit::Frame picture(width, height);
    for (int n = 0; n < frames; ++n) {
        picture.fill(uint8_t(warm ? 40 : 200), uint8_t(30 + n % 190), uint8_t(warm ? 200 : 40));
        const int bar = (n * 16) % std::max(1, width - 64);
        for (int y = 0; y < height; ++y) std::memset(picture.row(y) + bar * 4, 255, 64 * 4);
        writer.appendVideo(picture, MediaKit::MediaTime{int64_t(zero * 600) + n * 20, 600});
    }
    for (int track = 0; track < 2; ++track) {
        const int channels = track == 0 ? 2 : 1;
        const int samples = int(std::lround(lasting * 48000));
        std::vector<float> sound(std::size_t(samples) * std::size_t(channels));
        for (int i = 0; i < samples; ++i)
            for (int c = 0; c < channels; ++c)
                sound[std::size_t(i * channels + c)] = 0.3f * float(std::sin(2 * M_PI * (track ? 660 : 440) * i / 48000.0));
        writer.appendSound(track, sound.data(), samples, MediaKit::MediaWriter::SampleFormat::f32, zero);
    }
    writer.endSession(MediaKit::MediaTime{int64_t(zero * 600) + frames * 20, 600});
    writer.finish();
    return take;
}

void removeMade(const Take& host, const std::string& media)
{
    const std::string tag = media.substr(7, 8);
    for (const auto& entry : fs::directory_iterator(host.folder))
        if (entry.path().filename().string().find(tag) != std::string::npos) fs::remove(entry.path());
}

QByteArray digest(const fs::path& file)
{
    QFile in(arg(file));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!in.open(QIODevice::ReadOnly) || !hash.addData(&in)) return {};
    return hash.result();
}

// The checksums of the stored video samples, in stored order.
QStringList packets(const fs::path& file)
{
    QProcess process;
    process.start("ffmpeg", {"-v", "error", "-nostdin", "-ignore_editlist", "1", "-i", arg(file), "-map", "0:v", "-c",
                             "copy", "-f", "framemd5", "-"});
    process.waitForFinished(-1);
    QStringList sums;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (!line.startsWith('#') && !line.trimmed().isEmpty()) sums << line.section(',', -1).trimmed();
    return sums;
}

bool holds(const QStringList& whole, const QStringList& part)
{
    qsizetype at = 0;
    for (const QString& sum : part) {
        at = whole.indexOf(sum, at);
        if (at < 0) return false;
        ++at;
    }
    return !part.isEmpty();
}

void chain(Take host, const Take& video, const Take& guest, double lasting)
{
    std::printf("(c) three put-ins in a chain, each replaced movie kept for undo:\n");
    std::vector<std::pair<fs::path, QByteArray>> replaced;
    double whole = 0;
    for (const Take* in : {&video, &guest, &guest}) {
        const fs::path old = host.videoURL();
        const QStringList before = in == &video ? packets(old) : QStringList();
        replaced.emplace_back(old, digest(old));
        whole += double(fs::file_size(old));
        host = MediaKit::Splicer::splice(*in, host, lasting / 3, {});
        if (in == &video)
            std::printf("    the host's packets unchanged in the joined movie: %s\n",
                        holds(packets(host.videoURL()), before) ? "yes" : "NO");
        const bool kept = MediaKit::KeptVersions::keep(old, host.videoURL());
        std::printf("    %s %s\n", old.filename().c_str(), kept ? "kept as stretches of the next" : "kept whole");
    }
    double total = 0;
    for (const auto& entry : fs::directory_iterator(host.folder)) {
        if (!entry.is_regular_file()) continue;
        total += double(entry.file_size());
        std::printf("    %-32s %10.1f MB\n", entry.path().filename().c_str(), double(entry.file_size()) / 1e6);
    }
    std::printf("    the folder: %.1f MB; the replaced movies kept whole would add %.1f MB to the last\n", total / 1e6,
                whole / 1e6);
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
        bool back = false;
        const double took = seconds([&] { back = MediaKit::KeptVersions::bringBack(it->first); });
        std::printf("    undo: %s back in %.2f s, %s\n", it->first.filename().c_str(), took,
                    back && digest(it->first) == it->second ? "byte for byte" : "NOT AS IT WAS");
    }
}

bool report(const char* name, const char* what, double measured, double reference, const char* referenceName,
            double goal)
{
    const double ratio = measured / reference;
    const bool met = ratio <= goal;
    std::printf("(%s) %s %.2f s / %s %.2f s = %.2f (goal <= %.1f) %s\n", name, what, measured, referenceName, reference,
                ratio, goal, met ? "MET" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const double lasting = argc > 2 ? std::max(2.0, std::atof(argv[2])) : 60;
    const double videoLasting = argc > 3 ? std::max(1.0, std::atof(argv[3])) : 30;
    const int height = PlayerBench::pictureHeight(argc, argv, 4), width = PlayerBench::pictureWidth(height);
    std::string pattern = BenchScratch::pattern("vantrel-put-in-bench");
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

    Take host, guest, video;
    try {
        host = recordedTake(root, "host", width, height, lasting, true);
        guest = recordedTake(root, "guest", width, height, lasting, false);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the takes could not be made: %s\n", error.what());
        return BenchExit::broken;
    }
    video.name = "video";
    video.folder = root / "video";
    fs::create_directories(video.folder);
    video.duration = videoLasting;
    video.source.width = video.source.pixelWidth = width;
    video.source.height = video.source.pixelHeight = height;
    video.fps = 30;
    video.sound = RodeDid::Sound{true, false};
    std::printf("making %s ...\n", video.videoURL().c_str());
    std::fflush(stdout);
    if (!run({"-f", "lavfi", "-i", QString("testsrc2=size=%1x%2:rate=30").arg(width).arg(height), "-f", "lavfi", "-i",
              "sine=f=550:r=48000", "-t", QString::number(videoLasting), "-map", "0", "-map", "1", "-c:v", "libx264",
              "-profile:v", "high", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2", arg(video.videoURL())}))
        return BenchExit::broken;

    const fs::path out = root / "out";
    fs::create_directories(out);
    const fs::path list = out / "list.txt";
    std::ofstream(list) << "file '" << host.videoURL().string() << "'\nfile '" << guest.videoURL().string() << "'\n";
    // The recorder's settings for the picture, as the ffmpeg command spells them.
    const QString bitRate = QString::number(std::clamp(int64_t(double(width) * height * 30 * 0.07), int64_t(8'000'000),
                                                       int64_t(80'000'000)));
    const bool hevc = int64_t(width) * height * 30 <= MediaKit::MediaWriter::hevcPixelRateLimit;
    QStringList encode{"-i", arg(video.videoURL()), "-an", "-c:v", hevc ? "libx265" : "libx264", "-preset", "ultrafast",
                       "-tune", "zerolatency", "-b:v", bitRate, "-g", "60", "-bf", "0", "-pix_fmt", "yuv420p"};

    std::vector<double> joining, concatenating, puttingIn, encoding;
    for (int round = 0; round < rounds; ++round) {
        std::string media;
        joining.push_back(seconds([&] { media = *MediaKit::Splicer::splice(guest, host, lasting / 2, {}).media; }));
        removeMade(host, media);
        concatenating.push_back(seconds([&] {
            run({"-f", "concat", "-safe", "0", "-i", arg(list), "-map", "0", "-c", "copy", arg(out / "joined.mov")});
        }));
        puttingIn.push_back(seconds([&] { media = *MediaKit::Splicer::splice(video, host, lasting / 2, {}).media; }));
        removeMade(host, media);
        encoding.push_back(seconds([&] { run(encode + QStringList{arg(out / "encoded.mov")}); }));
        fs::remove(out / "joined.mov");
        fs::remove(out / "encoded.mov");
    }
    const bool a = report("a", "own take into own take", median(joining), median(concatenating),
                          "ffmpeg -f concat -c copy", 2);
    const bool b = report("b", "30 s H.264 High video into own take", median(puttingIn), median(encoding),
                          "ffmpeg bare encode, the recorder's settings", 1.3);
    chain(host, video, guest, lasting);
    return a && b ? BenchExit::met : BenchExit::missed;
}

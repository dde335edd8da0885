#pragma once

// The movie the player benchmarks play: 1080p60 H.264 with a key frame every 2 s and at no other frame.

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace PlayerBench {

// A 16:9 picture `height` lines high, as ffmpeg names its size ("1920x1080"); even on both sides, as 4:2:0
// needs. The smallest runs make small pictures: they only show the code still runs.
inline int pictureWidth(int height) { return (height * 16 / 9 + 1) / 2 * 2; }

inline QString pictureSize(int height) { return QString("%1x%2").arg(pictureWidth(height)).arg(height); }

// The height given as the argument at `index`, else 1080.
inline int pictureHeight(int argc, char** argv, int index)
{
    return argc > index ? std::max(16, std::atoi(argv[index])) / 2 * 2 : 1080;
}

inline bool makeMovie(const std::filesystem::path& file, double seconds, int height = 1080)
{
    std::printf("making a %.0f s %dp60 movie...\n", seconds, height);
    std::fflush(stdout);
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                       QString("testsrc2=size=%1:rate=60:duration=%2").arg(pictureSize(height)).arg(seconds), "-c:v", "libx264",
                       "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "120", "-keyint_min", "120",
                       "-sc_threshold", "0", QString::fromStdString(file.string())});
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

} // namespace PlayerBench

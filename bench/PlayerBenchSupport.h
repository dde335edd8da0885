#pragma once

// The movie both player benchmarks play: 1080p60 H.264 with a key frame every 2 s and at no other frame.

#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace PlayerBench {

inline bool makeMovie(const std::filesystem::path& file, double seconds)
{
    std::printf("making a %.0f s 1080p60 movie...\n", seconds);
    std::fflush(stdout);
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                       QString("testsrc2=size=1920x1080:rate=60:duration=%1").arg(seconds), "-c:v", "libx264",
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

#pragma once

// The ffmpeg command as a maker of media fixtures, and ffprobe as an independent reader.

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace EditsFixture {

// True when the ffmpeg command succeeded with these arguments.
inline bool ffmpeg(QStringList args)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + args);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline QString arg(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

// Seconds of the file's first stream of that type ("audio", "video") as ffprobe reads it.
inline std::optional<double> probedDuration(const std::filesystem::path& file, const std::string& type)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-select_streams", QString::fromStdString(type.substr(0, 1)),
                              "-show_entries", "stream=duration", "-of", "csv=p=0", arg(file)});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return std::nullopt;
    bool ok = false;
    const double seconds = QString::fromUtf8(process.readAllStandardOutput()).trimmed().section('\n', 0, 0).toDouble(&ok);
    if (!ok) return std::nullopt;
    return seconds;
}

} // namespace EditsFixture

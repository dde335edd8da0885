#pragma once

// ffprobe and ffmpeg as independent checkers and fixture makers.

#include <QProcess>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace MediaKitTests {

inline nlohmann::json probe(const std::filesystem::path& file, QStringList extra = {})
{
    QProcess process;
    QStringList args{"-v", "error", "-show_streams", "-show_format", "-of", "json"};
    args += extra;
    args << QString::fromStdString(file.string());
    process.start("ffprobe", args);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
    return nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
}

// Runs the ffmpeg command with the given arguments; true when it succeeded.
inline bool ffmpeg(QStringList args)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + args);
    return process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// What ffmpeg says decoding every sample of the file; empty when all of it reads.
inline std::string decodeComplaints(const std::filesystem::path& file)
{
    QProcess process;
    process.start("ffmpeg", {"-v", "error", "-nostdin", "-i", QString::fromStdString(file.string()), "-f", "null", "-"});
    if (!process.waitForFinished(300000)) return "ffmpeg did not finish";
    const std::string said = process.readAllStandardError().toStdString();
    if (process.exitCode() != 0 && said.empty()) return "ffmpeg failed";
    return said;
}

inline double number(const nlohmann::json& value)
{
    return value.is_string() ? std::stod(value.get<std::string>()) : value.get<double>();
}

inline const nlohmann::json* streamOf(const nlohmann::json& probed, const std::string& type, int nth = 0)
{
    for (const auto& s : probed["streams"])
        if (s["codec_type"] == type && nth-- == 0) return &s;
    return nullptr;
}

} // namespace MediaKitTests

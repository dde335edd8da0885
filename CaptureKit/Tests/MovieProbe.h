#pragma once

#include <QProcess>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// What the ffprobe command reads in a movie: an independent check of what the recorder wrote.
struct MovieProbe {
    struct Stream {
        std::string codecType;
        std::string codecName;
        int width = 0;
        int height = 0;
        int channels = 0;
        std::string primaries;
        std::string transfer;
        std::string matrix;
        double duration = 0;
    };
    std::vector<Stream> streams;
    double duration = 0;
    // Where the latest stream ends from time 0, a gap before its first sample included (start_time + duration).
    // Fragmented movies give their duration without that gap.
    double end = 0;
    bool ok = false;
    // What ffprobe said went wrong while reading (nothing for a sound file).
    std::string errors;

    static MovieProbe read(const std::filesystem::path& file)
    {
        MovieProbe probe;
        QProcess process;
        process.start("ffprobe", {"-v", "error", "-show_entries",
                                  "stream=codec_type,codec_name,width,height,channels,color_primaries,color_transfer,"
                                  "color_space,start_time,duration:format=duration",
                                  "-of", "json", QString::fromStdString(file.string())});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) return probe;
        auto json = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
        if (json.is_discarded()) return probe;
        for (const auto& s : json.value("streams", nlohmann::json::array())) {
            Stream stream;
            stream.codecType = s.value("codec_type", "");
            stream.codecName = s.value("codec_name", "");
            stream.width = s.value("width", 0);
            stream.height = s.value("height", 0);
            stream.channels = s.value("channels", 0);
            stream.primaries = s.value("color_primaries", "");
            stream.transfer = s.value("color_transfer", "");
            stream.matrix = s.value("color_space", "");
            if (s.contains("duration")) stream.duration = std::stod(s.value("duration", "0"));
            probe.streams.push_back(stream);
            if (s.contains("duration")) {
                const double start = std::stod(s.value("start_time", "0"));
                probe.end = std::max(probe.end, start + std::stod(s.value("duration", "0")));
            }
        }
        if (json.contains("format")) probe.duration = std::stod(json["format"].value("duration", "0"));
        probe.errors = process.readAllStandardError().trimmed().toStdString();
        probe.ok = true;
        return probe;
    }
};

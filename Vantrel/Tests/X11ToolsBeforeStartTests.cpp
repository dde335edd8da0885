/*
 * Checks the command-line tools at two levels: by calling matchReport and angleNames directly, and
 * by starting the built program as a child process and reading its status, output and error text.
 * The tools are steered by environment variables, so runVantrel first strips the inherited ones
 * and then sets what a test passes. Sounds and videos are made on the spot, by noise() or by
 * ffmpeg, with a known shift between them, and the reports must give that shift back. candidates()
 * reads the offsets out of a report for both levels.
 */
#include "TakeRunSupport.h"

#include "VantrelApp/CommandLineTools.h"
#include "VantrelApp/SelfTest/AnglesTool.h"

#include <FoundationKit/NumberText.h>
#include <MediaKit/SoundMatch.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <TestTools.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace developer_tools {

namespace fs = std::filesystem;
using VantrelApp::CommandLineTools::Environment;
using VantrelApp::CommandLineTools::matchReport;

// The whole report when no match can be tried; matchReport returns it as its one line and the
// program prints it with a line end.
constexpr const char* noSound = "no sound in one of them, or too little of it";

// 10 s of seeded noise at the analysis rate, with claps (single loud samples) at 2 s and 6 s.
std::vector<float> noise()
{
    // 40000 samples for 10 s make 4000 a second, so sample 5000 lies at 1.25 s.
    std::vector<float> samples(40000);
    std::uint64_t state = 12345;
    for (auto& sample : samples) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 31 bits, so the quotient lies in 0 to just under 1 and the sample
        // between -0.1 and 0.1. The fixed start value gives the same noise on every run.
        sample = float(double(state >> 33) / 2147483648.0 - 0.5) * 0.2f;
    }
    return samples;
}

// Drops the samples before first, which must not exceed the size. from(a, 5000) on 40000 samples
// leaves 35000.
std::vector<float> from(const std::vector<float>& samples, std::size_t first)
{
    return {samples.begin() + std::ptrdiff_t(first), samples.end()};
}

// The status is the program's own exit code, -2 when it crashed, or -1 when it did not finish in
// time or never started.
struct Ran {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program without arguments and waits for its end; timeout is in milliseconds. The order
// matters: clear the inherited variables, then insert the test's own, so that a test can set again
// what was just removed.
Ran runVantrel(const std::vector<std::pair<QString, QString>>& variables, bool display, int timeout = 60000)
{
    QProcess vantrel;
    auto environment = QProcessEnvironment::systemEnvironment();
    // A variable left set in the developer's shell would otherwise pick another tool or add lines
    // to a report.
    for (const char* name : {"VANTREL_EXPORT_ICON", "VANTREL_MATCH", "VANTREL_SUMS", "VANTREL_PEAKS", "VANTREL_NEAR",
                             "VANTREL_ANGLES", "VANTREL_NAMES", "VANTREL_PACE", "VANTREL_SELFTEST", "VANTREL_LIBRARY"})
        environment.remove(name);
    // The platform choice goes too: an inherited "offscreen" would let the program start without a
    // display and hide that it needs one.
    if (!display) {
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
    }
    for (const auto& [name, value] : variables) environment.insert(name, value);
    vantrel.setProcessEnvironment(environment);
    vantrel.start(VANTREL_PROGRAM, {});
    Ran ran;
    // Also false when the program could not be started. The status then stays -1 and out stays
    // empty, so the reason has to travel in err.
    if (!vantrel.waitForFinished(timeout)) {
        vantrel.kill();
        vantrel.waitForFinished(5000);
        ran.err = "did not end: " + QString::fromUtf8(vantrel.readAllStandardError());
        return ran;
    }
    // The exit code means nothing after a crash, so a crash gets a value of its own.
    ran.status = vantrel.exitStatus() == QProcess::NormalExit ? vantrel.exitCode() : -2;
    ran.out = QString::fromUtf8(vantrel.readAllStandardOutput());
    ran.err = QString::fromUtf8(vantrel.readAllStandardError());
    return ran;
}

// True only when ffmpeg ends within two minutes with status 0. It overwrites existing files and
// does not read standard input, so it cannot stop to ask a question.
bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

QString path(const fs::path& file) { return QString::fromStdString(file.string()); }

// Empty parts are skipped, so the line end after the last line does not count as one more line.
QStringList lines(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

// Candidate lines: their offsets, in the order printed.
std::vector<double> candidates(const std::vector<std::string>& report)
{
    // The offset is padded to nine characters and the sureness to at least five: "  +1.2500" and "
    // 12.3" fit. The lengths are checked apart from the form, which takes any number of spaces.
    static const QRegularExpression form(R"(^    ( *[+-]\d+\.\d{4}) s   ( *\d+\.\d)$)");
    std::vector<double> offsets;
    for (std::size_t i = 1; i < report.size(); ++i) {
        const auto found = form.match(QString::fromStdString(report[i]));
        // An ASSERT cannot stand in a function that returns a value. A line that does not fit
        // therefore fails the test but still adds an offset of 0.
        EXPECT_TRUE(found.hasMatch() && found.captured(1).size() == 9 && found.captured(2).size() >= 5) << report[i];
        offsets.push_back(found.captured(1).remove(' ').toDouble());
    }
    return offsets;
}

} // namespace developer_tools

using namespace developer_tools;

TEST(SoundMatchTool, ReportsTheOffsetAndOnlyTheExtrasAskedForAndReadable)
{
    const auto a = noise();
    const auto b = from(a, 5000);  // a from 1.25 s on
    const auto plain = matchReport(a, b, {});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(plain[0]).contains(
        QRegularExpression(R"(^starts 1\.2500 s into the first; sureness \d+\.\d \(believed from 10\)$)")))
        << plain[0];

    // Each of these adds nothing to the result line.
    const std::vector<Environment> nothingMore = {
        {{"VANTREL_NEAR", "1.25"}}, {{"VANTREL_PEAKS", "0"}}, {{"VANTREL_PEAKS", "-1"}},
        {{"VANTREL_PEAKS", "x"}},   {{"VANTREL_PEAKS", ""}},  {{"VANTREL_PEAKS", "3 "}},
    };
    // The count must be a whole number above zero with nothing after it: "3 " is turned down here,
    // while "+3" is taken further down. A window alone asks for no candidates.
    for (const auto& environment : nothingMore) EXPECT_EQ(matchReport(a, b, environment), plain) << environment.begin()->second;

    // The variable only has to be there; an empty value is enough. One line for each sound follows
    // the result line, in the order the sounds were given.
    const auto sums = matchReport(a, b, {{"VANTREL_SUMS", ""}});
    ASSERT_EQ(sums.size(), 3u);
    // The times stand in double quotes with three decimals, and the list between the brackets may
    // be empty.
    const QRegularExpression sumForm(R"(^    (\d+) samples, sum (\d+\.\d+); first loud sounds at \[(("\d+\.\d{3}"(, )?)*)\] s$)");
    const auto first = sumForm.match(QString::fromStdString(sums[1]));
    const auto second = sumForm.match(QString::fromStdString(sums[2]));
    ASSERT_TRUE(first.hasMatch()) << sums[1];
    ASSERT_TRUE(second.hasMatch()) << sums[2];
    EXPECT_EQ(first.captured(1), "40000");
    EXPECT_EQ(second.captured(1), "35000");
    double sum = 0;
    for (float sample : a) sum += std::abs(double(sample));
    // The texts are compared, not the numbers, so the tool has to arrive at the same printed
    // digits as this sum of absolute values added up in double.
    EXPECT_EQ(first.captured(2).toStdString(), FoundationKit::decimalText(sum));

    // Within a window the candidates come earliest first and all inside it; "+3" reads as 3.
    for (const char* most : {"3", "+3"}) {
        const auto near = candidates(matchReport(a, b, {{"VANTREL_PEAKS", most}, {"VANTREL_NEAR", "1.25"}}));
        ASSERT_FALSE(near.empty());
        // Three is an upper bound: the window may hold fewer candidates.
        EXPECT_LE(near.size(), 3u);
        EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
        // The window reaches 0.1 s to either side of the wanted offset: 1.25 gives 1.15 to 1.35.
        for (double offset : near) EXPECT_TRUE(offset >= 1.15 && offset <= 1.35) << offset;
    }
    // A window that is no number is no window: the strongest come first, and the best is the match.
    for (const char* near : {"nan", "x", "inf"}) {
        // "nan" and "inf" are tried beside "x" because common number parsers accept them, though
        // neither can bound a window.
        const auto strongest = candidates(matchReport(a, b, {{"VANTREL_PEAKS", "3"}, {"VANTREL_NEAR", near}}));
        ASSERT_FALSE(strongest.empty()) << near;
        EXPECT_DOUBLE_EQ(strongest[0], 1.25) << near;
    }

    // Without a sound, or with too little of it, only the one line, whatever else is asked.
    const Environment everything{{"VANTREL_SUMS", ""}, {"VANTREL_PEAKS", "3"}};
    EXPECT_EQ(matchReport(std::nullopt, b, everything), std::vector<std::string>{noSound});
    EXPECT_EQ(matchReport(a, std::nullopt, everything), std::vector<std::string>{noSound});
    // 100 samples are 0.025 s at this rate, too short to match although they are not silent.
    EXPECT_EQ(matchReport(a, std::vector<float>(100, 0.1f), everything), std::vector<std::string>{noSound});
}

TEST(Program, TheIconAndTheSoundMatchRunWithoutADisplay)
{
    VANTREL_NEEDS_TOOLS("ffmpeg");
    const auto folder = TestSupport::makeTempFolder("tools");
    // The seed is fixed, so the noise and with it the expected offset are the same on every run.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=10:c=white:r=48000:a=0.5:seed=3", "-c:a", "pcm_s16le",
                        path(folder / "a.wav")}));
    // Cuts the first 1.25 s away and counts the time stamps from zero again, so that the second
    // file itself starts at 0.
    ASSERT_TRUE(ffmpeg({"-i", path(folder / "a.wav"), "-af", "atrim=start=1.25,asetpts=N/SR/TB", "-c:a", "pcm_s16le",
                        path(folder / "b.wav")}));
    const QString both = path(folder / "a.wav") + "," + path(folder / "b.wav");

    const auto plain = runVantrel({{"VANTREL_MATCH", both}}, false);
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    ASSERT_EQ(lines(plain.out).size(), 1) << plain.out.toStdString();
    EXPECT_TRUE(lines(plain.out)[0].contains(
        QRegularExpression(R"(^starts 1\.2500 s into the first; sureness \d+\.\d \(believed from 10\)$)")))
        << plain.out.toStdString();

    const auto sums = runVantrel({{"VANTREL_MATCH", both}, {"VANTREL_SUMS", "1"}}, false);
    const auto sumLines = lines(sums.out);
    ASSERT_EQ(sumLines.size(), 3) << sums.out.toStdString();
    for (int i : {1, 2})
        EXPECT_TRUE(sumLines[i].contains(QRegularExpression(R"(^    \d+ samples, sum \d+\.\d+; first loud sounds at \[.*\] s$)")))
            << sumLines[i].toStdString();

    const auto peaks = runVantrel({{"VANTREL_MATCH", both}, {"VANTREL_PEAKS", "3"}, {"VANTREL_NEAR", "1.25"}}, false);
    // candidates() takes the report as matchReport returns it, so the printed lines are put back
    // into that form, the result line first.
    std::vector<std::string> report;
    for (const auto& line : lines(peaks.out)) report.push_back(line.toStdString());
    const auto near = candidates(report);
    ASSERT_FALSE(near.empty()) << peaks.out.toStdString();
    EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
    for (double offset : near) EXPECT_TRUE(offset >= 1.15 && offset <= 1.35) << offset;

    // A file that is not there is said as such, with a failing status; a file without sound is no slip.
    const auto missing = runVantrel({{"VANTREL_MATCH", path(folder / "none.wav") + "," + path(folder / "b.wav")},
                                     {"VANTREL_SUMS", "1"}}, false);
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.isEmpty()) << missing.out.toStdString();
    EXPECT_EQ(missing.err, "vantrel: VANTREL_MATCH: " + path(folder / "none.wav") + " does not exist.\n");
    // The second path is checked as well, and the message names the path at fault.
    const auto aFolder = runVantrel({{"VANTREL_MATCH", path(folder / "a.wav") + "," + path(folder)}}, false);
    EXPECT_EQ(aFolder.status, 1);
    EXPECT_EQ(aFolder.err, "vantrel: VANTREL_MATCH: " + path(folder) + " is not a file.\n");
    // A video with no sound stream at all, unlike the silent track in the angles test below.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x64:rate=10:duration=1", "-c:v", "libx264", "-pix_fmt",
                        "yuv420p", path(folder / "silent.mp4")}));
    const auto silent = runVantrel({{"VANTREL_MATCH", path(folder / "silent.mp4") + "," + path(folder / "b.wav")}}, false);
    EXPECT_EQ(silent.status, 0) << silent.err.toStdString();
    EXPECT_EQ(silent.out, QString(noSound) + "\n");

    // The angles tool without a library of its own is refused, not the ordinary program started.
    for (const auto& angles : {both, path(folder / "a.wav")}) {
        const auto libraryless = runVantrel({{"VANTREL_ANGLES", angles}}, false);
        EXPECT_EQ(libraryless.status, 2) << libraryless.err.toStdString();
        EXPECT_EQ(libraryless.err, "vantrel: VANTREL_ANGLES needs VANTREL_LIBRARY: the videos are brought into a "
                                   "library of their own, never into yours.\n");
    }
    const auto one = runVantrel({{"VANTREL_ANGLES", path(folder / "a.wav")}, {"VANTREL_LIBRARY", path(folder / "lib")}},
                                false);
    EXPECT_EQ(one.status, 2) << one.err.toStdString();
    EXPECT_EQ(one.err, "vantrel: VANTREL_ANGLES needs at least two videos, separated by commas.\n");
    // The refusal comes before anything is written, so the library folder must not have been made.
    EXPECT_FALSE(fs::exists(folder / "lib"));

    // Both asked for: only the icon.
    const auto icon = runVantrel({{"VANTREL_EXPORT_ICON", path(folder / "icon.png")}, {"VANTREL_MATCH", both}}, false);
    EXPECT_EQ(icon.status, 0) << icon.err.toStdString();
    EXPECT_TRUE(icon.out.isEmpty());
    // An image that cannot be loaded has size 0 × 0, so this also proves that the file was written
    // and can be read.
    EXPECT_EQ(QImage(path(folder / "icon.png")).size(), QSize(1024, 1024));

    const auto nowhere = runVantrel({{"VANTREL_EXPORT_ICON", path(folder / "no folder" / "icon.png")}}, false);
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_TRUE(nowhere.err.startsWith("vantrel: ")) << nowhere.err.toStdString();
    // The export does not make missing parent folders; it fails with status 1 instead.
    EXPECT_FALSE(fs::exists(folder / "no folder"));
}

TEST(AnglesTool, NamesAreTrimmedAndKeepTheirPlaces)
{
    using VantrelApp::SelfTest::angleNames;
    EXPECT_EQ(angleNames(" Main ,Side"), (std::vector<std::string>{"Main", "Side"}));
    EXPECT_EQ(angleNames("\tA\t,  ,,B"), (std::vector<std::string>{"A", "", "B"}));
    // An empty text means no names, not one empty name.
    EXPECT_EQ(angleNames(""), std::vector<std::string>{});
}

TEST(X11_AnglesTool, BringsVideosInLinesThemUpBySoundSwitchesThePictureAndExports)
{
    VANTREL_NEEDS_TOOLS("ffmpeg", "ffprobe");
    const auto folder = TestSupport::makeTempFolder("angles-tool");
    // 7 s of one noise: a hears its first 6 s, b the 6 s from 0.75 s on; c hears nothing.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=7:c=pink:r=48000:a=0.5:seed=5", "-c:a", "pcm_s16le",
                        path(folder / "room.wav")}));
    // The sound's input options come before the output options, because ffmpeg applies options to
    // the next file named. "-t 6" cuts the longer room noise to the length of the picture.
    const auto video = [&](const char* name, QStringList sound) {
        return ffmpeg(QStringList{"-f", "lavfi", "-i", "testsrc=size=640x360:rate=30:duration=6"} + sound +
                      QStringList{"-t", "6", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "1",
                                  path(folder / name)});
    };
    ASSERT_TRUE(video("a.mp4", {"-i", path(folder / "room.wav")}));
    // Standing before the input, "-ss" seeks in it. 0.75 s plus 6 s ends at 6.75 s, within the 7 s
    // of noise.
    ASSERT_TRUE(video("b.mp4", {"-ss", "0.75", "-i", path(folder / "room.wav")}));
    // A sound track of pure silence: the file counts as having sound, yet there is nothing to line
    // up.
    ASSERT_TRUE(video("c.mp4", {"-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono"}));
    const QString three = path(folder / "a.mp4") + "," + path(folder / "b.mp4") + "," + path(folder / "c.mp4");

    TakeRun::freshUser();
    const auto library = folder / "library";
    // Two names for three videos: the third goes by its file name, "c", in the lines below.
    const auto paced = runVantrel({{"VANTREL_ANGLES", three}, {"VANTREL_LIBRARY", path(library)},
                                   {"VANTREL_NAMES", " Main ,Side"}, {"VANTREL_PACE", "2"}},
                                  true, 180000);
    EXPECT_EQ(paced.status, 0) << paced.err.toStdString();
    std::printf("%s", paced.out.toUtf8().constData());
    const auto said = lines(paced.out);
    // Three lines for the videos brought in, two for the angles after the first, one for the
    // changes of picture and one for the export.
    ASSERT_EQ(said.size(), 7) << paced.out.toStdString();
    const QRegularExpression broughtIn(R"(^brought in ([abc])\.mp4: 640×360, 6\.00 s at 30 a second, with sound, in \d+\.\d s$)");
    for (int i = 0; i < 3; ++i) {
        const auto found = broughtIn.match(said[i]);
        EXPECT_TRUE(found.hasMatch()) << said[i].toStdString();
        EXPECT_EQ(found.captured(1), QString(QChar('a' + i)));
    }
    // Accepts 0.740 to 0.759 s, about 10 ms around the true 0.75 s.
    EXPECT_TRUE(said[3].contains(QRegularExpression(
        R"(^angle Side: starts \+0\.7[45]\d s into the recording, lined up by its sound, in \d+\.\d s$)")))
        << said[3].toStdString();
    // Without a match the offset itself is left open; only its form and the words "NOT lined up"
    // count.
    EXPECT_TRUE(said[4].contains(QRegularExpression(
        R"(^angle c: starts [+-]\d\.\d{3} s into the recording, NOT lined up: its sound could not be matched, in \d+\.\d s$)")))
        << said[4].toStdString();
    // In 6 s at a pace of 2 s the picture changes at 2 s and 4 s, with none at the very end: once
    // to Side, once to c.
    EXPECT_EQ(said[5], "2 changes of picture, one every 2.0 s: Side shows 1 times, c shows 1 times");
    const auto target = library / "angles.mp4";
    EXPECT_TRUE(said[6].startsWith("exported 6.00 s to " + path(target) + " in ")) << said[6].toStdString();

    const auto probed = TakeRun::probe(target, "angles-tool", "angles.json");
    const auto videoStreams = TakeRun::streamsOf(probed, "video");
    const auto soundStreams = TakeRun::streamsOf(probed, "audio");
    ASSERT_EQ(videoStreams.size(), 1u);
    ASSERT_EQ(soundStreams.size(), 1u);
    EXPECT_EQ(videoStreams[0]["codec_name"].toString(), "h264");
    EXPECT_EQ(videoStreams[0]["avg_frame_rate"].toString(), "30/1");
    EXPECT_EQ(soundStreams[0]["codec_name"].toString(), "aac");
    EXPECT_NEAR(TakeRun::durationOf(probed), 6.0, 0.1);

    // Without a pace: the angles, and no export.
    const auto unpaced = runVantrel({{"VANTREL_ANGLES", path(folder / "a.mp4") + "," + path(folder / "b.mp4")},
                                     {"VANTREL_LIBRARY", path(folder / "unpaced")}},
                                    true, 180000);
    EXPECT_EQ(unpaced.status, 0) << unpaced.err.toStdString();
    // Two lines for the videos brought in and one for the second angle.
    EXPECT_EQ(lines(unpaced.out).size(), 3) << unpaced.out.toStdString();
    EXPECT_FALSE(fs::exists(folder / "unpaced" / "angles.mp4"));

    const auto missing = runVantrel({{"VANTREL_ANGLES", path(folder / "none.mp4") + "," + path(folder / "a.mp4")},
                                     {"VANTREL_LIBRARY", path(folder / "missing")}, {"VANTREL_PACE", "2"}},
                                    true, 180000);
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.startsWith("none.mp4 could not be brought in: ")) << missing.out.toStdString();
    // The first video that cannot be brought in ends the run: the good a.mp4 after it gets no
    // line. Here the message goes to standard output, not to the error text as with VANTREL_MATCH.
    EXPECT_EQ(lines(missing.out).size(), 1);
}

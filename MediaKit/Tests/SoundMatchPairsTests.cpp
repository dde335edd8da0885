// The sound match on pairs of files as people bring them: recordings of one moment, whatever was heard, are lined
// up within a frame; recordings of different moments, or of nothing alike, are never given an offset.

#include "Probe.h"

#include <MediaKit/SoundMatch.h>
#include <MediaKit/SoundMatchSteps.h>

#include <TestSupport.h>
#include <TestTools.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using MediaKit::SoundMatch;
namespace SoundMatchSteps = MediaKit::SoundMatchSteps;
namespace fs = std::filesystem;

namespace {

// Speaks the words into a sound file with espeak-ng. The voice options come first and the text
// last, as an argument of its own, so its spaces and commas need no quoting.
bool speak(const fs::path& file, const QStringList& voice, const QString& words)
{
    QProcess process;
    process.start("espeak-ng", voice + QStringList{"-w", QString::fromStdString(file.string()), words});
    // The wait is in milliseconds, so one minute; it also returns false when the program could not
    // be started. The exit status is looked at before the exit code because the code means nothing
    // after a crash.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString path(const fs::path& file) { return QString::fromStdString(file.string()); }

// A sound movie (AAC at `rate`) from lavfi's source or filter graph.
bool fromLavfi(const fs::path& file, const QString& graph, int rate = 48000)
{
    // With "-f lavfi" ahead of "-i", ffmpeg takes the graph's text as the input itself instead of
    // as a file name. The length has to come from the graph, as no duration is set here.
    return MediaKitTests::ffmpeg({"-f", "lavfi", "-i", graph, "-ar", QString::number(rate), "-ac", "1", "-c:a", "aac",
                                  path(file)});
}

// `source` from `from` seconds on, as a sound movie (AAC at `rate`).
bool cut(const fs::path& source, const fs::path& file, double from, int rate = 48000)
{
    // No end is given, so the cut runs to the end of the source. Its own time starts again at 0,
    // which makes `from` the offset expected when the cut is matched against its source: a cut
    // from 2.5 s has its first sample at 2.5 s there.
    return MediaKitTests::ffmpeg({"-ss", QString::number(from, 'f', 4), "-i", path(source), "-ar", QString::number(rate),
                                  "-ac", "1", "-c:a", "aac", path(file)});
}

// What settling the two files' whole sound came to, printed so that where the rule lies can be seen.
void describe(const char* name, const fs::path& of, const fs::path& in, const std::optional<SoundMatch::Found>& found)
{
    const auto a = SoundMatch::samples(of), b = SoundMatch::samples(in);
    // Each step runs only if the one before it gave a value, so unreadable sound or a missing fit
    // ends as "nothing" with zeros in the printed line.
    const auto fit = a && b ? SoundMatchSteps::fit(*a, *b) : std::nullopt;
    const auto settled = fit ? SoundMatchSteps::settling(*fit, *a, *b) : std::nullopt;
    const char* by = !settled                                                    ? "nothing"
                     : settled->by == SoundMatchSteps::Settling::By::clearPeak ? "clear peak"
                     : settled->by == SoundMatchSteps::Settling::By::claps     ? "claps"
                                                                                 : "guess";
    // The line shows both the settling worked out here and the result passed in, so a guess can be
    // printed with its offset and still read "not matched". The joined string is a temporary that
    // lives until printf returns, which keeps its c_str() valid.
    std::printf("%-42s %-10s sureness %6.2f  peak ratio %5.2f  offset %8.4f  -> %s\n", name, by,
                settled ? settled->found.sureness : 0.0, settled ? settled->ratio : 0.0,
                settled ? settled->found.offset : 0.0,
                found ? ("matched at " + std::to_string(found->offset)).c_str() : "not matched");
}

} // namespace

// First makes the source sounds, then the cuts and mixes taken from them, then runs a table of
// pairs. Every making step is an ASSERT, because with a file missing an unrelated pair could pass
// merely for having no sound to match.
TEST(SoundMatchPairs, RelatedFilesLineUpWithinAFrameAndUnrelatedOnesNever)
{
    VANTREL_NEEDS_TOOLS("ffmpeg", "espeak-ng");
    const fs::path folder = TestSupport::makeTempFolder("soundpairs");
    const auto at = [&](const char* name) { return folder / name; };

    // The sounds the pairs are cut from.
    ASSERT_TRUE(speak(at("speech.wav"), {"-v", "en"},
                      "The quick brown fox jumps over the lazy dog near the river bank, while seven children count "
                      "the boats that pass."));
    ASSERT_TRUE(speak(at("long.wav"), {"-v", "en"},
                      "Good morning, and welcome back. Today we look at how the old mill by the river was rebuilt, "
                      "stone by stone, over three long summers. The first summer went to the foundations, which "
                      "had sunk on the side of the water. The second brought the walls and the great wheel, and "
                      "the third the roof, the floors and the millstones, carried up the hill by hand. When it was done, "
                      "the whole village came to see the wheel turn again, and the first flour was baked into bread "
                      "that same evening."));
    // Voice, speed and words all differ from the other two recordings, so this shares no moment
    // with them.
    ASSERT_TRUE(speak(at("other.wav"), {"-v", "en+f3", "-s", "150"},
                      "Please remember to switch off the lights, lock the back door and feed the cat before you "
                      "leave for the station tomorrow."));
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-i", path(at("speech.wav")), "-ar", "48000", "-c:a", "aac",
                                       path(at("speech.mov"))}));
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-i", path(at("long.wav")), "-ar", "48000", "-c:a", "aac", path(at("long.mov"))}));
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-i", path(at("other.wav")), "-ar", "48000", "-c:a", "aac",
                                       path(at("other.mov"))}));
    // Notes a quarter of a second long, of three partials, their pitches following no short pattern.
    const QString notes = "220*pow(2,mod(floor(t*4)*floor(t*4)*7+floor(t*4)*5,19)/12)";
    // In note n the pitch is (7n² + 5n) mod 19 semitones above 220 Hz: notes 0 to 3 give 0, 12, 0
    // and 2, so 220, 440, 220 and about 247 Hz. The steps repeat after 19 notes, or 4.75 s. The
    // single quotes keep the commas of the expression from being read as breaks between filters.
    const QString music = "aevalsrc=exprs='0.2*sin(2*PI*" + notes + "*t)+0.1*sin(4*PI*" + notes + "*t)+0.05*sin(6*PI*" +
                          notes + "*t)':s=48000:d=10";
    ASSERT_TRUE(fromLavfi(at("music.mov"), music));
    // Five claps of 20 ms of noise, at no regular beat, in silence.
    ASSERT_TRUE(fromLavfi(at("claps.mov"),
                          "aevalsrc=exprs='0.6*(2*random(0)-1)*(between(t,1.1,1.12)+between(t,2.9,2.92)+"
                          "between(t,4.2,4.22)+between(t,6.7,6.72)+between(t,8.3,8.32))':s=48000:d=10"));
    // A take of one beep in silence, as a test signal is; and one of it under pink noise.
    const QString beep = "aevalsrc=exprs='0.5*sin(2*PI*1000*t)*between(t,3,3.3)':s=48000:d=10";
    ASSERT_TRUE(fromLavfi(at("beep.mov"), beep));
    // normalize=0 makes amix add the inputs at their own levels; otherwise it would scale the beep
    // down for the number of inputs.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", beep, "-f", "lavfi", "-i",
                                       "anoisesrc=color=pink:seed=5:a=0.05:d=10", "-filter_complex",
                                       "[0:a][1:a]amix=inputs=2:normalize=0", "-c:a", "aac", path(at("beep-noise.mov"))}));
    // The fixed seeds give the same noise on each run. This one and pink.mov differ in seed, so
    // they are alike in colour but unrelated in sound, which the last pair relies on.
    ASSERT_TRUE(fromLavfi(at("room.mov"), "anoisesrc=color=pink:seed=1:a=0.2:d=8"));
    ASSERT_TRUE(fromLavfi(at("pink.mov"), "anoisesrc=color=pink:seed=2:a=0.2:d=6"));
    ASSERT_TRUE(fromLavfi(at("white.mov"), "anoisesrc=color=white:seed=3:a=0.2:d=6"));
    ASSERT_TRUE(fromLavfi(at("tone.mov"), "sine=frequency=440:sample_rate=48000:d=6"));
    ASSERT_TRUE(fromLavfi(at("silence.mov"), "anullsrc=r=48000:cl=mono:d=6"));
    // The silence is input 0 and comes first in the join, so the speech starts at 15 s. It is
    // resampled to 48 kHz beforehand to agree with the silence it is joined to.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono:d=15", "-i",
                                       path(at("speech.wav")), "-filter_complex",
                                       "[1:a]aresample=48000[s];[0:a][s]concat=n=2:v=0:a=1", "-c:a", "aac",
                                       path(at("late.mov"))}));

    // Related: the first file is the second's sound from `truth` seconds on, heard again.
    ASSERT_TRUE(cut(at("room.mov"), at("room-0.3.mov"), 0.3));
    // Cut from the WAV and not from speech.mov, so the two sides of the pair are encoded
    // separately.
    ASSERT_TRUE(cut(at("speech.wav"), at("speech-2.5.mov"), 2.5));
    // The long text must speak for well over 20 s. The signal tests expect no match from 6000
    // samples or fewer at 4000 a second, so more than 1.5 s has to remain after the cut.
    ASSERT_TRUE(cut(at("long.wav"), at("long-20.mov"), 20));
    // White noise 10 dB under the speech's level (about −20 dBFS), mixed in.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-ss", "1", "-i", path(at("speech.wav")), "-f", "lavfi", "-i",
                                       "anoisesrc=color=white:seed=4:a=0.055:d=30", "-filter_complex",
                                       "[0:a]aresample=48000[s];[s][1:a]amix=inputs=2:duration=first:normalize=0",
                                       "-c:a", "aac", path(at("noisy-1.mov"))}));
    // The clap at 1.1 s is lost and the others move to 1.2, 2.5, 5.0 and 6.6 s. The cut's first
    // clap is thus the source's second, and 2.9 − 1.2 gives the 1.7 s expected.
    ASSERT_TRUE(cut(at("claps.mov"), at("claps-1.7.mov"), 1.7));
    // Another camera: the beep 2.5 s later, with noise of its own.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-ss", "2.5", "-i", path(at("beep.mov")), "-f", "lavfi", "-i",
                                       "anoisesrc=color=white:seed=9:a=0.03:d=10", "-filter_complex",
                                       "[0:a][1:a]amix=inputs=2:duration=first:normalize=0", "-c:a", "aac",
                                       path(at("beep-2.5.mov"))}));
    // 3.2 s lies inside the note from 3.0 to 3.25 s, so the cut doesn't begin on a change of
    // pitch.
    ASSERT_TRUE(cut(at("music.mov"), at("music-3.2.mov"), 3.2));
    // The two rates are decimated differently before matching, by 5 from 44.1 kHz and by 6 from 48
    // kHz, so this pair checks that the offset survives unequal steps.
    ASSERT_TRUE(cut(at("speech.wav"), at("speech-0.8-44k.mov"), 0.8, 44100));

    const struct {
        const char* name;
        const char* of;
        const char* in;
        // The moment of `in`, in seconds, at which `of` begins; swapping the two files would turn
        // its sign.
        std::optional<double> truth;  // none: unrelated
    } cases[] = {
        {"pink room sound, 0.3 s later", "room-0.3.mov", "room.mov", 0.3},
        {"speech, 2.5 s later", "speech-2.5.mov", "speech.mov", 2.5},
        {"speech, 20 s later", "long-20.mov", "long.mov", 20},
        {"speech with white noise at -10 dB", "noisy-1.mov", "speech.mov", 1},
        {"a clap track only", "claps-1.7.mov", "claps.mov", 1.7},
        {"a beep 2.5 s later, noise added", "beep-2.5.mov", "beep.mov", 2.5},
        {"music-like tones", "music-3.2.mov", "music.mov", 3.2},
        {"a 44.1 kHz copy of 48 kHz speech", "speech-0.8-44k.mov", "speech.mov", 0.8},
        {"speech after 15 s of silence", "speech.mov", "late.mov", 15},
        {"pink noise against speech", "pink.mov", "speech.mov", std::nullopt},
        {"white noise against speech", "white.mov", "speech.mov", std::nullopt},
        {"a steady tone against speech", "tone.mov", "speech.mov", std::nullopt},
        {"a steady tone against a beep", "tone.mov", "beep.mov", std::nullopt},
        {"a steady tone against a beep under noise", "tone.mov", "beep-noise.mov", std::nullopt},
        {"pink noise against a beep under noise", "pink.mov", "beep-noise.mov", std::nullopt},
        {"different speech", "other.mov", "speech.mov", std::nullopt},
        {"silence against speech", "silence.mov", "speech.mov", std::nullopt},
        {"music against speech", "music.mov", "speech.mov", std::nullopt},
        {"pink noise against other pink noise", "pink.mov", "room.mov", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = SoundMatch::offset(at(c.of), at(c.in));
        describe(c.name, at(c.of), at(c.in), found);
        if (!c.truth) {
            // The message is only built when the expectation fails, which is when `found` holds a
            // value, so reading through it here is valid.
            EXPECT_FALSE(found) << c.name << ": matched at " << found->offset << ", sureness " << found->sureness;
            continue;
        }
        // An ASSERT, since the next lines read through `found`; a missing match therefore ends the
        // whole test, while the EXPECTs let the remaining pairs run.
        ASSERT_TRUE(found) << c.name;
        // A frame at 30 per second is about 33 ms, so for a truth of 2.5 s offsets from about
        // 2.467 to 2.533 pass.
        EXPECT_NEAR(found->offset, *c.truth, 1.0 / 30) << c.name;
        EXPECT_GE(found->sureness, SoundMatch::sure) << c.name;
    }
}


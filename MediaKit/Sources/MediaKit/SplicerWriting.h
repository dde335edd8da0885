#pragma once

// How a splice writes one joined video track (with the joined sounds beside it); only Splicer's own files
// include this.

#include <MediaKit/Frame.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/SoundLanes.h>
#include <MediaKit/Splicer.h>

#include <FoundationKit/Geometry.h>

#include <QRect>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace MediaKit::SplicerWriting {

// A video track a laid piece comes from: its file and its index among the file's video tracks.
struct Source {
    std::filesystem::path file;
    int track = 0;
};

struct Track {
    std::vector<Splicer::Laid> laid;
    std::optional<Source> own;
    std::optional<Source> other;
    // The size a track written again is drawn at (the pictures fitted into it, centred).
    FoundationKit::Size size;
    // Where the joined time ends: the track's edit list and the sounds run to it.
    int64_t lasting = 0;
};

// The form a video track is stored in, when this program's encoder writes that form: the same codec, size
// and parameter sets as the recorder's encoder at some frame rate, upright. A picture encoded with it sits in
// the track beside the stored samples under one sample description. None for any other form.
std::optional<MediaWriter::Video> formOf(const Source& source);

// Whether the samples of the two tracks can sit in one track under one sample description: the same codec,
// size, turn and parameter sets.
bool alike(const Source& a, const Source& b);

// Writes the laid pieces as the first track of a new movie at `destination`: their stored samples copied back
// to back when both sides share one sample description, else the pictures written again in the recorder's
// form; an edit list places each piece at its time, an empty edit each gap. A source put together before is
// read through its own edit list, so its samples are copied too. Each entry of `sounds` becomes an AAC track mixed from
// its lanes (laid in output time; silence elsewhere). `what` names the track in messages ("screen", "camera").
// `progress` is told the share of the joined time written so far. Throws Splicer::Failure, ReaderError or
// AsyncKit::CancellationError; a failure leaves no file.
void write(const Track& track, const std::vector<std::vector<SoundLanes::Track>>& sounds,
           const std::filesystem::path& destination, const std::string& what,
           const std::function<void(double)>& progress, const std::function<bool()>& cancelled);

// The picture drawn into `place` (whole pixels, y from the top) of an opaque black frame of width × height,
// tagged BT.709.
Frame placed(const Frame& picture, int width, int height, const QRect& place);

// Where a picture of `picture` size goes when fitted into `into`, centred, shape kept, in unit coordinates.
FoundationKit::Rect fitted(FoundationKit::Size picture, FoundationKit::Size into);

// Asked between samples: the given question, else the calling task's.
bool stopAsked(const std::function<bool()>& cancelled);

} // namespace MediaKit::SplicerWriting

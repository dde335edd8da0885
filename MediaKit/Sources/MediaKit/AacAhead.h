#pragma once

#include <MediaKit/MediaWriter.h>
#include <MediaKit/SoundLanes.h>

#include <memory>
#include <vector>

namespace MediaKit {

// Sound known whole before it is written (a file brought in), mixed as ExportSound mixes it and encoded to AAC
// ahead of the writer, in pieces on threads of their own: one AAC encoder runs at some tens of times real time,
// far slower than copying a video's samples. Each piece's encoder starts a little before its piece, so its
// state has settled by then, and two pieces are joined where both encoders chose the same window, so the
// decoded sound runs on across the join. A sound of one piece is encoded exactly as the writer's encoder would.
class AacAhead {
public:
    struct Pieces {
        int frames = 1440;   // AAC frames (1024 samples each) to a piece: about 30 s
        // Frames an encoder runs before its piece: its rate control starts coarse and needs up to some 8 s to
        // settle on a steady tone.
        int settling = 400;
        int reach = 8;        // frames past its piece an encoder runs, where the join may fall
        int threads = 0;      // 0: the usable cores
    };

    // Output time 0 to `end`, AAC as `sound` sets it up.
    AacAhead(std::vector<SoundLanes::Track> tracks, double end, MediaWriter::Sound sound, Pieces pieces);
    AacAhead(std::vector<SoundLanes::Track> tracks, double end);
    // Stops the encoders.
    ~AacAhead();
    AacAhead(const AacAhead&) = delete;
    AacAhead& operator=(const AacAhead&) = delete;

    // Hands the writer every packet that starts before output time `until`, waiting for the pieces it needs.
    // Throws ReaderError when a track cannot be read, WriterError when encoding fails; answers false when the
    // writer did not take a packet.
    bool pour(MediaWriter& writer, int writerTrack, double until);
    // Joins where the two encoders chose no window alike within their reach (each one logged).
    int roughJoins() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace MediaKit

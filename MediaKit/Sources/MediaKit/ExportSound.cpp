/*
 * Mixes the tracks into 16-bit stereo a quarter second at a time, each call resuming at the sample
 * frame where the last one stopped.
 */
#include <MediaKit/ExportSound.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

ExportSound::ExportSound(std::vector<Track> tracks, double start, double end)
    : lanes_(std::move(tracks), SoundLanes::OnError::raise),
      position_(std::llround(start * rate)),
      end_(std::llround(end * rate))
{
}

bool ExportSound::pour(MediaWriter& writer, int writerTrack, double until)
{
    // An `until` already reached skips the loop and still answers true.
    const int64_t stop = std::min<int64_t>(end_, std::llround(until * rate));
    constexpr int64_t block = rate / 4;
    std::vector<float> mixed;
    std::vector<int16_t> out;
    while (position_ < stop) {
        const int64_t from = position_, to = std::min(stop, position_ + block);
        const int64_t frames = to - from;
        mixed.assign(std::size_t(frames) * 2, 0.f);
        lanes_.mixInto(mixed.data(), from, frames);
        out.resize(mixed.size());
        // Clamped before narrowing, as a mix can pass full scale: 1.5 gives 49151, held at 32767.
        for (std::size_t i = 0; i < mixed.size(); ++i)
            out[i] = int16_t(std::clamp(std::lround(mixed[i] * 32767.f), -32768L, 32767L));
        if (!writer.appendSound(writerTrack, out.data(), int(frames), MediaWriter::SampleFormat::s16,
                                double(from) / rate))
            return false;
        // Moves on only after the writer took the block, so a refused one is not counted.
        position_ = to;
    }
    return true;
}

} // namespace MediaKit

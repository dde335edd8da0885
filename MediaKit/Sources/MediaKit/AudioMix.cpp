/*
 * Turns a level's stepwise gain envelope into a starting volume and short linear ramps, then
 * multiplies PCM by the gain they give at each frame's time. audioMix() fills one set of
 * parameters per track through follow(); both apply() overloads share scale(), which asks gain()
 * frame by frame. Nothing is kept between calls, so blocks may be scaled in any order as long as
 * each passes its own start time.
 */
#include <MediaKit/AudioMix.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

void AudioMix::InputParameters::follow(const std::vector<RodeDid::Mix::Level::Step>& envelope)
{
    ramps.clear();
    if (envelope.empty()) {
        volumeAtZero = 1;
        return;
    }
    // The first step sets the starting volume whatever its time.
    volumeAtZero = envelope.front().gain;
    float current = volumeAtZero;
    double end = 0;
    for (std::size_t i = 1; i < envelope.size(); ++i) {
        const auto& step = envelope[i];
        if (step.gain == current) continue;
        // Steps at 1.000 and 1.004 s give ramps from 0.995 and from 1.005, the second pushed back
        // to where the first ends.
        const double start = std::max(end, step.time - 0.005);
        ramps.push_back({MediaTime::fromSeconds(start, 48000), MediaTime{480, 48000}, current, step.gain});
        end = start + 0.01;
        current = step.gain;
    }
}

float AudioMix::InputParameters::gain(double seconds) const
{
    float value = volumeAtZero;
    for (const Ramp& ramp : ramps) {
        const double start = ramp.start.seconds(), length = ramp.duration.seconds();
        // Ramps lie in time order, so the value reached by the last finished one holds until the
        // next starts.
        if (seconds < start) break;
        if (seconds < start + length && length > 0)
            return ramp.from + (ramp.to - ramp.from) * float((seconds - start) / length);
        value = ramp.to;
    }
    return value;
}

namespace {
template <class Sample>
void scale(const AudioMix::InputParameters& p, Sample* samples, int frames, int channels, int rate, double seconds)
{
    if (p.ramps.empty() && p.volumeAtZero == 1) return;
    for (int f = 0; f < frames; ++f) {
        // One gain serves all channels of a frame, which keeps their balance.
        const float g = p.gain(seconds + double(f) / rate);
        for (int c = 0; c < channels; ++c) {
            Sample& s = samples[std::size_t(f) * channels + c];
            if constexpr (std::is_same_v<Sample, int16_t>)
                s = static_cast<int16_t>(std::clamp(std::lround(s * g), -32768L, 32767L));
            else
                s *= g;
        }
    }
}
} // namespace

void AudioMix::InputParameters::apply(int16_t* samples, int frames, int channels, int rate, double seconds) const
{
    scale(*this, samples, frames, channels, rate, seconds);
}

void AudioMix::InputParameters::apply(float* samples, int frames, int channels, int rate, double seconds) const
{
    scale(*this, samples, frames, channels, rate, seconds);
}

AudioMix audioMix(const RodeDid::Mix& mix, const std::vector<MediaReader::SoundTrack>& tracks,
                  const std::vector<RodeDid::SoundKind>& kinds, double lasting)
{
    AudioMix result;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        AudioMix::InputParameters parameters;
        parameters.trackId = tracks[i].id;
        // The single step at gain 1 makes no ramps, so scale() leaves such a track's samples
        // untouched.
        if (i < kinds.size()) parameters.follow(mix[kinds[i]].steps(lasting));
        else parameters.follow({{0, 1}});
        result.inputParameters.push_back(std::move(parameters));
    }
    return result;
}

} // namespace MediaKit

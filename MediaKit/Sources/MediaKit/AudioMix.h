#pragma once

#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaTime.h>

#include <RodeDid/Mix.h>
#include <RodeDid/SoundKind.h>

#include <cstdint>
#include <vector>

namespace MediaKit {

// The volumes of sound tracks read straight from a take's movie: for each track a volume at time zero and
// short linear ramps at every change of its level, applied to the PCM as it is read.
struct AudioMix {
    struct Ramp {
        MediaTime start{0, 48000};
        MediaTime duration{480, 48000};
        float from = 1;
        float to = 1;
        bool operator==(const Ramp&) const = default;
    };

    struct InputParameters {
        int trackId = 0;
        float volumeAtZero = 1;
        std::vector<Ramp> ramps;  // in time order, never overlapping
        bool operator==(const InputParameters&) const = default;

        // Each change of gain in the envelope becomes a 10 ms ramp centred on it, starting no earlier than
        // time 0 or the previous ramp's end. An empty envelope is volume 1 throughout.
        void follow(const std::vector<RodeDid::Mix::Level::Step>& envelope);
        // The volume at a time in seconds.
        float gain(double seconds) const;
        // Scales interleaved samples whose first frame lies at `seconds`.
        void apply(int16_t* samples, int frames, int channels, int sampleRate, double seconds) const;
        void apply(float* samples, int frames, int channels, int sampleRate, double seconds) const;
    };

    std::vector<InputParameters> inputParameters;  // one per track, in track order
    bool operator==(const AudioMix&) const = default;
};

// The mix of a take's levels for its movie's sound tracks: track i follows the level of kinds[i]; a track
// without a kind plays at volume 1.
AudioMix audioMix(const RodeDid::Mix& mix, const std::vector<MediaReader::SoundTrack>& tracks,
                  const std::vector<RodeDid::SoundKind>& kinds, double lasting);

} // namespace MediaKit

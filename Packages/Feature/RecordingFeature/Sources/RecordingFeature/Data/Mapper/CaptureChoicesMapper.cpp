/*
 * Fills gaps in the stored options and folds two sound switches into one choice. A rate of 0 or
 * 240 becomes 60, while 1 and 120 are kept.
 */
#include "RecordingFeature/Data/Mapper/CaptureChoicesMapper.h"

namespace RecordingFeature {

CaptureChoices CaptureChoicesMapper::map(const CaptureChoicesDataModel& stored)
{
    const bool fpsUsable = stored.fps && *stored.fps >= lowestFps && *stored.fps <= highestFps;
    const bool computer = stored.recordsSystemSound;
    // A microphone switched on but unavailable counts as off, so "both" becomes "computer".
    const bool microphone = stored.recordsMicrophone && stored.canRecordMicrophone;
    SoundChoice sound = SoundChoice::none;
    if (computer && microphone) sound = SoundChoice::both;
    else if (computer) sound = SoundChoice::computer;
    else if (microphone) sound = SoundChoice::microphone;
    return {fpsUsable ? *stored.fps : defaultFps, stored.countdown.value_or(defaultCountdown), sound, stored.cameraID,
            stored.canRecordMicrophone};
}

} // namespace RecordingFeature

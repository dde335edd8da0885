#pragma once

#include <CaptureKit/MovieOutput.h>

namespace CaptureKit {

// Makes a 48 kHz sound track whose written sound ends at `soundEnd` (host-clock seconds) last until `end`, so
// it is as long as the picture. The writer fills a clear gap (over 0.05 s) with silence by itself, so only the
// last hundredth of a second is written, never before `start`. A shorter gap is left as it is, unless
// `exact`: then it is written whole.
void padSound(MovieOutput& output, int track, int channels, double start, double soundEnd, double end,
              bool exact = false);

} // namespace CaptureKit

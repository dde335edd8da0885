#pragma once

// Decoded video frames into Frames; shared by the reader and the usual look, not part of the interface.

#include <MediaKit/Frame.h>

extern "C" {
#include <libavutil/frame.h>
}

namespace MediaKit::detail {

// 8-bit BGRA (full range) through the frame's own matrix and range, when its colours are the usual look;
// otherwise the 16-bit signal picture the usual look expects. Tagged with the frame's colours.
Frame decodedPicture(const AVFrame* frame);

// 8-bit BGRA in the usual look (HDR tone-mapped, wide gamut converted), straight from 10-bit 4:2:0 YCbCr
// without a 16-bit picture in between where it can; any other frame goes through decodedPicture. Turned by
// quarter turns clockwise as it is written.
Frame usualPicture(const AVFrame* frame, int turns = 0);

// 8-bit BGRA decoded as if the frame were BT.709 (its matrix, transfer and primaries), its range kept.
Frame relabelledPicture(const AVFrame* frame);

// Always the 16-bit signal picture.
Frame signalPicture(const AVFrame* frame);

// An 8-bit picture of the same size into BT.709 limited-range 4:2:0 planes (alpha ignored; each chroma sample
// the mean of its 2 × 2 pixels), in bands across the cores unless `acrossCores` is false. False, with nothing
// written, for any other picture or frame.
bool toYuv420(const Frame& picture, AVFrame* out, bool acrossCores = true);

// An 8-bit BT.709 picture of the same size into BT.2020 narrow-range 10-bit 4:2:0 planes in HLG (hlg true) or
// PQ: its code values as display light by the 2.4 power, white at 203 nits. False, with nothing written, for
// any other picture or frame.
bool toHdr420(const Frame& picture, bool hlg, AVFrame* out);

} // namespace MediaKit::detail

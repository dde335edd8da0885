#pragma once

namespace MediaKit {

// The colour description carried by a video frame or track, as the container and codec tag it.
// Unknown or unsupported tags read as the usual BT.709 SDR description.
struct ColorTags {
    enum class Primaries { bt709, bt2020, p3D65 };
    enum class Transfer { bt709, hlg, pq, srgb, linear };
    enum class Matrix { bt709, bt601, bt2020 };
    enum class Range { limited, full };

    Primaries primaries = Primaries::bt709;
    Transfer transfer = Transfer::bt709;
    Matrix matrix = Matrix::bt709;
    Range range = Range::limited;

    bool operator==(const ColorTags&) const = default;

    // Frames drawn by this program: BT.709 throughout, full-range RGB.
    static ColorTags bt709Rgb() { return {Primaries::bt709, Transfer::bt709, Matrix::bt709, Range::full}; }
};

} // namespace MediaKit

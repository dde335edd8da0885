#pragma once

namespace DesignKit {

// Makes assistive technology read a DotSlider as one adjustable element: its value is the spoken percentage,
// and increase and decrease step by a twentieth of the range. Installed once, by the first slider made.
void installDotSliderAccessibility();

} // namespace DesignKit

/*
 * Declares a mapping without state from the held options to the options step's view model; map is
 * the one way in and puts together the results of the private static builders.
 */
#pragma once

#include "RecordingFeature/UI/Choices/OptionsViewModel.h"

namespace RecordingFeature {

class OptionsViewModelMapper {
public:
    using Input = OptionsInput;
    using Output = OptionsViewModel;

    OptionsViewModel map(const OptionsInput& input) const;

private:
    static OptionRowViewModel<SoundChoice> sound(const OptionsInput& input);
    static OptionRowViewModel<std::optional<std::string>> camera(const OptionsInput& input);
    static OptionRowViewModel<int> countdown(const OptionsInput& input);
    static OptionRowViewModel<int> frameRate(const OptionsInput& input);
    static std::optional<std::string> previewCameraID(const OptionsInput& input);
};

} // namespace RecordingFeature

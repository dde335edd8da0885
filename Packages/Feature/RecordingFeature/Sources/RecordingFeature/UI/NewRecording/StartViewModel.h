#pragma once

#include "RecordingFeature/UI/Sources/SourceCardsViewModel.h"

#include <string>

namespace RecordingFeature {

// The start bar: the button with its tooltip, what will be recorded, how a recording ends, and the caption
// over the sample of the recording bar.
struct StartViewModel {
    std::string buttonTitle;
    std::string help;
    HeadlineViewModel headline;
    std::string hint;
    std::string barCaption;

    // With the initial source cards' headline and the stop key's own caption.
    static const StartViewModel& initial();

    bool operator==(const StartViewModel&) const = default;
};

class StartViewModelMapper {
public:
    using Input = HeadlineViewModel;
    using Output = StartViewModel;

    // `hotKey`: the caption of the global stop key (CaptureKit's StopHotKey::label()).
    explicit StartViewModelMapper(std::string hotKey) : hotKey_(std::move(hotKey)) {}

    StartViewModel map(const HeadlineViewModel& headline) const;

private:
    std::string hotKey_;
};

} // namespace RecordingFeature

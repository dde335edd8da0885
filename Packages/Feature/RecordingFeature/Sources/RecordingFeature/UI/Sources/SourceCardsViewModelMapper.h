#pragma once

#include "RecordingFeature/UI/Sources/SourceCardsViewModel.h"

namespace RecordingFeature {

class SourceCardsViewModelMapper {
public:
    using Input = SourceCardsInput;
    using Output = SourceCardsViewModel;

    SourceCardsViewModel map(const SourceCardsInput& input) const;

    // The name a chosen source goes by in the lists, or none when it is not listed.
    static std::optional<std::string> title(const SourceID& source, const SourcesViewModel& sources);

private:
    static std::vector<KindTileViewModel> kinds(SourceKind chosen);
    static std::vector<SourceCardViewModel> cards(const SourceCardsInput& input);
    static SourceCardViewModel areaCard(const SourceItemViewModel& display, const std::optional<SourceID>& chosen);
    static std::optional<std::string> prompt(const SourceCardsInput& input);
    static HeadlineViewModel headline(const SourceCardsInput& input);
};

} // namespace RecordingFeature

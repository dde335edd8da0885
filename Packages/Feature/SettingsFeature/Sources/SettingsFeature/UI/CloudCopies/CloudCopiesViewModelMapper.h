#pragma once

#include "SettingsFeature/Domain/CloudCopies.h"
#include "SettingsFeature/UI/CloudCopies/CloudCopiesViewModel.h"

#include <MappingKit/Mapping.h>

#include <utility>

namespace SettingsFeature {

// Every word and tone of the copies section, from one standing of the keeper. Pure: runs off the GUI thread.
struct CloudCopiesViewModelMapper {
    using Input = CloudCopies;
    using Output = CloudCopiesViewModel;

    CloudCopiesViewModel map(const CloudCopies& copies) const;

private:
    static std::optional<std::string> standingLine(const CloudCopies& copies);
    static std::pair<std::optional<std::string>, NoteTone> roomNote(const CloudCopies& copies, bool isShort);
};

static_assert(MappingKit::Mapping<CloudCopiesViewModelMapper>);

} // namespace SettingsFeature

#include "EditorFeature/Data/Mapper/EditorLayoutMapper.h"

#include <FoundationKit/NumberText.h>

#include <cmath>

namespace EditorFeature {

EditorLayout EditorLayoutMapper::map(const EditorLayoutDataModel& stored, const std::optional<std::string>& scripted)
{
    if (!scripted) return EditorLayout{stored.tracks, stored.folded, false, true};
    auto number = FoundationKit::readNumber(*scripted);
    if (number && !std::isfinite(*number)) number.reset();
    return EditorLayout{number, *scripted == "folded", *scripted == "alone", false};
}

} // namespace EditorFeature

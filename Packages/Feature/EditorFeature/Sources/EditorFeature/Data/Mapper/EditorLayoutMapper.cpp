/*
 * Builds the layout from the stored values or, when a script gives a word, from that word alone,
 * with the last flag then false.
 */
#include "EditorFeature/Data/Mapper/EditorLayoutMapper.h"

#include <FoundationKit/NumberText.h>

namespace EditorFeature {

EditorLayout EditorLayoutMapper::map(const EditorLayoutDataModel& stored, const std::optional<std::string>& scripted)
{
    if (!scripted) return EditorLayout{stored.tracks, stored.folded, false, true};
    const auto number = FoundationKit::readNumber(*scripted);
    return EditorLayout{number, *scripted == "folded", *scripted == "alone", false};
}

} // namespace EditorFeature

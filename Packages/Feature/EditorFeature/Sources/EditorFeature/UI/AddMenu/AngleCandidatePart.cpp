/*
 * Turns a candidate recording into the part the menu keeps, joining its length, label and a note
 * on missing sound into one detail text.
 */
#include "EditorFeature/UI/AddMenu/AngleCandidatePart.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/ClockText.h>

namespace EditorFeature {

AngleCandidatePart AngleCandidatePartMapper::map(const AngleCandidate& candidate) const
{
    std::string detail = DesignKit::clockText(candidate.duration, false).toStdString();
    detail += EditorStrings::AddMenu::separator;
    detail += EditorStrings::Names::label(candidate.kind, candidate.origin);
    // No separator is added before this text, so it has to bring its own.
    if (!candidate.hasSound) detail += EditorStrings::AddMenu::noSound;
    return {candidate.id, candidate.name, std::move(detail), candidate.hasSound, candidate.carried};
}

} // namespace EditorFeature

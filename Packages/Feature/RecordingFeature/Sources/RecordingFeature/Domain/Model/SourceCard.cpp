/*
 * Builds a card's text identity from its subject's case and number alone, so a changed title keeps
 * it.
 */
#include "RecordingFeature/Domain/Model/SourceCard.h"

namespace RecordingFeature {

std::string SourceCard::id() const
{
    if (const auto* display = std::get_if<Subject::Display>(&subject.value))
        return "display " + std::to_string(display->number);
    return "window " + std::to_string(std::get<Subject::Window>(subject.value).number);
}

} // namespace RecordingFeature

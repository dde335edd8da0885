#include "RecordingFeature/RecordingStrings.h"

namespace RecordingFeature::RecordingStrings {

std::string window(const std::optional<std::string>& app, const std::optional<std::string>& title)
{
    const std::string name = app.value_or("");
    if (title && !title->empty() && *title != name) return name.empty() ? *title : name + " \u2014 " + *title;
    return name.empty() ? "Window" : name;
}

} // namespace RecordingFeature::RecordingStrings

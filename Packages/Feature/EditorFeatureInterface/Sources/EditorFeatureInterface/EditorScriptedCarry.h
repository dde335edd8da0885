#pragma once

#include <string>

namespace EditorFeatureInterface {

// The transition drag of an opening script.
struct EditorScriptedCarry {
    std::string kind; // the transition kind by its name; a name that is no kind drops the whole drag
    double x = 0;     // the point the drag goes to, as the transitions' drag reads points
    double y = 0;
    bool letsGo = false; // let go at the point rather than hold there

    bool operator==(const EditorScriptedCarry&) const = default;
};

} // namespace EditorFeatureInterface

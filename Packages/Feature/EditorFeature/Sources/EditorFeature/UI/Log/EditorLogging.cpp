/*
 * Binds the two logging functions to the real channels or to nothing.
 */
#include "EditorFeature/UI/Log/EditorLogging.h"

#include "EditorFeature/UI/Log/EditorLog.h"

namespace EditorFeature {

EditorLogging EditorLogging::liveValue()
{
    // The channel is looked up at each call, so building this value creates none.
    return {[](const std::string& line) { EditorLog::write(EditorLog::drag(), line); },
            [](const std::string& line) { EditorLog::write(EditorLog::layout(), line); }};
}

EditorLogging EditorLogging::testValue()
{
    return {[](const std::string&) {}, [](const std::string&) {}};
}

} // namespace EditorFeature

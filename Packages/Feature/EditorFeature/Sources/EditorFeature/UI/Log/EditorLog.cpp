#include "EditorFeature/UI/Log/EditorLog.h"

#include <FoundationKit/Log.h>

#include <string>

namespace EditorFeature::EditorLog {

const QLoggingCategory& drag()
{
    static const QLoggingCategory& channel = FoundationKit::logCategory("drag");
    return channel;
}

const QLoggingCategory& layout()
{
    static const QLoggingCategory& channel = FoundationKit::logCategory("layout");
    return channel;
}

void write(const QLoggingCategory& channel, std::string_view line)
{
    // The line is an argument, never the format: a "%" in a file name is written as it stands.
    const std::string text(line);
    qCInfo(channel, "%s", text.c_str());
}

} // namespace EditorFeature::EditorLog

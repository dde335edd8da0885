/*
 * Logs each refusal and passes it on to one process-wide handler, if one is set.
 */
#include "DesignKit/DesktopRefusals.h"

#include <FoundationKit/Log.h>

namespace DesignKit {

namespace {

std::function<void(const std::string&)>& route()
{
    static std::function<void(const std::string&)> tell;
    return tell;
}

} // namespace

void routeDesktopRefusals(std::function<void(const std::string& text)> tell)
{
    // Replaces the earlier handler; an empty function leaves only the log.
    route() = std::move(tell);
}

void tellDesktopRefusal(const std::string& text)
{
    qCInfo(FoundationKit::logCategory("window"), "%s", text.c_str());
    if (route()) route()(text);
}

} // namespace DesignKit

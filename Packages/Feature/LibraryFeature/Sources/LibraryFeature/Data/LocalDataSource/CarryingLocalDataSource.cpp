/*
 * Passes carry requests and the stream of carried recordings through to two injected closures,
 * logging each on the way.
 */
#include "LibraryFeature/Data/LocalDataSource/CarryingLocalDataSource.h"

#include <FoundationKit/Log.h>
#include <MappingKit/StreamMapping.h>

namespace LibraryFeature {

using FoundationKit::Uuid;

namespace {

// The first 8 characters of the id's text, enough to follow one recording through the log.
std::string shortName(const Uuid& id)
{
    return id.toString().substr(0, 8);
}

} // namespace

void CarryingLocalDataSource::carry(Uuid id) const
{
    qCInfo(FoundationKit::logCategory("drag"), "list: taken out %s", shortName(id).c_str());
    carryClosure_(id);
}

AsyncKit::AsyncStream<std::optional<Uuid>> CarryingLocalDataSource::carried() const
{
    // The mapping returns the id unchanged and exists for its log line; a buffer of one keeps just
    // the newest unread value.
    return MappingKit::mapped(carriedClosure_(), AsyncKit::BufferingPolicy::newest(1), [](const std::optional<Uuid>& id) {
        const std::string name = id ? shortName(*id) : std::string("nothing");
        qCInfo(FoundationKit::logCategory("drag"), "list: carried %s", name.c_str());
        return id;
    });
}

} // namespace LibraryFeature

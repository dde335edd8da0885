#include "RodeDid/Cut.h"

namespace RodeDid {

namespace Json = FoundationKit::Json;

Cut Cut::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Cut cut;
    cut.id = Json::required<FoundationKit::Uuid>(value, "id");
    cut.start = Json::required<double>(value, "start");
    cut.end = Json::required<double>(value, "end");
    cut.transition = Json::optional<Transition>(value, "transition");
    return cut;
}

Json::Value Cut::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "id", id);
    Json::put(v, "start", start);
    Json::put(v, "end", end);
    Json::put(v, "transition", transition);
    return v;
}

} // namespace RodeDid

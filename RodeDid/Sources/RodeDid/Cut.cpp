#include "RodeDid/Cut.h"

#include <cmath>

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

namespace {

// Kept here so the in-order check, run on every edit of a long list, compares without a call per pair.
inline bool before(const Cut& a, const Cut& b)
{
    return a.start < b.start || (a.start == b.start && a.end < b.end);
}

} // namespace

bool cutBefore(const Cut& a, const Cut& b)
{
    return before(a, b);
}

bool cutsInOrder(const std::vector<Cut>& cuts)
{
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        if (std::isnan(cuts[i].start) || std::isnan(cuts[i].end)) return false;
        if (i > 0 && before(cuts[i], cuts[i - 1])) return false;
    }
    return true;
}

} // namespace RodeDid

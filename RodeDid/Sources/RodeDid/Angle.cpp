/*
 * Turns an angle, its spans and its pieces into JSON objects and back. Reading starts from a
 * default-made value and fills it field by field, so a field's initial value in the header lasts
 * only until its key is read. The two directions share their key names, so a key renamed on one
 * side must be renamed on the other, or saved records stop loading.
 */
#include "RodeDid/Angle.h"

#include "RodeDid/RecordReading.h"

namespace RodeDid {

namespace Json = FoundationKit::Json;
using FoundationKit::Uuid;

Angle::Span Angle::Span::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Span span;
    span.start = Json::required<double>(value, "start");
    span.end = Json::required<double>(value, "end");
    span.from = Json::required<double>(value, "from");
    return span;
}

Json::Value Angle::Span::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "start", start);
    Json::put(v, "end", end);
    Json::put(v, "from", from);
    return v;
}

Angle::Piece Angle::Piece::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Piece piece;
    // Replaces the random id a new Piece starts with, so a piece keeps its identity through saving
    // and loading and can still be found by it.
    piece.id = Json::required<Uuid>(value, "id");
    piece.start = Json::required<double>(value, "start");
    piece.end = Json::required<double>(value, "end");
    return piece;
}

Json::Value Angle::Piece::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "id", id);
    Json::put(v, "start", start);
    Json::put(v, "end", end);
    return v;
}

Angle Angle::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Angle angle;
    // The name is later joined to the take's folder by Take::url, so it is read as a file name and
    // not as free text.
    angle.file = RecordReading::requiredFileName(value, "file");
    angle.name = Json::required<std::string>(value, "name");
    angle.recording = Json::optional<Uuid>(value, "recording");
    angle.duration = Json::required<double>(value, "duration");
    angle.pixelWidth = Json::required<std::int64_t>(value, "pixelWidth");
    angle.pixelHeight = Json::required<std::int64_t>(value, "pixelHeight");
    angle.spans = Json::required<std::vector<Span>>(value, "spans");
    // From here on a missing key is accepted: the angle then counts as not matched, not hidden and
    // without pieces. The spans above have no such fallback.
    angle.matched = Json::optional<bool>(value, "matched").value_or(false);
    angle.isHidden = Json::optional<bool>(value, "isHidden").value_or(false);
    angle.pieces = Json::optional<std::vector<Piece>>(value, "pieces").value_or(std::vector<Piece>{});
    return angle;
}

Json::Value Angle::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "file", file);
    Json::put(v, "name", name);
    Json::put(v, "recording", recording);
    Json::put(v, "duration", duration);
    Json::put(v, "pixelWidth", pixelWidth);
    Json::put(v, "pixelHeight", pixelHeight);
    Json::put(v, "spans", spans);
    Json::put(v, "matched", matched);
    Json::put(v, "isHidden", isHidden);
    Json::put(v, "pieces", pieces);
    return v;
}

} // namespace RodeDid

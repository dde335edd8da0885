#include "RodeDid/Webcam.h"

#include "RodeDid/RecordReading.h"

#include <FoundationKit/FileName.h>

namespace RodeDid {

namespace Json = FoundationKit::Json;

Webcam Webcam::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Webcam webcam;
    // A name that is not one plain file name is malformed and falls back like any other bad member.
    if (auto file = RecordReading::lenientOptional<std::string>(value, "file")) {
        if (FoundationKit::isPlainFileName(*file)) {
            webcam.file = *file;
        } else {
            RecordReading::logDropped("camera file name", "\"" + *file + "\" is not a plain file name");
        }
    }
    webcam.offset = Json::lenient(value, "offset", webcam.offset);
    return webcam;
}

Json::Value Webcam::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "file", file);
    Json::put(v, "offset", offset);
    return v;
}

} // namespace RodeDid

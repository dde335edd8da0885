/*
 * Converts the two flags for recorded sounds to and from a JSON object; the keys in both
 * directions must stay the same.
 */
#include "RodeDid/Sound.h"

namespace RodeDid {

namespace Json = FoundationKit::Json;

Sound Sound::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Sound sound;
    sound.system = Json::required<bool>(value, "system");
    sound.microphone = Json::required<bool>(value, "microphone");
    return sound;
}

Json::Value Sound::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "system", system);
    Json::put(v, "microphone", microphone);
    return v;
}

} // namespace RodeDid

/*
 * Converts a take's sound settings to and from JSON, nested as the types are: a mix holds levels
 * and clips, a clip holds a level, and a level may hold parts. Parts, levels and clips throw on a
 * missing or bad required field, and Mix::fromJson is where such failures are absorbed.
 */
#include "RodeDid/Mix.h"

#include "RodeDid/RecordReading.h"

namespace RodeDid {

namespace Json = FoundationKit::Json;
using FoundationKit::Uuid;

Mix::Part Mix::Part::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Part part;
    part.id = Json::required<Uuid>(value, "id");
    part.start = Json::required<double>(value, "start");
    part.end = Json::required<double>(value, "end");
    part.volume = Json::required<double>(value, "volume");
    return part;
}

Json::Value Mix::Part::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "id", id);
    Json::put(v, "start", start);
    Json::put(v, "end", end);
    Json::put(v, "volume", volume);
    return v;
}

Mix::Level Mix::Level::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Level level;
    level.volume = Json::required<double>(value, "volume");
    level.muted = Json::required<bool>(value, "muted");
    // Stays optional through loading, since a missing list and an empty one sound different: the
    // first plays at volume throughout, the second is silent.
    level.parts = Json::optional<std::vector<Part>>(value, "parts");
    return level;
}

Json::Value Mix::Level::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "volume", volume);
    Json::put(v, "muted", muted);
    Json::put(v, "parts", parts);
    return v;
}

Mix::Clip Mix::Clip::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Clip clip;
    clip.id = Json::required<Uuid>(value, "id");
    // Goes through the file name reader, unlike the name below, which is plain text and never
    // checked as a file name here.
    clip.file = RecordReading::requiredFileName(value, "file");
    clip.name = Json::required<std::string>(value, "name");
    clip.start = Json::required<double>(value, "start");
    clip.duration = Json::required<double>(value, "duration");
    clip.from = Json::optional<double>(value, "from");
    clip.length = Json::optional<double>(value, "length");
    clip.track = Json::optional<Uuid>(value, "track");
    // Strict here, so a clip with a broken level fails as a whole instead of playing at a default
    // volume.
    clip.level = Json::required<Level>(value, "level");
    clip.fadeIn = Json::optional<double>(value, "fadeIn");
    clip.fadeOut = Json::optional<double>(value, "fadeOut");
    return clip;
}

// The keys must match those in fromJson: a changed required key would make the clip fail on its
// next load, and a changed optional one would quietly lose its value.
Json::Value Mix::Clip::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "id", id);
    Json::put(v, "file", file);
    Json::put(v, "name", name);
    Json::put(v, "start", start);
    Json::put(v, "duration", duration);
    Json::put(v, "from", from);
    Json::put(v, "length", length);
    Json::put(v, "track", track);
    Json::put(v, "level", level);
    Json::put(v, "fadeIn", fadeIn);
    Json::put(v, "fadeOut", fadeOut);
    return v;
}

Mix Mix::fromJson(const Json::Value& value)
{
    // The leniency starts below this check: a value that is not an object still throws.
    Json::requireObject(value);
    Mix mix;
    // The fallback is the freshly built member, so a level that fails to read becomes volume 1,
    // unmuted and without parts, while the other level and the clips still load.
    mix.system = Json::lenient(value, "system", mix.system);
    mix.microphone = Json::lenient(value, "microphone", mix.microphone);
    mix.clips = RecordReading::lenientList<Clip>(value, "clips", "sound clip");
    return mix;
}

Json::Value Mix::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "system", system);
    Json::put(v, "microphone", microphone);
    Json::put(v, "clips", clips);
    return v;
}

} // namespace RodeDid

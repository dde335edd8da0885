/*
 * Reads and writes a take's document, builds the paths of its files and answers for settings the
 * take may lack. Absent looks are replaced by defaults only when asked for, so the stored
 * optionals stay empty. Reading checks the duration and the names of the media and track files;
 * trims and cuts are taken as stored and brought into range and order when the reel is laid out.
 */
#include "RodeDid/Take.h"

#include "RodeDid/RecordReading.h"

#include <algorithm>
#include <array>

namespace RodeDid {

namespace Json = FoundationKit::Json;
using FoundationKit::Date;
using FoundationKit::Uuid;

namespace {

// Reading looks only through these lists, so a new case has to be added here as well as to
// toString.
constexpr std::array sourceKinds{Take::Source::Kind::display, Take::Source::Kind::window,
                                 Take::Source::Kind::region, Take::Source::Kind::camera};
constexpr std::array sourceOrigins{Take::Source::Origin::video, Take::Source::Origin::picture};
constexpr double longestDuration = 24 * 60 * 60;

} // namespace

std::string_view toString(Take::Source::Kind value)
{
    switch (value) {
    case Take::Source::Kind::display: return "display";
    case Take::Source::Kind::window: return "window";
    case Take::Source::Kind::region: return "region";
    case Take::Source::Kind::camera: return "camera";
    }
    // Reached only by a value outside the enum, since each named kind returns above.
    return "display";
}

std::string_view toString(Take::Source::Origin value)
{
    return value == Take::Source::Origin::picture ? "picture" : "video";
}

std::optional<Take::Source::Kind> fromString(FoundationKit::EnumTag<Take::Source::Kind>, std::string_view text)
{
    return FoundationKit::findCase(sourceKinds, text);
}

std::optional<Take::Source::Origin> fromString(FoundationKit::EnumTag<Take::Source::Origin>, std::string_view text)
{
    return FoundationKit::findCase(sourceOrigins, text);
}

Take::Source Take::Source::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Source s;
    s.kind = Json::required<Kind>(value, "kind");
    s.title = Json::required<std::string>(value, "title");
    s.width = Json::required<double>(value, "width");
    s.height = Json::required<double>(value, "height");
    s.pixelWidth = Json::required<std::int64_t>(value, "pixelWidth");
    s.pixelHeight = Json::required<std::int64_t>(value, "pixelHeight");
    s.origin = Json::optional<Origin>(value, "origin");
    return s;
}

Json::Value Take::Source::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "kind", kind);
    Json::put(v, "title", title);
    Json::put(v, "width", width);
    Json::put(v, "height", height);
    Json::put(v, "pixelWidth", pixelWidth);
    Json::put(v, "pixelHeight", pixelHeight);
    Json::put(v, "origin", origin);
    return v;
}

// In a filesystem join an absolute right side would replace the folder; fromJson admits only a
// plain file name for media, which keeps a take read from its document inside it.
std::filesystem::path Take::videoURL() const
{
    return folder / media.value_or("screen.mov");
}

std::filesystem::path Take::trackURL() const
{
    return folder / trackFile.value_or("cursor.json");
}

std::filesystem::path Take::soundsURL() const
{
    return folder / "audio";
}

std::filesystem::path Take::url(const Mix::Clip& clip) const
{
    return soundsURL() / clip.file;
}

// Unlike the video and the track, the webcam has no default file name: without a webcam there is
// no path.
std::optional<std::filesystem::path> Take::webcamURL() const
{
    if (!webcam) return std::nullopt;
    return folder / webcam->file;
}

std::filesystem::path Take::cursorsURL() const
{
    return folder / "cursors";
}

WebcamLook Take::facing() const
{
    return webcamLook.value_or(WebcamLook{});
}

// A take without a zoom style does not zoom, so isOn is cleared here whatever a new ZoomStyle
// starts with.
ZoomStyle Take::zooming() const
{
    if (zoom) return *zoom;
    ZoomStyle off;
    off.isOn = false;
    return off;
}

Backdrop Take::framing() const
{
    return backdrop.value_or(Backdrop{});
}

// Returns a copy, so changes to it reach the take only when assigned back to mix.
Mix Take::levels() const
{
    return mix.value_or(Mix{});
}

// Added clips count even if muted or trimmed to nothing. A take that recorded no sound but has one
// clip gives true here, while soundKinds is empty.
bool Take::hasSound() const
{
    return (sound && sound->isAny()) || (mix && !mix->clips.empty());
}

std::vector<SoundKind> Take::soundKinds() const
{
    std::vector<SoundKind> kinds;
    if (sound && sound->system) kinds.push_back(SoundKind::system);
    if (sound && sound->microphone) kinds.push_back(SoundKind::microphone);
    return kinds;
}

FoundationKit::Size Take::pixelSize() const
{
    // Each side is at least 1, so a stored 0 by 1080 gives 1 by 1080 and callers can divide by
    // either.
    return {double(std::max<std::int64_t>(source.pixelWidth, 1)), double(std::max<std::int64_t>(source.pixelHeight, 1))};
}

// The folder is not part of the document: whoever reads a take must set it before asking for any
// of its paths.
Take Take::fromJson(const Json::Value& value)
{
    Json::requireObject(value);
    Take t;
    t.id = Json::required<Uuid>(value, "id");
    t.name = Json::required<std::string>(value, "name");
    t.created = Json::required<Date>(value, "created");
    t.duration = Json::required<double>(value, "duration");
    // The pointer path lays a grid over the whole duration; only a damaged file holds a negative one or one
    // longer than a day, and it must not make the player allocate without end.
    if (!(t.duration >= 0 && t.duration <= longestDuration)) {
        // Both bounds are allowed: 0 and 86400 seconds pass, 86401 does not. The negated test also
        // refuses NaN, which fails every comparison.
        throw Json::Error(Json::Error::Kind::badValue, "\"duration\": out of range");
    }
    t.source = Json::required<Source>(value, "source");
    t.fps = Json::required<std::int64_t>(value, "fps");
    t.style = Json::required<CursorStyle>(value, "style");
    // Not checked against the duration here; kept clamps them on use. With a duration of 10, a
    // trimEnd of 12 counts as 10.
    t.trimStart = Json::optional<double>(value, "trimStart");
    t.trimEnd = Json::optional<double>(value, "trimEnd");
    t.introFade = Json::optional<double>(value, "introFade");
    t.outroFade = Json::optional<double>(value, "outroFade");
    // Kept in the stored order. If that is not the order of cutsInOrder, reel sorts a copy each
    // time it is called.
    t.cuts = Json::optional<std::vector<Cut>>(value, "cuts");
    t.sound = Json::optional<Sound>(value, "sound");
    t.zoom = Json::optional<ZoomStyle>(value, "zoom");
    t.backdrop = Json::optional<Backdrop>(value, "backdrop");
    t.mix = Json::optional<Mix>(value, "mix");
    t.media = RecordReading::optionalFileName(value, "media");
    t.trackFile = RecordReading::optionalFileName(value, "trackFile");
    t.webcam = Json::optional<Webcam>(value, "webcam");
    t.webcamLook = Json::optional<WebcamLook>(value, "webcamLook");
    t.angles = Json::optional<std::vector<Angle>>(value, "angles");
    t.original = Json::optional<std::string>(value, "original");
    t.cloudCopy = Json::optional<std::string>(value, "cloudCopy");
    // The key differs from the field's name; toJson writes it back under the same "angle", apart
    // from the list in "angles".
    t.formerAngle = Json::optional<Angle>(value, "angle");
    return t;
}

// Each key must match the one fromJson reads, or the value is lost or the take refused at the next
// reading.
Json::Value Take::toJson() const
{
    Json::Value v = Json::Value::object();
    Json::put(v, "id", id);
    Json::put(v, "name", name);
    Json::put(v, "created", created);
    Json::put(v, "duration", duration);
    Json::put(v, "source", source);
    Json::put(v, "fps", fps);
    Json::put(v, "style", style);
    Json::put(v, "trimStart", trimStart);
    Json::put(v, "trimEnd", trimEnd);
    Json::put(v, "introFade", introFade);
    Json::put(v, "outroFade", outroFade);
    Json::put(v, "cuts", cuts);
    Json::put(v, "sound", sound);
    Json::put(v, "zoom", zoom);
    Json::put(v, "backdrop", backdrop);
    Json::put(v, "mix", mix);
    Json::put(v, "media", media);
    Json::put(v, "trackFile", trackFile);
    Json::put(v, "webcam", webcam);
    Json::put(v, "webcamLook", webcamLook);
    Json::put(v, "angles", angles);
    Json::put(v, "original", original);
    Json::put(v, "cloudCopy", cloudCopy);
    Json::put(v, "angle", formerAngle);
    return v;
}

} // namespace RodeDid

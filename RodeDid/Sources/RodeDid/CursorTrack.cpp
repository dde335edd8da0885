/*
 * Stores a recorded pointer track as JSON, reads it back, and answers questions about it by time.
 * The small converters above the methods each handle one record; the reading ones throw on bad
 * input, and CursorTrack::read turns those errors into an empty result, so a track is loaded whole
 * or not at all. The samples live in three parallel lists, t, x and y, where one index means one
 * sample. Looking up a position relies on t being ascending, whereas the breaks may come in any
 * order.
 */
#include "RodeDid/CursorTrack.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/FileName.h>
#include <FoundationKit/Json.h>

#include <algorithm>
#include <cmath>

namespace RodeDid {

namespace Json = FoundationKit::Json;
using FoundationKit::Point;

namespace {

Json::Value clickToJson(const CursorTrack::Click& c)
{
    Json::Value v = Json::Value::object();
    Json::put(v, "down", c.down);
    Json::put(v, "up", c.up);
    Json::put(v, "button", c.button);
    Json::put(v, "x", c.x);
    Json::put(v, "y", c.y);
    return v;
}

CursorTrack::Click clickFromJson(const Json::Value& v)
{
    CursorTrack::Click c;
    c.down = Json::required<double>(v, "down");
    c.up = Json::required<double>(v, "up");
    c.button = Json::required<int>(v, "button");
    c.x = Json::required<double>(v, "x");
    c.y = Json::required<double>(v, "y");
    return c;
}

Json::Value lookToJson(const CursorTrack::Look& l)
{
    Json::Value v = Json::Value::object();
    Json::put(v, "t", l.t);
    Json::put(v, "kind", l.kind);
    Json::put(v, "image", l.image);
    return v;
}

CursorTrack::Look lookFromJson(const Json::Value& v)
{
    CursorTrack::Look l;
    l.t = Json::required<double>(v, "t");
    l.kind = Json::required<CursorKind>(v, "kind");
    // Optional, so a look without a picture key still loads; a missing time or kind fails the
    // whole track.
    l.image = Json::optional<std::string>(v, "image");
    return l;
}

Json::Value pictureToJson(const CursorTrack::Picture& p)
{
    Json::Value v = Json::Value::object();
    Json::put(v, "file", p.file);
    Json::put(v, "width", p.width);
    Json::put(v, "height", p.height);
    Json::put(v, "hotX", p.hotX);
    Json::put(v, "hotY", p.hotY);
    return v;
}

CursorTrack::Picture pictureFromJson(const Json::Value& v)
{
    CursorTrack::Picture p;
    p.file = Json::required<std::string>(v, "file");
    // The name is joined to the take's "cursors" folder: a path here could reach any file.
    if (!FoundationKit::isPlainFileName(p.file)) {
        throw Json::Error(Json::Error::Kind::badValue, "a pointer picture's file is not a plain file name");
    }
    p.width = Json::required<double>(v, "width");
    p.height = Json::required<double>(v, "height");
    p.hotX = Json::required<double>(v, "hotX");
    p.hotY = Json::required<double>(v, "hotY");
    return p;
}

// Strict: an element that fails to read throws out of the loop, so no shortened list is ever
// returned. A missing key and a value of the wrong type are reported as different kinds of error.
template <class T, class Read>
std::vector<T> readList(const Json::Value& object, const char* key, Read read)
{
    const Json::Value* list = Json::member(object, key);
    if (!list) throw Json::Error(Json::Error::Kind::missing, std::string("missing \"") + key + "\"");
    if (!list->is_array()) throw Json::Error(Json::Error::Kind::wrongKind, std::string("\"") + key + "\" is not an array");
    std::vector<T> result;
    result.reserve(list->size());
    for (const auto& element : *list) result.push_back(read(element));
    return result;
}

// The factor is the number of steps per unit: rounded(1.23456, 1000) rounds 1234.56 to 1235 and
// gives 1.235.
double rounded(double v, double factor)
{
    return std::round(v * factor) / factor; // std::round takes halves away from zero
}

} // namespace

Point CursorTrack::position(double time) const
{
    // The fields are public and may differ in length, so only indices present in all three lists
    // are used.
    const std::size_t count = std::min({t.size(), x.size(), y.size()});
    if (count == 0) return {0.5, 0.5};
    // The first sample later than the time; equal times are passed, so the later of two twins answers.
    const auto it = std::upper_bound(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(count), time);
    const auto i = static_cast<std::size_t>(it - t.begin());
    // Outside the samples the nearest end holds, with no extrapolation. The check for 0 must also
    // come before t[i - 1] is read, as the unsigned index would wrap.
    if (i == count) return {x[count - 1], y[count - 1]};
    if (i == 0) return {x[0], y[0]};
    const double a = t[i - 1];
    const double b = t[i];
    // With t = {1, 3}, x = {0.2, 0.6} and time 2.5, i is 1 and f is 1.5 / 2 = 0.75, so x comes out
    // as 0.2 + 0.75 * 0.4 = 0.5.
    const double f = b - a > 0 ? (time - a) / (b - a) : 0;
    return {x[i - 1] + f * (x[i] - x[i - 1]), y[i - 1] + f * (y[i] - y[i - 1])};
}

// For example, own {5, 2}, cut breaks {2, 0, 12} and duration 10 give {2, 5}: 0 and 12 are not
// strictly inside, and the second 2 is a duplicate.
std::vector<double> playedBreaks(const std::vector<double>& own, const std::vector<double>& cutBreaks,
                                 double duration)
{
    std::vector<double> breaks = own;
    breaks.insert(breaks.end(), cutBreaks.begin(), cutBreaks.end());
    // Written as a negated range test so that a NaN is dropped as well; left in, it would break
    // the ordering std::sort requires.
    std::erase_if(breaks, [duration](double b) { return !(b > 0 && b < duration); });
    std::sort(breaks.begin(), breaks.end());
    // std::unique removes only neighbouring equals, so it has to follow the sort. The comparison
    // is exact: breaks a hair apart both stay.
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

double CursorTrack::begins(double before) const
{
    // Breaks of a spliced track need not be in order: take the largest one at or before the time.
    double start = 0;
    bool found = false;
    if (breaks) {
        for (double b : *breaks) {
            // The found flag lets the first eligible break replace the initial 0 even if it is
            // negative. With breaks {6, 2, 9} and before = 7, 6 is taken, 2 is smaller and 9 is
            // too late.
            if (b <= before && (!found || b > start)) {
                start = b;
                found = true;
            }
        }
    }
    return found ? start : 0;
}

void CursorTrack::write(const std::filesystem::path& to) const
{
    Json::Value doc = Json::Value::object();
    Json::put(doc, "version", version);
    // Rounding goes into copies, so the track in memory keeps full precision and may differ from
    // the one read back. Samples under a millisecond apart can end up with equal times: 1.2341 and
    // 1.2344 both become 1.234. Clicks and looks are written unrounded.
    std::vector<double> rt(t.size()), rx(x.size()), ry(y.size());
    std::transform(t.begin(), t.end(), rt.begin(), [](double v) { return rounded(v, 1000); });
    std::transform(x.begin(), x.end(), rx.begin(), [](double v) { return rounded(v, 100000); });
    std::transform(y.begin(), y.end(), ry.begin(), [](double v) { return rounded(v, 100000); });
    Json::put(doc, "t", rt);
    Json::put(doc, "x", rx);
    Json::put(doc, "y", ry);
    Json::Value clickList = Json::Value::array();
    for (const auto& c : clicks) clickList.push_back(clickToJson(c));
    // Clicks, looks and images are written even when empty, because read rejects a file that lacks
    // any of these keys.
    doc["clicks"] = std::move(clickList);
    Json::Value lookList = Json::Value::array();
    for (const auto& l : looks) lookList.push_back(lookToJson(l));
    doc["looks"] = std::move(lookList);
    Json::Value pictures = Json::Value::object();
    for (const auto& [key, picture] : images) pictures[key] = pictureToJson(picture);
    doc["images"] = std::move(pictures);
    Json::put(doc, "breaks", breaks);
    // Encoding throws before anything touches the disk.
    const std::string bytes = Json::write(doc, Json::Style::compact);
    FoundationKit::writeFileAtomically(to, bytes);
}

std::optional<CursorTrack> CursorTrack::read(const std::filesystem::path& from)
{
    // Only these three families of error mean an unreadable track; anything else, such as
    // std::bad_alloc, passes on to the caller.
    try {
        const Json::Value doc = Json::parse(FoundationKit::readFile(from));
        CursorTrack track;
        track.version = Json::required<int>(doc, "version");
        track.t = Json::required<std::vector<double>>(doc, "t");
        track.x = Json::required<std::vector<double>>(doc, "x");
        track.y = Json::required<std::vector<double>>(doc, "y");
        track.clicks = readList<Click>(doc, "clicks", clickFromJson);
        track.looks = readList<Look>(doc, "looks", lookFromJson);
        const Json::Value* pictures = Json::member(doc, "images");
        if (!pictures) return std::nullopt;
        Json::requireObject(*pictures);
        for (const auto& [key, value] : pictures->items()) track.images.emplace(key, pictureFromJson(value));
        track.breaks = Json::optional<std::vector<double>>(doc, "breaks");
        // Keeps the rule that one index means one sample: a file with lists of unequal length is
        // refused, not cut to the shortest.
        if (track.x.size() != track.t.size() || track.y.size() != track.t.size()) return std::nullopt;
        return track;
    } catch (const Json::Error&) {
        return std::nullopt;
    } catch (const FoundationKit::FileError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace RodeDid

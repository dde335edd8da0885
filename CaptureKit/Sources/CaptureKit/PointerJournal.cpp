/*
 * Keeps a growing PointerRecord on disk as lines of JSON and rebuilds it from them. append
 * compares the record with counters of what earlier lines hold and writes the difference;
 * noteStart writes a line with the start alone. read hands each complete line to take, which adds
 * samples and looks, sets pictures by name and splices presses in from a given index. Lines build
 * on one another, so their order matters and reading stops at the first bad one. Each append must
 * get the same record, grown at its ends, with held presses let go in place.
 */
#include "CaptureKit/PointerJournal.h"

#include <FoundationKit/Json.h>
#include <FoundationKit/Log.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

namespace CaptureKit {

namespace Json = FoundationKit::Json;
using RodeDid::CursorTrack;

namespace {

const QLoggingCategory& journalLog() { return FoundationKit::logCategory("recording"); }

// Indexed by the same number as pressList and pressesFrom_, so the three orders must agree.
// Renaming a key makes take pass over that list in files written earlier.
constexpr const char* pressKeys[] = {"presses", "polled", "own"};

std::vector<PointerRecord::Press>& pressList(PointerRecord& record, std::size_t which)
{
    return which == 0 ? record.presses : which == 1 ? record.polled : record.ownPresses;
}

const std::vector<PointerRecord::Press>& pressList(const PointerRecord& record, std::size_t which)
{
    return which == 0 ? record.presses : which == 1 ? record.polled : record.ownPresses;
}

// Five entries in a fixed order, which pressFrom reads by position. A left press held since 3.2 at
// the middle of the area is [3.2, null, 0, 0.5, 0.5].
Json::Value pressJson(const PointerRecord::Press& press)
{
    return Json::Value::array({press.down, press.up ? Json::Value(*press.up) : Json::Value(nullptr), press.button,
                               press.at.x, press.at.y});
}

PointerRecord::Press pressFrom(const Json::Value& value)
{
    if (!value.is_array() || value.size() != 5) throw Json::Error(Json::Error::Kind::wrongKind, "a press");
    PointerRecord::Press press;
    press.down = Json::readDouble(value[0]);
    if (!value[1].is_null()) press.up = Json::readDouble(value[1]);
    press.button = int(Json::readInteger(value[2]));
    press.at = FoundationKit::Point(Json::readDouble(value[3]), Json::readDouble(value[4]));
    return press;
}

// One line into the record, all of it or (when it is not a line of ours: Json::Error) none of it.
void take(PointerJournal::Read& read, const Json::Value& line)
{
    Json::requireObject(line);
    // Everything is parsed into locals, and the record is touched only after the last check, so a
    // throw midway leaves it as the previous line left it.
    std::optional<double> start;
    if (const auto* at = Json::member(line, "start")) start = Json::readDouble(*at);
    const auto t = Json::optional<std::vector<double>>(line, "t").value_or(std::vector<double>{});
    const auto x = Json::optional<std::vector<double>>(line, "x").value_or(std::vector<double>{});
    const auto y = Json::optional<std::vector<double>>(line, "y").value_or(std::vector<double>{});
    // One index reads all three lists. A line without samples has three empty ones and passes.
    if (t.size() != x.size() || t.size() != y.size()) throw Json::Error(Json::Error::Kind::badValue, "samples");
    std::vector<CursorTrack::Look> looks;
    if (const auto* each = Json::member(line, "looks")) {
        if (!each->is_array()) throw Json::Error(Json::Error::Kind::wrongKind, "looks");
        for (const auto& value : *each) {
            CursorTrack::Look look;
            look.t = Json::required<double>(value, "t");
            const auto kind = Json::required<std::string>(value, "kind");
            // A kind that is not known keeps its look, as other, instead of ending the reading.
            look.kind = fromString(FoundationKit::EnumTag<RodeDid::CursorKind>{}, kind).value_or(RodeDid::CursorKind::other);
            look.image = Json::optional<std::string>(value, "image");
            looks.push_back(look);
        }
    }
    std::map<std::string, CursorTrack::Picture> pictures;
    if (const auto* each = Json::member(line, "pictures")) {
        if (!each->is_object()) throw Json::Error(Json::Error::Kind::wrongKind, "pictures");
        for (const auto& [name, value] : each->items()) {
            pictures[name] = CursorTrack::Picture{Json::required<std::string>(value, "file"),
                                                  Json::required<double>(value, "width"),
                                                  Json::required<double>(value, "height"),
                                                  Json::required<double>(value, "hotX"),
                                                  Json::required<double>(value, "hotY")};
        }
    }
    std::array<std::optional<std::pair<std::size_t, std::vector<PointerRecord::Press>>>, 3> presses;
    for (std::size_t which = 0; which < 3; ++which) {
        const auto* part = Json::member(line, pressKeys[which]);
        if (!part) continue;
        // A negative number turns into a huge one here and is refused by the next check. A value
        // equal to the size passes: the list then just continues.
        const auto from = std::size_t(Json::required<std::int64_t>(*part, "from"));
        if (from > pressList(read.record, which).size()) throw Json::Error(Json::Error::Kind::badValue, "presses");
        const auto* each = Json::member(*part, "list");
        if (!each || !each->is_array()) throw Json::Error(Json::Error::Kind::wrongKind, "presses");
        std::vector<PointerRecord::Press> list;
        for (const auto& press : *each) list.push_back(pressFrom(press));
        presses[which] = std::pair{from, std::move(list)};
    }

    if (start) read.start = start;
    PointerRecord& record = read.record;
    record.times.insert(record.times.end(), t.begin(), t.end());
    record.xs.insert(record.xs.end(), x.begin(), x.end());
    record.ys.insert(record.ys.end(), y.begin(), y.end());
    record.looks.insert(record.looks.end(), looks.begin(), looks.end());
    for (auto& [name, picture] : pictures) record.pictures[name] = std::move(picture);
    for (std::size_t which = 0; which < 3; ++which) {
        if (!presses[which]) continue;
        auto& list = pressList(record, which);
        // Cuts off the presses this line writes anew; from is at most the size, so this never
        // lengthens the list. With A, B, C read and a line from 1 holding B, C, D, A stays and the
        // result is A, B, C, D, with B now let go.
        list.resize(presses[which]->first);
        list.insert(list.end(), presses[which]->second.begin(), presses[which]->second.end());
    }
}

} // namespace

PointerJournal::PointerJournal(const std::filesystem::path& file) : path_(file)
{
    // Append mode keeps what the file already holds; the e closes it in programs this one
    // executes.
    file_ = std::fopen(file.c_str(), "ae");
    if (!file_) qCWarning(journalLog(), "The pointer cannot be kept in %s as it is recorded: %s", file.c_str(), std::strerror(errno));
}

PointerJournal::~PointerJournal()
{
    if (file_) std::fclose(file_);
}

void PointerJournal::writeLine(const std::string& line)
{
    if (!file_) return;
    // Each line reaches the system at once: a process that is killed loses nothing it wrote.
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0) {
        qCWarning(journalLog(), "The pointer could not be kept in %s: %s", path_.c_str(), std::strerror(errno));
        // A failed write may have left half a line, so the journal gives up for good: with file_
        // null, later calls write nothing.
        std::fclose(file_);
        file_ = nullptr;
    }
}

void PointerJournal::noteStart(double hostTime)
{
    Json::Value line = Json::Value::object();
    line["start"] = hostTime;
    writeLine(line.dump());
}

void PointerJournal::append(const PointerRecord& record)
{
    if (!file_) return;
    Json::Value line = Json::Value::object();
    // Samples are only ever added, so the count already written marks where the new ones begin. xs
    // and ys are cut at the same place and must be as long as times.
    if (record.times.size() > samples_) {
        const auto from = std::ptrdiff_t(samples_);
        line["t"] = std::vector<double>(record.times.begin() + from, record.times.end());
        line["x"] = std::vector<double>(record.xs.begin() + from, record.xs.end());
        line["y"] = std::vector<double>(record.ys.begin() + from, record.ys.end());
    }
    if (record.looks.size() > looks_) {
        Json::Value looks = Json::Value::array();
        for (std::size_t index = looks_; index < record.looks.size(); ++index) {
            const auto& look = record.looks[index];
            Json::Value each{{"t", look.t}, {"kind", std::string(toString(look.kind))}};
            if (look.image) each["image"] = *look.image;
            looks.push_back(each);
        }
        line["looks"] = looks;
    }
    for (const auto& [name, picture] : record.pictures) {
        // A picture is written once per name; a later change under the same name does not reach
        // the file.
        if (pictures_.count(name)) continue;
        line["pictures"][name] = Json::Value{{"file", picture.file}, {"width", picture.width}, {"height", picture.height},
                                             {"hotX", picture.hotX}, {"hotY", picture.hotY}};
    }
    // Worked out aside and taken over only once the line is written.
    std::array<std::size_t, 3> nextFrom = pressesFrom_;
    for (std::size_t which = 0; which < 3; ++which) {
        const auto& list = pressList(record, which);
        const std::size_t from = std::min(pressesFrom_[which], list.size());
        std::size_t held = list.size();
        for (std::size_t index = from; index < list.size(); ++index) {
            // The next line must start at the first press still held, since its release will
            // change an entry already written. With A let go, B held and C let go, the next line
            // starts at 1 and repeats C as well. While B stays held, each append writes it again.
            if (!list[index].up) {
                held = index;
                break;
            }
        }
        nextFrom[which] = held;
        // Nothing new and nothing held: the line leaves the list as it is.
        if (from == list.size()) continue;
        Json::Value each = Json::Value::array();
        for (std::size_t index = from; index < list.size(); ++index) each.push_back(pressJson(list[index]));
        line[pressKeys[which]] = Json::Value{{"from", from}, {"list", each}};
    }
    if (line.empty()) return;
    writeLine(line.dump());
    // writeLine closes the file when it fails; the counters then stay at what was written before.
    if (!file_) return;
    samples_ = record.times.size();
    looks_ = record.looks.size();
    for (const auto& entry : record.pictures) pictures_.insert(entry.first);
    pressesFrom_ = nextFrom;
}

std::optional<PointerJournal::Read> PointerJournal::read(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) return std::nullopt;
    Read read;
    std::string text;
    bool any = false;
    while (std::getline(in, text)) {
        // The last line may be cut short, or a line damaged: what came before it is kept.
        if (in.eof()) break;
        try {
            take(read, Json::parse(text));
            any = true;
        } catch (const Json::Error& error) {
            // Later lines are not tried: their press indexes count on the lines before them.
            qCWarning(journalLog(), "The pointer kept in %s ends early: %s", file.c_str(), error.message().c_str());
            break;
        }
    }
    // An empty file, or one whose only line was cut short, also gives nothing.
    if (!any) return std::nullopt;
    return read;
}

} // namespace CaptureKit

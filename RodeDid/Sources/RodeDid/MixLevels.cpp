/*
 * Works out how loud a sound is at a given moment of a take, and edits the parts and clips that
 * decide it. A level is either one plain volume or a list of parts whose volumes multiply it, with
 * silence where no part reaches. Splitting or moving first opens a plain level into one part, and
 * folds it back if it still spans the whole take. Clips are divided and trimmed by changing which
 * stretch of their file is heard, read through skipped and heard, which clamp the stored values.
 */
#include "RodeDid/Mix.h"

#include <algorithm>

namespace RodeDid {

using FoundationKit::Uuid;
using Part = Mix::Part;
using Level = Mix::Level;

namespace {

double limited(double x)
{
    if (x > 1) return 1;
    if (x <= 0) return 0;
    return x;
}

void mixLevelsSortByStart(std::vector<Part>& parts)
{
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.start < b.start; });
}

// The first part in list order that holds t decides. Ends are exclusive, so at 4 s the parts 0 to
// 4 and 4 to 10 give the second one's volume. A level at 0.5 with a part at 0.5 gives 0.25.
double gainRule(const Level& level, double t)
{
    if (level.muted) return 0;
    if (!level.parts) return limited(level.volume);
    for (const Part& part : *level.parts) {
        if (part.start <= t && t < part.end) return limited(level.volume * part.volume);
    }
    return 0;
}

// A level without parts becomes one part over the whole take at the level's volume, so it can be divided.
void openUp(Level& level, double lasting)
{
    if (level.parts) return;
    level.parts = std::vector<Part>{{Level::whole, 0, lasting, level.volume}};
    // The volume now sits in the part; kept here as well it would count twice, 0.5 sounding as
    // 0.25.
    level.volume = 1;
}

// A single part over the whole take folds back into a plain volume.
void close(Level& level, double lasting)
{
    if (!level.parts || level.parts->size() != 1) return;
    const Part& only = level.parts->front();
    if (only.start <= 0.001 && only.end >= lasting - 0.001) {
        level.volume = limited(level.volume * only.volume);
        level.parts.reset();
    }
}

Mix::Clip* findClip(std::vector<Mix::Clip>& clips, const Uuid& id)
{
    const auto it = std::find_if(clips.begin(), clips.end(), [&](const Mix::Clip& c) { return c.id == id; });
    return it == clips.end() ? nullptr : &*it;
}

} // namespace

float Level::gain() const
{
    if (muted) return 0;
    return float(limited(volume));
}

float Level::gain(double at, double) const
{
    return float(gainRule(*this, at));
}

std::vector<Part> Level::pieces(double lasting) const
{
    if (!parts) return {{whole, 0, lasting, 1}};
    std::vector<Part> sorted = *parts;
    mixLevelsSortByStart(sorted);
    return sorted;
}

// For a level at 1 over 10 s, parts 0 to 4 at 0.5 and 4 to 10 at 1 give 0.5 at 0 twice, 1 at 4
// twice and 0 at 10. Equal times are not merged.
std::vector<Level::Step> Level::steps(double lasting) const
{
    std::vector<Step> points{{0, float(gainRule(*this, 0))}};
    for (const Part& part : pieces(lasting)) {
        points.push_back({part.start, float(gainRule(*this, part.start))});
        points.push_back({part.end, float(gainRule(*this, part.end))});
    }
    std::erase_if(points, [&](const Step& s) { return !(0 <= s.time && s.time <= lasting); });
    std::stable_sort(points.begin(), points.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    return points;
}

bool Level::split(double at, double lasting)
{
    openUp(*this, lasting);
    auto& list = *parts;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const Part& p) { return at - p.start >= shortest && p.end - at >= shortest; });
    if (it == list.end()) {
        // Undoes openUp, so a refused split leaves a plain volume plain.
        close(*this, lasting);
        return false;
    }
    // Takes the old end before the next line shortens the first part, which keeps its id.
    const Part second{Uuid::random(), at, it->end, it->volume};
    it->end = at;
    list.insert(it + 1, second);
    return true;
}

// The last part cannot be removed. The removed stretch falls silent, since its neighbours do not
// grow into it.
bool Level::remove(const Uuid& given)
{
    // A copy: the caller may name a part of this very list, which erasing shifts.
    const Uuid part = given;
    if (!parts || parts->size() < 2) return false;
    const auto count = std::erase_if(*parts, [&](const Part& p) { return p.id == part; });
    return count > 0;
}

// The ends of an undivided level are moved under the id Level::whole, which openUp gives its
// single part.
void Level::move(const Uuid& given, bool starts, double to, double lasting)
{
    const Uuid part = given;
    openUp(*this, lasting);
    auto& list = *parts;
    // Puts the neighbours in time next to each other in the list, as the limits below rely on.
    mixLevelsSortByStart(list);
    const auto it = std::find_if(list.begin(), list.end(), [&](const Part& p) { return p.id == part; });
    if (it != list.end()) {
        if (starts) {
            const double lowest = it == list.begin() ? 0 : std::prev(it)->end;
            double x = to <= lowest ? lowest : to;
            // The shortest length wins over the neighbour.
            if (it->end - shortest < x) x = it->end - shortest;
            it->start = x;
        } else {
            const double highest = std::next(it) == list.end() ? lasting : std::next(it)->start;
            double y = highest < to ? highest : to;
            if (y <= it->start + shortest) y = it->start + shortest;
            it->end = y;
        }
    }
    close(*this, lasting);
}

double Level::volumeOf(const Uuid& part) const
{
    if (parts) {
        for (const Part& p : *parts) {
            if (p.id == part) return p.volume;
        }
    }
    return volume;
}

// An id that names no part sets the level's own volume, which scales its parts. Either way the
// level is unmuted.
void Level::setVolume(double newVolume, const Uuid& of)
{
    const double v = limited(newVolume);
    Part* target = nullptr;
    if (parts) {
        const auto it = std::find_if(parts->begin(), parts->end(), [&](const Part& p) { return p.id == of; });
        if (it != parts->end()) target = &*it;
    }
    if (target) {
        target->volume = v;
    } else {
        volume = v;
    }
    muted = false;
}

double Mix::Clip::skipped() const
{
    return std::min(duration, std::max(0.0, from.value_or(0)));
}

// A 10 s file with from at 4 and no length is heard for min(6, 10) = 6 seconds.
double Mix::Clip::heard() const
{
    return std::min(duration - skipped(), std::max(0.0, length.value_or(duration)));
}

Uuid Mix::Clip::lane() const
{
    return track.value_or(id);
}

std::vector<Uuid> Mix::lanes() const
{
    std::vector<Uuid> found;
    for (const Clip& clip : clips) {
        const Uuid lane = clip.lane();
        if (std::find(found.begin(), found.end(), lane) == found.end()) found.push_back(lane);
    }
    return found;
}

// With 2 s skipped and 8 s heard, splitting 3 s in leaves the first clip from 2 for 3 s and the
// second from 5 for 5 s.
bool Mix::split(const Uuid& clip, double into, double at)
{
    Clip* first = findClip(clips, clip);
    if (!first) return false;
    const double s = first->skipped();
    const double h = first->heard();
    if (into < Level::shortest || h - into < Level::shortest) return false;
    const Uuid lane = first->lane();
    Clip second = *first;
    second.id = Uuid::random();
    // Without a track the new id would put the second clip on a lane of its own.
    second.track = lane;
    second.start = at;
    second.from = s + into;
    second.length = h - into;
    first->track = lane;
    first->from = s;
    first->length = into;
    // Inserting can reallocate the clips and invalidate the pointer, so the place is kept as an
    // index.
    const auto index = first - clips.data();
    clips.insert(clips.begin() + index + 1, second);
    return true;
}

// For the start, by is a shift in seconds; for the end, it is the new heard length.
void Mix::trim(const Uuid& clip, bool starts, double by, std::optional<double> at)
{
    Clip* found = findClip(clips, clip);
    if (!found) return;
    const double k = found->skipped();
    if (starts) {
        const double h = found->heard();
        double delta = by < -k ? -k : by;
        // At least the shortest piece stays heard, even against the file's beginning.
        if (delta > h - Level::shortest) delta = h - Level::shortest;
        found->from = k + delta;
        found->length = h - delta;
        if (at) found->start = *at;
    } else {
        found->from = k;
        found->length = std::min(found->duration - k, std::max(by, Level::shortest));
    }
    if (found->skipped() <= 0.001 && found->heard() >= found->duration - 0.001) {
        found->from.reset();
        found->length.reset();
    }
}

} // namespace RodeDid

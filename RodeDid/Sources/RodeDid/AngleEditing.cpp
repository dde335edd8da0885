/*
 * Edits one angle through two lists: spans, which tie take time to time in the file, and pieces,
 * which say when the angle is shown. Reaches are worked out from the spans on demand, and pieces
 * are placed, moved and trimmed against them. Edits that look at neighbours need the pieces sorted
 * by start, because the elements before and after are taken as the limits. Spliced and placed
 * build a changed copy and leave the angle itself alone.
 */
#include "RodeDid/Angle.h"
#include "RodeDid/Take.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RodeDid {

using FoundationKit::Uuid;
using Piece = Angle::Piece;
using Span = Angle::Span;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// Showing: which piece ends count as lying just before a new start, and which starts after it.
constexpr double editingShowSlack = 0.0001;
// How far a moved or shifted piece may stick out of the reach that holds it.
constexpr double reachSlack = 0.001;
// A shift at most this large moves nothing.
constexpr double leastShift = 0.0001;

void sortByStart(std::vector<Piece>& pieces)
{
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.start < b.start; });
}

double clippedLower(double start)
{
    return start <= 0 ? 0 : start;
}

double clippedUpper(double end, double lasting)
{
    return lasting < end ? lasting : end;
}

// Takes the first reach that contains the whole piece, give or take the slack at either end. With
// no such reach, the callers leave the piece as it is.
std::optional<ClosedRange> reachHolding(const Angle& angle, const Piece& piece, double lasting)
{
    for (const ClosedRange& reach : angle.reaches(lasting)) {
        if (reach.lower - reachSlack <= piece.start && piece.end <= reach.upper + reachSlack) return reach;
    }
    return std::nullopt;
}

// The result is signed so that -1 can mean "not found"; callers must test for it before converting
// to an index.
std::ptrdiff_t indexOf(const std::vector<Piece>& pieces, const Uuid& id)
{
    const auto it = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.id == id; });
    return it == pieces.end() ? -1 : it - pieces.begin();
}

// Keeps each piece inside the reach it overlaps most (the earlier on a tie), or drops it.
void fit(Angle& angle, double lasting)
{
    const std::vector<ClosedRange> reaches = angle.reaches(lasting);
    std::vector<Piece> fitted;
    for (const Piece& piece : angle.pieces) {
        if (reaches.empty()) continue;
        const ClosedRange* best = nullptr;
        double most = 0;
        for (const ClosedRange& reach : reaches) {
            const double overlap = std::min(piece.end, reach.upper) - std::max(piece.start, reach.lower);
            // The first reach is taken whatever its overlap, even a negative one, so best is set
            // before it is used; a later reach must overlap strictly more.
            if (!best || overlap > most) {
                best = &reach;
                most = overlap;
            }
        }
        // With a reach of 2 to 5, a piece from 4.5 to 6 overlaps by 0.5 and becomes 4.5 to 5,
        // while one from 4.95 to 6 overlaps by only 0.05 and is dropped.
        if (most >= Angle::shortest) {
            fitted.push_back({piece.id, std::max(piece.start, best->lower), std::min(piece.end, best->upper)});
        }
    }
    sortByStart(fitted);
    angle.pieces = std::move(fitted);
}

} // namespace

// The single span plays the whole file from its beginning: offset 3 and duration 10 give a span
// from 3 to 13. A negative offset is allowed; reaches later clips the part before the take begins.
Angle::Angle(std::string file, std::string name, double duration, std::int64_t pixelWidth, std::int64_t pixelHeight,
             double offset, bool matched, bool isHidden, std::optional<Uuid> recording)
    : file(std::move(file))
    , name(std::move(name))
    , recording(recording)
    , duration(duration)
    , pixelWidth(pixelWidth)
    , pixelHeight(pixelHeight)
    , spans{{offset, offset + duration, 0}}
    , matched(matched)
    , isHidden(isHidden)
{
}

std::filesystem::path Take::url(const Angle& angle) const
{
    return folder / angle.file;
}

// The take time at which second 0 of the file would fall, judged by the first span alone: a span
// starting at 5 that plays from 2 gives 3.
double Angle::offset() const
{
    return spans.empty() ? 0 : spans.front().start - spans.front().from;
}

// Maps take time to file time: in a span from 5 to 9 that plays from 2, take time 6 gives 3. Both
// ends count as inside, so where two spans touch, the one earlier in the list answers.
std::optional<double> Angle::time(double at) const
{
    for (const Span& span : spans) {
        if (span.start <= at && at <= span.end) return (at + span.from) - span.start;
    }
    return std::nullopt;
}

// Clips each span to the take and keeps those at least the shortest length. In a take of 10 s, a
// span from -2 to 8 becomes 0 to 8; one from 12 to 15 becomes 12 to 10, a negative length, and is
// dropped.
std::vector<ClosedRange> Angle::reaches(double lasting) const
{
    std::vector<ClosedRange> found;
    for (const Span& span : spans) {
        const ClosedRange reach{clippedLower(span.start), clippedUpper(span.end, lasting)};
        if (reach.upper - reach.lower >= shortest) found.push_back(reach);
    }
    return found;
}

// The start belongs to a piece and the end does not, so where two pieces meet, the later one holds
// that moment.
std::optional<Piece> Angle::piece(double at) const
{
    for (const Piece& p : pieces) {
        if (p.start <= at && at < p.end) return p;
    }
    return std::nullopt;
}

bool Angle::shows(double at) const
{
    return piece(at) && time(at);
}

std::optional<Uuid> Angle::show(double from, double lasting)
{
    if (piece(from)) return std::nullopt;
    const std::vector<ClosedRange> all = reaches(lasting);
    // The reach may begin after the asked time; the new piece then begins with the reach.
    // Requiring more than the shortest length before its end leaves room for a piece.
    const auto reach =
        std::find_if(all.begin(), all.end(), [&](const ClosedRange& r) { return from < r.upper - shortest; });
    if (reach == all.end()) return std::nullopt;

    double start = std::max(from, reach->lower);
    // A gap too short to show anything before the new piece is closed.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        // Walking back finds the last piece ending before the new start. If it ends at 4.0, a
        // start of 4.06 is pulled back to 4.0, while 4.2 stays and leaves a visible gap.
        if (it->end <= start + editingShowSlack) {
            if (start - it->end < shortest) start = std::max(it->end, reach->lower);
            break;
        }
    }
    // Looked up after the start has settled: the new piece runs to the next piece or the end of
    // the reach, whichever comes first. In a reach of 0 to 10, showing from 3 with a piece at 5
    // gives 3 to 5.
    double next = infinity;
    for (const Piece& p : pieces) {
        if (p.start >= start - editingShowSlack) next = std::min(next, p.start);
    }
    const double end = std::min(reach->upper, next);
    if (end - start < shortest) return std::nullopt;
    const Uuid id = Uuid::random();
    pieces.push_back({id, start, end});
    sortByStart(pieces);
    return id;
}

// Cuts the piece off at the given time, hiding all the rest of it. A piece from 2 to 6 hidden from
// 4 becomes 2 to 4; hidden from 2.05 it is erased, as the remainder would be shorter than a piece
// may be.
bool Angle::hide(double from)
{
    const auto it =
        std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.start <= from && from < p.end; });
    if (it == pieces.end()) return false;
    if (from - it->start < shortest) {
        pieces.erase(it);
    } else {
        it->end = from;
    }
    return true;
}

bool Angle::split(double at)
{
    const auto it = std::find_if(pieces.begin(), pieces.end(),
                                 [&](const Piece& p) { return at - p.start >= shortest && p.end - at >= shortest; });
    if (it == pieces.end()) return false;
    // Built before the first half is shortened, since it needs the old end. The first half keeps
    // the id and the second gets a new one, so ids stay distinct.
    const Piece second{Uuid::random(), at, it->end};
    it->end = at;
    pieces.insert(it + 1, second);
    return true;
}

bool Angle::remove(const Uuid& given)
{
    // A copy, because the given id may belong to an element of this list, which erasing
    // overwrites.
    const Uuid piece = given;
    return std::erase_if(pieces, [&](const Piece& p) { return p.id == piece; }) > 0;
}

void Angle::move(const Uuid& given, bool starts, double to, double lasting)
{
    // A copy: the caller may name a piece of this very list, which sorting reorders.
    const Uuid piece = given;
    sortByStart(pieces);
    const auto i = indexOf(pieces, piece);
    if (i < 0) return;
    Piece& p = pieces[std::size_t(i)];
    const auto reach = reachHolding(*this, p, lasting);
    if (!reach) return;
    // The minimum length is applied last and wins over the other limits. For a piece from 2 to 5
    // whose predecessor ends at 1, dragging the start to 0.5 gives 1, and dragging it to 7 gives
    // 4.9.
    if (starts) {
        const double previous = i > 0 ? pieces[std::size_t(i) - 1].end : -infinity;
        const double bound = std::max(reach->lower, previous);
        p.start = std::min(p.end - shortest, std::max(to, bound));
    } else {
        const double next = std::size_t(i) + 1 < pieces.size() ? pieces[std::size_t(i) + 1].start : infinity;
        const double bound = std::min(reach->upper, next);
        p.end = std::max(p.start + shortest, std::min(bound, to));
    }
}

// Shows the angle wherever it has video, one piece for each reach. Every piece gets a new id, so
// ids held from before no longer find anything.
void Angle::activateReach(double lasting)
{
    pieces.clear();
    for (const ClosedRange& reach : reaches(lasting)) pieces.push_back({Uuid::random(), reach.lower, reach.upper});
}

void Angle::shiftPiece(const Uuid& given, double by, double lasting)
{
    const Uuid piece = given;
    sortByStart(pieces);
    const auto i = indexOf(pieces, piece);
    if (i < 0) return;
    Piece& p = pieces[std::size_t(i)];
    // Written as a negated condition so that a length that is not a number is refused too, along
    // with pieces too short or longer than the take.
    if (!(shortest <= p.end - p.start && p.end - p.start <= lasting)) return;
    if (pieces.size() == 1) {
        // The only piece carries the video with it, so it keeps showing the same media.
        const double v = std::min(lasting - p.end, std::max(by, -p.start));
        // The shift has been limited so the piece stays within the take: a piece from 2 to 4 in a
        // take of 10 s, shifted by 9, moves by 6.
        if (std::abs(v) <= leastShift) return;
        for (Span& span : spans) {
            span.start += v;
            span.end += v;
        }
        p.start += v;
        p.end += v;
        return;
    }
    const auto reach = reachHolding(*this, p, lasting);
    if (!reach) return;
    const double previous = i > 0 ? pieces[std::size_t(i) - 1].end : -infinity;
    const double next = std::size_t(i) + 1 < pieces.size() ? pieces[std::size_t(i) + 1].start : infinity;
    // The room to the left and right, as shifts. For a piece from 4 to 6 between neighbours ending
    // at 3 and starting at 7.5, these are -1 and 1.5, so a shift of 5 becomes 1.5.
    const double low = std::max(reach->lower, previous) - p.start;
    const double high = std::min(reach->upper, next) - p.end;
    // The slack lets a piece stick out slightly, so the two limits can cross; then there is no
    // room and nothing moves.
    if (low > high) return;
    const double v = std::min(high, std::max(by, low));
    if (std::abs(v) <= leastShift) return;
    p.start += v;
    p.end += v;
}

void Angle::shiftPieceTo(const Uuid& given, double to, double lasting)
{
    const Uuid piece = given;
    const auto i = indexOf(pieces, piece);
    if (i < 0) return;
    // Only the distance is passed on, not the index, because shiftPiece sorts the list and must
    // look the piece up again.
    shiftPiece(piece, to - pieces[std::size_t(i)].start, lasting);
}

// Moves the video under the pieces: these keep their take times, are trimmed to the new reaches,
// and so show other media than before. Shifting an angle's only piece, in contrast, moves video
// and piece together.
void Angle::slide(double by, double lasting)
{
    for (Span& span : spans) {
        span.start += by;
        span.end += by;
    }
    fit(*this, lasting);
}

void Angle::lineUp(double at, double lasting)
{
    slide(at - offset(), lasting);
}

// Opens a gap of `lasting` seconds at `at` in an angle whose own take lasts `in`. With `at` 4 and
// a gap of 3, a span from 0 to 10 playing from 0 becomes 0 to 4 playing from 0, and 7 to 13
// playing from 4.
Angle Angle::spliced(double lasting, double at, double in) const
{
    const double g = lasting;
    const double a = at;
    Angle copy = *this;
    copy.spans.clear();
    for (const Span& span : spans) {
        const double lower = clippedLower(span.start);
        const double upper = clippedUpper(span.end, in);
        if (!(lower < upper)) continue;
        // Clipping the start skips media, so the file position moves along: a span from -2 playing
        // from 0 now starts at 0 and plays from 2.
        const double f = span.from + lower - span.start;
        if (upper <= a) {
            copy.spans.push_back({lower, upper, f});
        } else if (a <= lower) {
            copy.spans.push_back({lower + g, upper + g, f});
        } else {
            copy.spans.push_back({lower, a, f});
            copy.spans.push_back({a + g, upper + g, f + a - lower});
        }
    }
    copy.pieces.clear();
    for (const Piece& p : pieces) {
        if (p.end <= a) {
            copy.pieces.push_back(p);
        } else if (a <= p.start) {
            copy.pieces.push_back({p.id, p.start + g, p.end + g});
        } else {
            copy.pieces.push_back({p.id, p.start, a});
            copy.pieces.push_back({Uuid::random(), a + g, p.end + g});
        }
    }
    // Runs last, because cutting at the gap can leave a sliver on either side.
    std::erase_if(copy.pieces, [](const Piece& p) { return p.end - p.start < shortest; });
    return copy;
}

// Cuts the angle to its own take of `lasting` seconds, then moves it to begin at `at`. With `at`
// 20 and a take of 5 s, a span from -2 to 8 playing from 0 becomes 20 to 25 playing from 2.
Angle Angle::placed(double at, double lasting) const
{
    Angle copy = *this;
    copy.spans.clear();
    for (const Span& span : spans) {
        const double lower = clippedLower(span.start);
        const double upper = clippedUpper(span.end, lasting);
        if (lower < upper) copy.spans.push_back({at + lower, at + upper, span.from + lower - span.start});
    }
    copy.pieces.clear();
    for (const Piece& p : pieces) {
        const double lower = clippedLower(p.start);
        const double upper = clippedUpper(p.end, lasting);
        if (upper - lower >= shortest) copy.pieces.push_back({p.id, at + lower, at + upper});
    }
    return copy;
}

} // namespace RodeDid

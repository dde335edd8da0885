/*
 * Decides what a carried recording or list of files would do on the tracks, from the carried
 * thing, a point, the lane layout and the state of the receiving recording. The point rule settles
 * bounds and lane first, then hands angle lanes to the angle rule and other lanes to a search for
 * the nearest put-in place. The hint rule takes no point and reuses the angle rule to learn
 * whether an angle is on offer. Results are plain values, and the order of the tests decides which
 * refusal is given when more than one applies.
 */
#include "EditorFeature/Domain/Model/TrackDrop.h"

#include <FoundationKit/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace EditorFeature {

namespace {

// Merges several lambdas into one callable for std::visit. An alternative added to a visited
// variant needs its own lambda, or the visit stops compiling. The lambdas must also share one
// return type, which is why bare literals are wrapped in std::string.
template <class... F>
struct trackDropCases : F... {
    using F::operator()...;
};

using FileKind = Carried::FileKind;
using Files = std::vector<FileKind>;

// Meaningful only once isBusy holds: with neither flag set it still answers puttingIn. With both
// set, angling wins.
DropRefusal busy(const Receiving& r)
{
    return r.angling ? DropRefusal::angling() : DropRefusal::puttingIn();
}

bool isBusy(const Receiving& r)
{
    return r.puttingIn || r.angling;
}

int count(const Files& files)
{
    return int(files.size());
}

// The rules for a recording, or for one video or picture file.
DropTarget recordingOrOne(const Carried& carried, bool overAngles, const TrackLanes& lanes, const Receiving& r,
                          double x)
{
    // Comes before the angling test because the angle rule has its own order, in which a picture
    // or a full set of angles is reported ahead of a busy state.
    if (overAngles) return TrackDrop::angle(carried, r);
    if (r.angling) return DropTarget::refused(DropRefusal::angling());
    if (lanes.places.empty()) return DropTarget::off();
    // The nearest place; among equally near ones the earliest.
    std::size_t nearest = 0;
    // The strict comparison keeps the earlier place on a tie: with places at 10, 50 and 90 and x
    // at 30, both 10 and 50 are 20 away, so the result is place 0 of 3.
    for (std::size_t i = 1; i < lanes.places.size(); ++i) {
        if (std::abs(lanes.places[i] - x) < std::abs(lanes.places[nearest] - x)) nearest = i;
    }
    return DropTarget::between(int(nearest), int(lanes.places.size()));
}

} // namespace

std::string DropRefusal::logged() const
{
    return std::visit(trackDropCases{
                          [](const Several& s) { return std::to_string(s.count) + " files"; },
                          [](const AlreadyAngle& a) { return "already angle " + std::to_string(a.key); },
                          [](const Unreadable&) { return std::string("unreadable"); },
                          [](const PictureAsAngle&) { return std::string("picture as angle"); },
                          [](const OwnAngle&) { return std::string("its own angle"); },
                          [](const AnglesFull&) { return std::string("all the angles it can have"); },
                          [](const PuttingIn&) { return std::string("another is being put in"); },
                          [](const Angling&) { return std::string("an angle is being lined up"); },
                      },
                      value);
}

std::string DropTarget::logged() const
{
    return std::visit(
        trackDropCases{
            [](const Between& b) {
                return "between, place " + std::to_string(b.place) + " of " + std::to_string(b.of);
            },
            [](const Angle& a) {
                std::string line = "as angle " + std::to_string(a.key);
                if (!a.hasSound) return line + ", sound not known yet";
                return line + (*a.hasSound ? ", lined up by its sound" : ", no sound to line up by");
            },
            [](const Angles& a) { return "as " + std::to_string(a.count) + " video tracks"; },
            [](const Sound& s) {
                // Halves away from zero; a rounded zero is written without a sign.
                const double whole = std::round(s.x) + 0.0;
                return "as a sound, from x " + FoundationKit::fixedText(whole, 0);
            },
            [](const Refused& r) { return "refused: " + r.refusal.logged(); },
            [](const ToBeSeen&) { return std::string("to be looked at once let go"); },
            [](const Off&) { return std::string("off the tracks"); },
        },
        value);
}

DropTarget TrackDrop::angle(const Carried& carried, const Receiving& r)
{
    // Keys for new angles start at 2: with no angles yet the next key is 2, with three it is 5.
    const int next = r.angles + 2;
    // The refusals run from what is wrong with the recording itself to what concerns the receiver,
    // so a picture is named as such even while the angles are full or something is being put in.
    if (const auto* facts = std::get_if<Carried::Recording>(&carried.value)) {
        if (facts->isPicture) return DropTarget::refused(DropRefusal::pictureAsAngle());
        if (facts->isOpen) return DropTarget::refused(DropRefusal::ownAngle());
        if (facts->angleKey) return DropTarget::refused(DropRefusal::alreadyAngle(*facts->angleKey));
        if (r.angles >= r.most) return DropTarget::refused(DropRefusal::anglesFull());
        if (isBusy(r)) return DropTarget::refused(busy(r));
        return DropTarget::angle(next, facts->hasSound);
    }
    // Whatever is not a Recording must be a file list here, since std::get throws on a mismatch.
    const auto& files = std::get<Files>(carried.value);
    if (files.empty()) return DropTarget::refused(DropRefusal::unreadable());
    if (files.size() == 1) {
        switch (files.front()) {
        case FileKind::video:
            if (r.angles >= r.most) return DropTarget::refused(DropRefusal::anglesFull());
            if (isBusy(r)) return DropTarget::refused(busy(r));
            // A file's sound has not been looked at yet, so the flag stays empty rather than
            // false; the log line tells the two apart.
            return DropTarget::angle(next, std::nullopt);
        case FileKind::picture: return DropTarget::refused(DropRefusal::pictureAsAngle());
        case FileKind::sound:
        case FileKind::unreadable: return DropTarget::refused(DropRefusal::unreadable());
        case FileKind::unknown: return DropTarget::toBeSeen();
        }
    }
    // An unknown kind postpones the decision before the mix is judged: a video with an unknown
    // file is to be seen, while a video with a picture is refused as several.
    if (std::find(files.begin(), files.end(), FileKind::unknown) != files.end()) return DropTarget::toBeSeen();
    if (std::any_of(files.begin(), files.end(), [](FileKind k) { return k != FileKind::video; })) {
        return DropTarget::refused(DropRefusal::several(count(files)));
    }
    const int room = r.most - r.angles;
    if (room <= 0) return DropTarget::refused(DropRefusal::anglesFull());
    if (isBusy(r)) return DropTarget::refused(busy(r));
    // Takes as many videos as there is room for instead of refusing the lot: with a limit of 4, 2
    // angles present and 3 videos carried, the target is 2 angles.
    return DropTarget::angles(std::min(room, count(files)));
}

DropTarget TrackDrop::target(const Carried& carried, FoundationKit::Point p, const TrackLanes& lanes,
                             const Receiving& r)
{
    // Both edges count as on the tracks, so x equal to 0 or to the width is still accepted.
    if (p.x < 0 || p.x > lanes.width) return DropTarget::off();
    const auto lane = lanes.lane(p.y);
    if (!lane) return DropTarget::off();
    // Precedes the look at the carried thing, so even a sound file is refused during a put-in.
    // Angling does not stop a sound file, which returns before that flag is read.
    if (r.puttingIn) return DropTarget::refused(DropRefusal::puttingIn());
    const bool overAngles = *lane == TrackLanes::Lane::angle || *lane == TrackLanes::Lane::angleBand;
    if (const auto* files = std::get_if<Files>(&carried.value)) {
        if (files->size() != 1) {
            if (overAngles) return angle(carried, r);
            if (files->empty()) return DropTarget::refused(DropRefusal::unreadable());
            return DropTarget::refused(DropRefusal::several(count(*files)));
        }
        switch (files->front()) {
        // Uses the raw x, not a put-in place, and applies on whichever lane the point lies, angle
        // lanes included.
        case FileKind::sound: return DropTarget::sound(p.x);
        case FileKind::unreadable:
            if (overAngles) return angle(carried, r);
            return DropTarget::refused(DropRefusal::unreadable());
        case FileKind::unknown:
            if (overAngles) return angle(carried, r);
            return DropTarget::toBeSeen();
        case FileKind::video:
        case FileKind::picture: break;
        }
    }
    return recordingOrOne(carried, overAngles, lanes, r, p.x);
}

TrackDrop::Offers TrackDrop::offers(const Carried& carried, const Receiving& r)
{
    if (const auto* files = std::get_if<Files>(&carried.value)) {
        if (files->size() >= 2) {
            // The angle rule answers with Angles only when every file is a video, there is room
            // and nothing is under way; its other answers all become the same refusal with the
            // file count.
            if (std::holds_alternative<DropTarget::Angles>(angle(carried, r).value)) return Offers::anglesOnly();
            return Offers::none(DropRefusal::several(count(*files)));
        }
        if (files->empty()) return Offers::none(DropRefusal::unreadable());
        if (files->front() == FileKind::sound) return Offers::sound();
        if (files->front() == FileKind::unreadable) return Offers::none(DropRefusal::unreadable());
    }
    // Here putting in wins over angling.
    if (r.puttingIn) return Offers::none(DropRefusal::puttingIn());
    if (r.angling) return Offers::none(DropRefusal::angling());
    Receiving idle = r;
    idle.puttingIn = idle.angling = false;
    // A picture, the open recording, an existing angle or a full set of angles fails this test and
    // is offered the places between pieces alone. So is a single file of unknown kind, for which
    // the angle rule answers "to be seen".
    if (std::holds_alternative<DropTarget::Angle>(angle(carried, idle).value)) return Offers::betweenOrAngle();
    return Offers::between();
}

} // namespace EditorFeature

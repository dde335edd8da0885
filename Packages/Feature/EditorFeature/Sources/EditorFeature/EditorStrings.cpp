/*
 * Turns editor values, such as a key number, a percentage, an edit notice or a drop target, into
 * finished English text. The functions keep no state between calls and need no order: they work
 * from their arguments, and the transition texts also read TransitionKindTable. Many sentences are
 * put together by joined(), with whole numbers written by digits(). Where the input is a variant,
 * std::visit picks the sentence through a Cases set. Some texts build on others: Drop::chip and
 * Drop::hint both reuse Drop::refusal, shelfHelp extends menuHelp, and the two camera titles share
 * one clock.
 */
#include "EditorFeature/EditorStrings.h"

#include "EditorFeature/Domain/Model/ExportValues.h"
#include "EditorFeature/UI/Transitions/TransitionKindTable.h"

#include <FoundationKit/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <variant>
#include <vector>

namespace EditorFeature::EditorStrings {

namespace {

// Merges several lambdas into one callable for std::visit. The using line puts their call
// operators into one overload set; without it a call would be ambiguous between the bases. The
// sets below have no catch-all lambda, so a variant alternative without a case stops the build
// rather than showing a wrong text.
template <class... F>
struct Cases : F... {
    using F::operator()...;
};

// Wide enough that one more or one less than any int is still written right.
std::string digits(long long value)
{
    // A double holds whole numbers exactly up to 2^53, far beyond the range of an int, so the
    // conversion loses nothing for the values passed here. With no decimals, 40 is written "40".
    return FoundationKit::fixedText(static_cast<double>(value), 0);
}

// Copies the pieces in order into one owning string. The pieces are only views, but a temporary
// such as digits(number) lives until the calling expression ends, so it can be passed directly.
// Don't store the list itself for later use.
std::string joined(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces) text += piece;
    return text;
}

// Holds views, not copies: the text has to outlive this struct, so it must not be filled from a
// temporary string.
struct TransitionWords {
    std::string_view name;
    std::string_view description;
};

TransitionWords words(TransitionKind kind)
{
    // The entry is taken by reference so that the views returned refer to the table's own text and
    // not to a local copy that would end with this function.
    const TransitionKindEntry& entry = TransitionKindTable::of(kind);
    return {entry.title, entry.note};
}

} // namespace

std::string Angles::optionsNote(int number, bool matched)
{
    // A matched angle needs no key in its text, so `number` is read only when the sound could not
    // be matched.
    if (matched) {
        return "Lined up with the recording by what both heard. If the two do not show the same moment, move it here.";
    }
    return joined({"Its sound could not be matched with the recording's, so it starts where the recording does. ",
                   "Show it (press ", digits(number), ") at a moment you can tell in both, a clap or a word, ",
                   "and move it until it shows that moment too."});
}

std::string Angles::adding(std::string_view name, bool importing, int percent)
{
    // `percent` counts only while importing and is written as given, without clamping. The
    // lining-up text ignores it.
    if (importing) return joined({"Bringing ", name, " in ", digits(percent), "%"});
    return joined({"Lining ", name, " up with the recording by its sound…"});
}

std::string Angles::settingsHelp(std::string_view name, bool matched)
{
    if (matched) return joined({name, ": lined up with the recording by its sound. Click to move it, or to take it away."});
    return joined({name, ": its sound could not be matched with the recording's. Click to line it up by hand."});
}

std::string Angles::visibilityHelp(std::string_view name, bool isHidden)
{
    if (isHidden) return joined({"Show ", name, " track again"});
    return joined({"Hide ", name, " track to reveal tracks underneath"});
}

std::string Angles::title(int number)
{
    return joined({"Video ", digits(number)});
}

std::string Angles::startedText(double offset)
{
    // Offsets under half a millisecond either way count as no offset, so a tiny rounding remainder
    // such as 0.0003 reads "With the recording" and gets no direction.
    if (std::abs(offset) < 0.0005) return "With the recording";
    // The word carries the direction, so the number is written without its sign: 0.25 gives "0.25
    // s after the recording" and -1.5 gives "1.50 s before the recording".
    return joined({FoundationKit::fixedText(std::abs(offset), 2), " s ", offset > 0 ? "after" : "before",
                   " the recording"});
}

std::string Angles::nameHelp(std::string_view name)
{
    return joined({name, ": another camera's video of the same moment. Where it is bright it is shown in place of "
                         "the recording; the sound is always the recording's."});
}

std::string Angles::howTo(int number)
{
    return joined({"Move the playhead and press ", digits(number),
                   " to show this angle from there on · 1 goes back to the recording"});
}

std::string_view Angles::slideTitle(AngleSlide slide)
{
    // The captions are literals, so the returned view stays valid for the whole run. There is no
    // default label, which lets a compiler warn when a new AngleSlide has no caption.
    switch (slide) {
    case AngleSlide::secondBack: return "−1 s";
    case AngleSlide::tenthBack: return "−0.1";
    case AngleSlide::frameBack: return "−1 f";
    case AngleSlide::frameOn: return "+1 f";
    case AngleSlide::tenthOn: return "+0.1";
    case AngleSlide::secondOn: return "+1 s";
    }
    // Reached only by a value outside the cases above; it yields an empty caption.
    return {};
}

std::string Bar::eyeHelp(bool isRecording, bool isLit, int number)
{
    // The recording is settled first, and its key is always 1, so `number` plays no part in this
    // branch.
    if (isRecording) {
        return isLit ? "The recording's own picture is the one showing here."
                     : "Click, or press 1, to show the recording's own picture from the playhead on.";
    }
    // Clicking a lit angle switches back to the recording, so this text names key 1 and not the
    // angle's own. Only an unlit angle shows its number: 3 gives "Click, or press 3, to show this
    // angle…".
    if (isLit) {
        return "This angle is the one showing here. Click, or press 1, to go back to the recording from the playhead "
               "on.";
    }
    return joined({"Click, or press ", digits(number), ", to show this angle from the playhead on."});
}

std::string Bar::trimmedLengthHelp(std::string_view recorded)
{
    return joined({"Length once trimmed, of ", recorded, " recorded"});
}

std::vector<Keys::Line> Keys::lines(std::string_view stopRecordingKey)
{
    return {
        {"Space", "Play or pause"},
        {"← →", "Move the playhead by a frame"},
        {"Shift+← →", "Move it by a second"},
        {"I  O", "Trim: start or end the recording at the playhead"},
        {"C", "Cut in two at the playhead: the sound or angle picked out, or the recording"},
        {"Z", "Add a zoom at the playhead"},
        {"T", "Fold the tracks away, or bring them back"},
        {"F  Esc", "The picture alone in the window; F again or Esc brings everything back"},
        {"1  2  3…", "With angles: show the recording (1) or an angle (2, 3…) from the playhead on"},
        {"Backspace", "Remove what is picked out: a piece, a zoom or a sound"},
        {"Ctrl+Z  Ctrl+Shift+Z", "Undo and redo"},
        {"Ctrl+N", "New recording"},
        {std::string(stopRecordingKey), "Stop recording, from anywhere"},
    };
}

std::string Empty::bringing(std::string_view name, int count)
{
    // `count` includes the named file, so the rest is one less: "a.mov" with 3 gives "a.mov, and 2
    // more after it". There is no branch for 0, which is why the count has to be at least 1. The
    // long long literal keeps the subtraction from overflowing.
    if (count == 1) return std::string(name);
    return joined({name, ", and ", digits(count - 1LL), " more after it"});
}

std::string Export::description(const Holds& holds)
{
    // These three and the trim are in every description, so the list has at least four parts and
    // the closing " and " always has something before it.
    std::vector<std::string> parts{"the cursor", "the zoom", "the backdrop"};
    if (holds.camera) parts.emplace_back("the camera");
    // Transitions are named only together with cuts; `transitions` without `cuts` adds nothing to
    // the sentence.
    if (holds.cuts && holds.transitions) parts.emplace_back("the cuts and transitions");
    else if (holds.cuts) parts.emplace_back("the cuts");
    if (holds.sound) parts.emplace_back("the sound");
    parts.emplace_back("the trim you chose");
    std::string text = "Saves a video with ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Nothing goes before the first part, " and " before the last and a comma before the
        // others. With sound alone there are five parts: "the cursor, the zoom, the backdrop, the
        // sound and the trim you chose".
        if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text + ".";
}

std::string Export::goesOut(int width, int height)
{
    return joined({"The video will be ", digits(width), " × ", digits(height), "."});
}

std::string Export::sizeTitle(ExportSize size)
{
    switch (size) {
    case ExportSize::original: return "Original";
    case ExportSize::uhd: return "4K";
    case ExportSize::fullHD: return "1080p";
    case ExportSize::hd: return "720p";
    }
    // A value outside the enumerators reads as the original size; codecTitle falls back to H.264
    // in the same way.
    return "Original";
}

std::string Export::rateTitle(int fps)
{
    return joined({digits(fps), " fps"});
}

std::string Export::codecTitle(ExportCodec codec)
{
    switch (codec) {
    case ExportCodec::h264: return "H.264";
    case ExportCodec::hevc: return "HEVC";
    }
    return "H.264";
}

std::string Export::waitingNote(std::string_view name)
{
    return joined({name, " is being exported. This one can be saved as soon as that is done."});
}

std::string Export::exporting(int percent)
{
    return joined({"Exporting ", digits(percent), "%"});
}

std::string Export::saved(std::string_view fileName)
{
    return joined({"Saved ", fileName});
}

std::string Names::label(RecordingSourceKind kind, std::optional<RecordingOrigin> origin)
{
    // The origin wins over the kind: a recording of kind display with origin video is labelled
    // "Video". The kind decides only when there is no origin, or one that neither case names.
    if (origin) {
        switch (*origin) {
        case RecordingOrigin::video: return "Video";
        case RecordingOrigin::picture: return "Picture";
        }
    }
    switch (kind) {
    case RecordingSourceKind::display: return "Screen";
    case RecordingSourceKind::window: return "Window";
    case RecordingSourceKind::region: return "Area";
    case RecordingSourceKind::camera: return "Camera";
    }
    return {};
}

std::string Notice::words(const EditNotice& notice)
{
    using N = EditNotice;
    // std::visit needs the same return type from each lambda. That is why the texts made of a
    // literal alone are wrapped in std::string, while the others become strings by concatenation.
    // Where a `reason` ends the text nothing is added after it, so it must bring its own full
    // stop.
    return std::visit(
        Cases{
            [](const N::NotASound& n) { return n.file + " could not be added: it is not a sound Vantrel can read."; },
            [](const N::SoundNotAdded& n) { return n.file + " could not be added: " + n.reason; },
            [](const N::NotMade& n) { return n.reason; },
            [](const N::NotPutIn& n) { return n.name + " could not be added: " + n.reason; },
            [](const N::NotAVideo& n) {
                return n.file + " is not a video: an angle is another video of the same moment.";
            },
            [](const N::AngleNotCopied& n) { return n.name + " could not be added as an angle: " + n.reason; },
            [](const N::AnglesFull& n) {
                return n.name + " was not added: the recording has all the angles it can have.";
            },
            [](const N::NotLinedUp& n) {
                return "The sound of " + n.name +
                       " could not be matched with the recording's. Move it by hand until both show the same moment.";
            },
            [](const N::NotTrashed& n) { return "The recording could not be moved to the Trash: " + n.reason; },
            [](const N::CameraNotSaved& n) { return "The recorded camera clip could not be saved: " + n.reason; },
            [](const N::VideoNotShown&) {
                return std::string("The new video could not be shown: the editor keeps the one it had.");
            },
            [](const N::CameraNotAttached& n) {
                // With an angle name the sentence is about that angle, without one about the
                // camera clip. Both continue with the same ending, so each beginning must read
                // well before the colon.
                const std::string what = n.angle ? *n.angle + " was not added as an angle"
                                                 : std::string("The recorded camera clip was not attached");
                return what + ": its recording is no longer there. The clip is kept at " + n.kept + ".";
            },
            [](const N::VoiceLeftOut& n) {
                return "The camera clip's voice was not added: it is too short to hear. It is kept at " + n.kept + ".";
            },
            [](const N::ChangesNotSaved& n) {
                // Another sentence follows the reason directly, so the reason has to be a finished
                // sentence with its own punctuation.
                return "Your changes to this recording could not be saved: " + n.reason +
                       " Vantrel keeps them while it runs and tries again at your next change.";
            },
            [](const N::ScreenCutShort& n) {
                char seconds[120];
                // One decimal each: 12.34 readable of 60 stated gives "12.3 s of its 60.0 s".
                // snprintf cuts off at the buffer's size, so an absurdly large value shortens the
                // text instead of writing past the end.
                std::snprintf(seconds, sizeof seconds, "%.1f s of its %.1f s", n.readable, n.stated);
                return "This recording's screen video is damaged: only the first " + std::string(seconds) +
                       " can be read. The editor shows and exports that part.";
            },
            [](const N::PointerUnreadable& n) {
                return "This recording's pointer file \"" + n.file +
                       "\" is damaged, so the pointer cannot be shown or exported.";
            },
            [](const N::OnlyPieceKept&) {
                return std::string("The only piece was not left out: a recording keeps at least one piece. Cut it "
                                   "in two first, or move its ends to trim it.");
            },
            [](const N::MediaCutShort& n) {
                char seconds[120];
                std::snprintf(seconds, sizeof seconds, "%.1f s of its %.1f s", n.readable, n.stated);
                using Kind = N::MediaCutShort::Kind;
                // The camera is named without its file, since the sentence speaks of "This
                // recording's camera video"; an angle or a sound clip is told apart by its quoted
                // file name. Any kind other than camera and angle is worded as a sound clip here,
                // so a new kind needs its own branch.
                const std::string what = n.kind == Kind::camera ? "camera video"
                    : n.kind == Kind::angle                     ? "angle \"" + n.file + "\""
                                                                : "sound clip \"" + n.file + "\"";
                // Only a clip falls silent; the camera and the angles are pictures and go blank.
                // This choice is made apart from the one above, so the two must be kept in step
                // when kinds change.
                const std::string after = n.kind == Kind::clip ? " It is silent after that." : " It shows nothing after that.";
                return "This recording's " + what + " is damaged: only the first " + std::string(seconds) + " can be read." +
                       after;
            },
        },
        notice.value);
}

std::string Transitions::menuHelp(TransitionKind kind)
{
    const auto [name, description] = words(kind);
    return joined({name, ": ", description});
}

std::string Transitions::shelfHelp(TransitionKind kind)
{
    // The sentence is appended straight after the table's note, so the note has to end with its
    // own full stop.
    return menuHelp(kind) + " Drag it onto a cut, or click to put it on the cut nearest the playhead.";
}

std::string Transitions::blockHelp(TransitionKind kind)
{
    return joined({words(kind).name, ": a transition on this cut. Click to change it, drag it to another cut, ",
                   "drag its end to make it longer or shorter; Delete takes it off."});
}

std::string Zooms::clicksDetail(int count)
{
    // Zero gets a sentence of its own that points to adding zooms by hand. Otherwise only 1 takes
    // the singular: "1 time", "2 times".
    if (count == 0) return "There are no clicks in this recording to zoom in on. Add zooms of your own below.";
    return joined({"Vantrel zooms in by itself where you clicked: ", digits(count), " ", count == 1 ? "time" : "times",
                   " in this recording."});
}

std::string Room::working(bool importing, int percent)
{
    return joined({importing ? "Importing " : "Adding ", digits(percent), "%"});
}

std::string Drop::refusal(const DropRefusal& refusal)
{
    using R = DropRefusal;
    // The limit of six is spelled out in the AnglesFull text, and again in
    // CameraCapture::tracksFullNote, so a change of the limit has to reach both.
    return std::visit(Cases{
                          [](const R::Several& r) {
                              return digits(r.count) + " files · drop videos on + Add video track, or drop on the list";
                          },
                          [](const R::AlreadyAngle& r) { return "Already video track " + digits(r.key); },
                          [](const R::Unreadable&) { return std::string("Vantrel cannot read this file"); },
                          [](const R::PictureAsAngle&) { return std::string("A picture cannot be a video track"); },
                          [](const R::OwnAngle&) { return std::string("Not a video track of itself"); },
                          [](const R::AnglesFull&) { return std::string("Six video tracks already · the most"); },
                          [](const R::PuttingIn&) { return std::string("Wait · another is being put in"); },
                          [](const R::Angling&) { return std::string("Wait · a video track is being added"); },
                      },
                      refusal.value);
}

namespace {

// `place` counts the gaps between pieces from 0, before the first piece; `of` is how many there are.
std::string between(int place, int of)
{
    // A recording of one piece has just two gaps, one on each side, so piece numbers would tell
    // the user nothing and plain start and end are used.
    if (of <= 2) return place == 0 ? "Put in at the start" : "Put in at the end";
    if (place == 0) return "Put in before the first piece";
    // The last gap is `of` - 1, because the count starts from 0. Three pieces have four gaps: 0 is
    // before the first piece, 3 after the last.
    if (place >= of - 1) return "Put in after the last piece";
    // Pieces are numbered from 1 for the user, so gap 1 lies between pieces 1 and 2: the gap's own
    // number is also the number of the piece before it.
    return joined({"Put in between pieces ", digits(place), " and ", digits(place + 1LL)});
}

} // namespace

std::optional<std::string> Drop::chip(const DropTarget& target, const std::optional<std::string>& soundFrom)
{
    using T = DropTarget;
    // The lambdas spell out their return type because std::visit needs one common type, and one of
    // them returns nullopt. Off is the only target without a chip; a refused one still shows the
    // reason for the refusal.
    return std::visit(
        Cases{
            [](const T::Between& t) -> std::optional<std::string> { return between(t.place, t.of); },
            [](const T::Angle& t) -> std::optional<std::string> {
                // When it is not known whether the file has sound, it is treated as having some.
                // Only a definite false gives "placed where dropped".
                const bool bySound = t.hasSound.value_or(true);
                return "As video track " + digits(t.key) +
                       (bySound ? " · lined up by sound or drop point" : " · placed where dropped");
            },
            [](const T::Angles& t) -> std::optional<std::string> { return "Add " + digits(t.count) + " video tracks"; },
            [&soundFrom](const T::Sound&) -> std::optional<std::string> {
                // `soundFrom` must be checked before it is read, as it may hold no name. Capturing
                // it by reference is fine because the visit ends before this function returns.
                if (!soundFrom) return std::string("As a sound");
                return "As a sound · from " + *soundFrom;
            },
            [](const T::Refused& t) -> std::optional<std::string> { return refusal(t.refusal); },
            [](const T::ToBeSeen&) -> std::optional<std::string> { return std::string("Looking at what it is…"); },
            [](const T::Off&) -> std::optional<std::string> { return std::nullopt; },
        },
        target.value);
}

std::string Drop::hint(const TrackDrop::Offers& offers, bool tracksShown)
{
    // Checked before the offers, so folded tracks hide even a refusal: the user first has to bring
    // the tracks back.
    if (!tracksShown) return "The tracks are folded away · bring them back to let go on them";
    using O = TrackDrop::Offers;
    // When nothing can be taken, the hint uses the same wording as the chip of a refused drop,
    // because both come from refusal().
    return std::visit(Cases{
                          [](const O::None& o) { return refusal(o.refusal); },
                          [](const O::Between&) { return std::string("Let go on the tracks · between two pieces"); },
                          [](const O::BetweenOrAngle&) {
                              return std::string("Let go on the tracks · between two pieces, or as a video track above");
                          },
                          [](const O::AnglesOnly&) {
                              return std::string("Let go on + Add video track to stack them as video tracks");
                          },
                          [](const O::Sound&) { return std::string("Let go on the tracks · as a sound"); },
                      },
                      offers.value);
}

namespace Clips {

std::string note(std::string_view startClock, std::string_view heardClock)
{
    // The views are turned into strings first because a string literal and a string_view cannot be
    // joined with +.
    return "Starts at " + std::string(startClock) + ", lasts " + std::string(heardClock) + ".";
}

std::string blockHelp(std::string_view name)
{
    return std::string(name) + ". Drag it to choose when it starts, its ends to shorten it; press Delete to remove it.";
}

std::string laneHelp(std::string_view name)
{
    return std::string(name) +
           ": a sound you added. Drag it along its track to choose when it starts, its ends to shorten it, and the "
           "line across it to make it louder or quieter.";
}

} // namespace Clips

namespace CameraCapture {

std::string chipTitle(std::string_view name, const std::optional<std::string>& badge)
{
    return badge ? std::string(name) + " · " + *badge : std::string(name);
}

namespace {
// Shared by the stop button's title and the live title, so both write the same number of seconds
// alike.
std::string cameraCaptureClock(int seconds)
{
    // Without the clamp a negative count would give negative minutes or seconds, since / and %
    // keep the sign.
    const int s = std::max(0, seconds);
    char text[32];
    // Two digits are a minimum, not a limit, and minutes never roll over into hours: 7 gives
    // "00:07", 3725 gives "62:05" and 6000 gives "100:00". The largest 32-bit count, written
    // "35791394:07", still fits the buffer easily.
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}
} // namespace

std::string stopTitle(int seconds)
{
    return "Stop recording · " + cameraCaptureClock(seconds);
}

std::string liveTitle(int seconds)
{
    return "REC · " + cameraCaptureClock(seconds);
}

} // namespace CameraCapture

} // namespace EditorFeature::EditorStrings

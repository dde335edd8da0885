/*
 * Builds the settings texts that depend on a count, a name or the cloud folder's name. The
 * functions join their arguments into English sentences or fragments, and the constants are put
 * together once, before they are first used by running code. Some fragments are made to be nested:
 * what broughtInSoFar returns goes into allKept and willBeCopied, and what noticeRoom returns fits
 * into the two notices, so a fragment meant for nesting carries no full stop.
 */
#include "SettingsFeature/SettingsStrings.h"

#include <SettingsFeatureInterface/CloudWords.h>

namespace SettingsFeature::SettingsStrings {

std::string stepSwitchOn(bool isBundled)
{
    // The brackets round the conditional are needed: + binds tighter than ?:, so without them it
    // would be applied to isBundled.
    return std::string("In the list that opens, switch on ") +
           (isBundled ? "Vantrel" : "the app you launched Vantrel from (your terminal)") + ".";
}

namespace Cloud {

namespace {

std::string digits(std::int64_t count)
{
    // No thousands separators are added: 12345 gives "12345".
    return std::to_string(count);
}

// Must stay above the constants that use it, because globals in one source file are initialised in
// the order they are defined. Across source files that order is not fixed, so another file's
// globals must not read these strings while they are being initialised.
const std::string place(SettingsFeatureInterface::CloudWords::cloudFolder);

} // namespace

std::string noRoomForMany(std::int64_t count)
{
    // The wording is plural whatever the count; noRoomForOne is the text for exactly 1.
    return "There is no room for " + digits(count) + " of them, so they have no copy. Free some room in " + place +
           ", or get more, and they are copied by themselves.";
}

std::string broughtInSoFar(std::int64_t count)
{
    if (count == 1) return "the one you have brought in so far";
    return "the " + digits(count) + " you have brought in so far";
}

std::string allKept(const std::string& those, const std::string& size, std::int64_t count)
{
    // size follows those directly, so it brings its own leading space, or is empty. With a count
    // of 3 and no size: "Now on: the 3 you have brought in so far all have their copy in …".
    return "Now on: " + those + size + " " + (count == 1 ? "has its" : "all have their") + " copy in " + place + ".";
}

std::string keptOf(std::int64_t kept, std::int64_t wanted)
{
    // The verb follows kept, not wanted: "1 of 5 has its copy", but "0 of 5 have their copy". The
    // full stop is left to the caller, which may add more clauses.
    return digits(kept) + " of " + digits(wanted) + " " + (kept == 1 ? "has its" : "have their") + " copy in " + place;
}

std::string willBeCopied(const std::string& those, const std::string& size, std::int64_t count)
{
    return "Switched on, " + those + size + " " + (count == 1 ? "is" : "are") + " copied too, as far as there is room.";
}

const std::string storageHelp = "Opens Settings";
const std::string showCopiesHelp = "Opens " + place + " in Files";

const std::string noRoomForOne = "There is no room for 1 of them, so it has no copy. Free some room in " + place +
                                 ", or get more, and it is copied by itself.";
const std::string switchTitle = "Keep a copy in " + place + " of what I bring in";
const std::string switchDetail = "Off, nothing is copied. On, every video or picture you bring in is also copied to " +
                                 place + ", whenever " + place +
                                 " has room for it. When it has not, no copy is made, and Vantrel tells you. What you "
                                 "record of the screen is not copied.";
const std::string noCloudFolderTrouble = "There is no cloud folder on this computer, so no copy can be made.";
const std::string refusedTrouble =
    "The system is not letting Vantrel into the cloud folder: its permissions keep Vantrel out.";
const std::string notKnown = "Not known";
const std::string roomNotTold = "The system did not say how much is left. Switched on, copies are made all the same, "
                                "and one that does not go up is marked in the list.";
const std::string roomShared =
    "Shared with everything else you keep in " + place + ". A file is only copied when it fits in what is left.";
const std::string heading(SettingsFeatureInterface::CloudWords::cloudCopies);
const std::string roomLeftLabel = "Room left in " + place;
const std::string showCopies = "Show the copies";
const std::string storage(SettingsFeatureInterface::CloudWords::storageSettings);
const std::string openSettings(SettingsFeatureInterface::CloudWords::openSettings);
const std::string trashNote =
    "A copy stays in " + place + " when its recording is moved to the Trash: it is yours to take out, in Files.";

std::string noticeForOne(const std::string& name, const std::string& room)
{
    return "No copy of " + name + " was made in " + place + ": " + room +
           ", and it needs more. It is copied by itself once there is room.";
}

std::string noticeForMany(std::int64_t count, const std::string& room)
{
    // Plural throughout, so a single video belongs to noticeForOne.
    return digits(count) + " videos have no copy in " + place + ": " + room +
           ", and they need more. They are copied by themselves once there is room.";
}

std::string noticeRoom(const std::optional<std::string>& size)
{
    // No size means full here, not unknown. Either result reads on inside a notice, as in "… is
    // full, and it needs more."
    if (!size) return place + " is full";
    return place + " has " + *size + " left";
}

} // namespace Cloud

} // namespace SettingsFeature::SettingsStrings

/*
 * Builds the library panel's English wording: constants for texts that stay the same, and
 * functions that set names, sizes or counts into a sentence. Most functions take their numbers as
 * finished text, so a number goes through `count` or another formatter first. What names the cloud
 * folder is taken from the settings feature's words through `cloudWord`, so both features speak of
 * it alike. The constants are initialised before use at run time but in no fixed order against
 * other source files, so a static initialiser elsewhere must not read them.
 */
#include "LibraryStrings.h"

#include <SettingsFeatureInterface/CloudWords.h>

#include <FoundationKit/NumberText.h>

namespace LibraryFeature::LibraryStrings {

// A `const` at namespace scope is private to its source file unless it was declared `extern`
// before. Including the header first is what lets other files link to these constants, so each new
// one needs its declaration there.
const QString separator = QStringLiteral(" \u00B7 ");

QString count(std::int64_t value)
{
    // No decimals are asked for, so 1200 becomes "1200". The trip through `double` is exact up to
    // 2^53, far beyond any count of recordings.
    return QString::fromStdString(FoundationKit::fixedText(static_cast<double>(value), 0));
}

QString count(std::int64_t value, bool soFar)
{
    // 120 gives "120+" while reading goes on and "120" once it is done.
    return soFar ? count(value) + QStringLiteral("+") : count(value);
}

namespace List {
const QString emptyLibrary = QStringLiteral(
    "Nothing recorded yet. Your recordings will be listed here, and kept in the Vantrel folder of Videos. "
    "Videos and pictures from elsewhere can be dropped here too.");
const QString emptyProject = QStringLiteral("Move a recording here from its right-click menu.");
const QString emptyUnassigned = QStringLiteral("No unassigned recordings.");

QString noMatch(const QString& search)
{
    // The search goes in as given, spaces included, between curly quotes: `demo` gives “demo”.
    return QStringLiteral("Nothing called \u201C") + search + QStringLiteral("\u201D");
}

const QString stillReading = QStringLiteral("The library is still being read.");
const QString restStillReading = QStringLiteral("The rest of the library is still being read.");
} // namespace List

namespace Groups {
const QString today = QStringLiteral("Today");
const QString yesterday = QStringLiteral("Yesterday");
const QString thisWeek = QStringLiteral("This Week");
const QString earlier = QStringLiteral("Earlier");
// `Projects::unassigned` holds the same word as a constant of its own, and `emptyUnassigned` and
// `removeExplanation` spell it out in their sentences. A new wording has to be made in all of
// them.
const QString unassigned = QStringLiteral("Unassigned");
} // namespace Groups

namespace Row {
const QString screen = QStringLiteral("Screen");
const QString window = QStringLiteral("Window");
const QString area = QStringLiteral("Area");
const QString camera = QStringLiteral("Camera");
const QString video = QStringLiteral("Video");
const QString picture = QStringLiteral("Picture");

QString help(const QString& name, const QString& sourceTitle)
{
    // Starts with its own full stop and space, so nothing is put between the source title and it.
    // Being static, it is set up on the first call and shared by later ones.
    static const QString tail = QStringLiteral(". Drag it onto the tracks of the recording that is open to put it "
                                               "in there: any recording, the open one too.");
    // Made once per row of a long list: one allocation.
    QString text;
    // The 2 is the length of the ". " after the name. If that joint grows, this sum has to grow
    // with it, or the text may be allocated a second time.
    text.reserve(name.size() + 2 + sourceTitle.size() + tail.size());
    text.append(name).append(QLatin1String(". ")).append(sourceTitle).append(tail);
    return text;
}

QString camerasShort(const QString& count)
{
    return count + QStringLiteral(" cams");
}

const QString rename = QStringLiteral("Rename");
const QString showInFiles = QStringLiteral("Show in Files");
const QString moveToTrash = QStringLiteral("Move to Trash");
const QString actions = QStringLiteral("Recording actions");

} // namespace Row

namespace Incoming {
const QString waiting = QStringLiteral("Waiting");
const QString liningUp = QStringLiteral("Lining up");

QString importing(const QString& percent, const QString& index, const QString& cameras)
{
    // With "42", "2" and "3" the line grows from "Importing " to "Importing 2 of 3", then takes
    // the separator and "42%". `cameras` is read only when there is an index.
    QString line = QStringLiteral("Importing ");
    if (!index.isEmpty()) {
        line += index + QStringLiteral(" of ") + cameras;
        if (!percent.isEmpty()) line += separator;
    }
    if (!percent.isEmpty()) line += percent + QStringLiteral("%");
    return line;
}

const QString giveUp = QStringLiteral("Give up");
const QString giveUpHelp = QStringLiteral("Stops bringing this in");

} // namespace Incoming

namespace Copies {

namespace {

QString cloudWord(std::string_view word)
{
    // The length is passed along because a `string_view` need not end in a null character.
    return QString::fromUtf8(word.data(), qsizetype(word.size()));
}

} // namespace

using namespace SettingsFeatureInterface;

// Ends in a colon and a space, since the reason is appended directly, as it is for `failedHelp`.
const QString stuckHelp = "Its copy is in " + cloudWord(CloudWords::cloudFolder) + " but has not gone up: ";
const QString failedHelp = "No copy in " + cloudWord(CloudWords::cloudFolder) + ": ";
const QString onItsWayHelp = "The copy of its file is on its way up to " + cloudWord(CloudWords::cloudFolder) + ".";
const QString keptHelp = "A copy of its file is in " + cloudWord(CloudWords::cloudFolder) + ".";
const QString noRoomHelp = "No copy in " + cloudWord(CloudWords::cloudFolder) +
                           ": there is not enough room left there for it. It is copied by itself once there is.";
// Takes the form of the words meant for the middle of a sentence, as they follow "Switching" here.
const QString goneHelp = "Its copy is no longer in " + cloudWord(CloudWords::cloudFolder) + ". Switching " +
                         cloudWord(CloudWords::cloudCopiesInSentence) + " off and on makes another.";
// In lower case and without a full stop, so that it can follow a colon.
const QString refused = QStringLiteral("the system keeps it out");
const QString noCloudDrive = cloudWord(CloudWords::noCloudFolder);

QString calledThere(const QString& copyName)
{
    // Opens with a space because it is added after a help sentence that is already complete.
    return QStringLiteral(" Its copy there is called ") + copyName + QStringLiteral(", as a file of its own name was there already.");
}
QString noRoomFor(const QString& count)
{
    return QStringLiteral("No room for ") + count;
}
QString notCopied(const QString& count)
{
    return count + QStringLiteral(" not copied");
}
QString goingUp(const QString& count)
{
    return count + QStringLiteral(" going up");
}
QString roomInCloud(const QString& size)
{
    return size + " in " + cloudWord(CloudWords::cloudFolder);
}
QString roomLeft(const QString& size)
{
    // Brings its own separator, so it is to be put after another part of the line: "3 GB" gives "
    // · 3 GB left".
    return separator + size + QStringLiteral(" left");
}

const QString on = QStringLiteral("On");

QString compactLine(const QString& line)
{
    // Nothing is put between the two, so any space has to come from the prefix or the line.
    return cloudWord(CloudWords::compactPrefix) + line;
}

const QString footHelp = "A copy of every video and picture you bring in is being kept in " +
                         cloudWord(CloudWords::cloudFolder) +
                         ", while there is room for it. Click for more: it can be switched off in Settings.";
} // namespace Copies

namespace Trash {
QString movedToTrash(const QString& name)
{
    return QStringLiteral("\u201C") + name + QStringLiteral("\u201D was moved to the Trash.");
}
const QString undo = QStringLiteral("Undo");
} // namespace Trash

namespace Projects {
const QString allRecordings = QStringLiteral("All Recordings");
const QString unassigned = QStringLiteral("Unassigned");
const QString unavailable = QStringLiteral("Projects could not be loaded.");
const QString newProject = QStringLiteral("New Project");
const QString create = QStringLiteral("Create");
const QString renameProject = QStringLiteral("Rename Project");
const QString save = QStringLiteral("Save");
const QString removeProject = QStringLiteral("Remove Project");
const QString remove = QStringLiteral("Remove");
const QString removeExplanation = QStringLiteral("Its recordings will move to Unassigned.");
} // namespace Projects

const QString addHelp = QStringLiteral("Add a video or a picture from elsewhere. They can also be dropped on this list, or "
                                       "straight onto the tracks of a recording.");
const QString importMedia = QStringLiteral("Import Media");

namespace Grouping {
const QString scopeHelp = QStringLiteral("Switch project scope");
const QString byDate = QStringLiteral("By Date");
const QString byProject = QStringLiteral("By Project");
} // namespace Grouping

namespace Search {
const QString placeholder = QStringLiteral("Search recordings");
const QString clear = QStringLiteral("Clear Search");
} // namespace Search

namespace ProjectsView {
const QString heading = QStringLiteral("Projects");
// Differs from `Projects::renameProject` by the closing ellipsis, the usual sign that a menu item
// asks for something more before it acts.
const QString renameItem = QStringLiteral("Rename Project\u2026");
const QString removeItem = QStringLiteral("Remove Project\u2026");
const QString actions = QStringLiteral("Project Actions");
const QString namePlaceholder = QStringLiteral("Project name");
const QString cancel = QStringLiteral("Cancel");
const QString moveToProject = QStringLiteral("Move to Project");
const QString newProjectItem = QStringLiteral("New Project\u2026");
} // namespace ProjectsView

} // namespace LibraryFeature::LibraryStrings

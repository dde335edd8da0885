#pragma once

#include <QString>

#include <cstdint>

namespace LibraryFeature::LibraryStrings {

// The library panel's fixed texts. Words changed for this platform:
//
// | text                                   | here                                   |
// |----------------------------------------|----------------------------------------|
// | "… kept in the Vantrel folder of Movies …" | "… kept in the Vantrel folder of Videos …" |
// | "macOS keeps it out"                   | "the system keeps it out"              |
// | "Show in Finder"                       | "Show in Files"                        |
//
// The copies' words are the settings feature's (SettingsFeatureInterface/CloudWords.h).

// Between the parts of a line: a space, a middle dot and a space.
extern const QString separator;

// A count in plain decimal digits, without grouping, whatever the locale: 1200 is "1200".
QString count(std::int64_t value);
// A count of the recordings read so far, while more may come: "120+".
QString count(std::int64_t value, bool soFar);

namespace List {
extern const QString emptyLibrary;
extern const QString emptyProject;
extern const QString emptyUnassigned;
// "Nothing called “text”".
QString noMatch(const QString& search);
// Said while the library is still being read, alone when nothing is listed yet, else after the note.
extern const QString stillReading;
extern const QString restStillReading;
} // namespace List

namespace Groups {
extern const QString today;
extern const QString yesterday;
extern const QString thisWeek;
extern const QString earlier;
extern const QString unassigned;
} // namespace Groups

namespace Row {
extern const QString screen;
extern const QString window;
extern const QString area;
extern const QString camera;
extern const QString video;
extern const QString picture;
// "Demo. Editor. Drag it onto the tracks …".
QString help(const QString& name, const QString& sourceTitle);
// "3 cams".
QString camerasShort(const QString& count);
extern const QString rename;
extern const QString showInFiles;
extern const QString moveToTrash;
extern const QString actions; // the actions button's accessible name and tooltip
} // namespace Row

namespace Incoming {
extern const QString waiting;
extern const QString liningUp;
// "Importing 42%", "Importing 2 of 3", "Importing 2 of 3 · 42%"; empty parts are left out.
QString importing(const QString& percent, const QString& index, const QString& cameras);
extern const QString giveUp;
extern const QString giveUpHelp;
} // namespace Incoming

namespace Copies {
extern const QString stuckHelp;  // followed by the reason
extern const QString failedHelp; // followed by the reason
extern const QString onItsWayHelp;
extern const QString keptHelp;
// Follows the help of a copy that exists: "Its copy there is called mid 2.mp4, as a file of its own name was there already."
QString calledThere(const QString& copyName);
extern const QString noRoomHelp;
extern const QString goneHelp;
extern const QString refused;
extern const QString noCloudDrive;
QString noRoomFor(const QString& count);
QString notCopied(const QString& count);
QString goingUp(const QString& count);
QString roomInCloud(const QString& size);
QString roomLeft(const QString& size);
extern const QString on;
QString compactLine(const QString& line);
extern const QString footHelp;
} // namespace Copies

namespace Trash {
// “Name” was moved to the Trash.
QString movedToTrash(const QString& name);
extern const QString undo;
} // namespace Trash

namespace Projects {
extern const QString allRecordings;
extern const QString unassigned;
extern const QString unavailable;
extern const QString newProject;
extern const QString create;
extern const QString renameProject;
extern const QString save;
extern const QString removeProject;
extern const QString remove;
extern const QString removeExplanation;
} // namespace Projects

// The panel's header, its search field and grouping choice.
extern const QString addHelp;
extern const QString importMedia;

namespace Grouping {
extern const QString scopeHelp;
extern const QString byDate;
extern const QString byProject;
} // namespace Grouping

namespace Search {
extern const QString placeholder;
extern const QString clear;
} // namespace Search

// The projects popover, its editor and a recording's move menu.
namespace ProjectsView {
extern const QString heading;
extern const QString renameItem;
extern const QString removeItem;
extern const QString actions;
extern const QString namePlaceholder;
extern const QString cancel;
extern const QString moveToProject;
extern const QString newProjectItem;
} // namespace ProjectsView

} // namespace LibraryFeature::LibraryStrings

/*
 * Puts together the help and refusal texts and returns them as strings; printing them and choosing
 * the exit status is left to the caller. The names of the self-check's groups are passed in, so
 * the texts list whatever groups the caller has. The part about the tools and the other variables
 * is one constant that ends the program's help. Changing a text here changes no behaviour, so a
 * variable renamed where it is read has to be renamed here as well.
 */
#include "VantrelApp/HelpText.h"

#include <cstring>

namespace VantrelApp::HelpText {

namespace {

// A raw string: spaces and line breaks are printed as they stand, so the columns are aligned by
// hand. A closing parenthesis directly followed by a double quote would end it early. Its last
// line break also ends the whole program help.
const char* const toolVariables = R"(The developer tools (each ends the program when it is done):
  VANTREL_EXPORT_ICON=<file.png>
      writes the program's icon, 1024 x 1024, to that file. No display needed.
  VANTREL_MATCH=<first>,<second>
      prints where the second file's sound starts in the first's, and how sure that is. No display needed.
      Status 1 when a file is missing or is no file.
      VANTREL_SUMS=1        also the samples' count, sum and first loud sounds of each file
      VANTREL_PEAKS=<n>     also the n best candidates, strongest first
      VANTREL_NEAR=<s>      with VANTREL_PEAKS: only candidates within 0.1 s of s seconds, earliest first
  VANTREL_ANGLES=<video>,<video>[,...]   with VANTREL_LIBRARY=<folder>
      brings the videos into that library and lines up each one after the first on the first by its sound.
      VANTREL_NAMES=<name>,...   the angles' names
      VANTREL_PACE=<s>           switches the picture every s seconds and exports angles.mp4 into the library
  VANTREL_SNAPSHOT=<file.png>   with VANTREL_LIBRARY=<folder>
      pictures the window into that file (an open sheet into <file>-sheet.png). Status 2 on a wrong value.
      VANTREL_SIZE=<w>x<h>       the window's size (1280x820 when unset)
      VANTREL_SHOW=<word>        countdown, starting, bar, export, settings, settings-permissions, dots,
                                 dots-on or area (the main window when unset)
      VANTREL_KIND=<kind>        display, window, region or camera: the source of "dots" and "dots-on"
      VANTREL_WAIT=<s>           waits s seconds more before the picture
      VANTREL_FILM=sidebar       films the list panel while it is shown and hidden
      VANTREL_MEASURE=<s>        measures the window's frame pace for s seconds
      VANTREL_OPEN=<text>        opens the first recording whose name holds the text
      VANTREL_SAVED=<file>       shows the "video saved" notice for that file
      VANTREL_IMPORT=<file>,...  brings those files in
  VANTREL_RECORD=<s>   with VANTREL_LIBRARY=<folder>
      records s seconds through the window, exports the take and reports on standard error.

Other variables:
  VANTREL_LIBRARY=<folder>     the library to use in place of your own (required by the tools above)
  VANTREL_CLOUD=<folder>       with VANTREL_LIBRARY: the folder copies go to, in place of the cloud folder
  VANTREL_COPIES=on            with VANTREL_LIBRARY: copies switched on at the start
  VANTREL_QUOTA=<bytes>        the room the cloud folder has left
  VANTREL_FRAME_LOG=<file>     logs every input and every frame a window paints into the file
)";

} // namespace

// Launcher::main asks this before it reads the environment, so a request for help wins over any
// tool or self-check the variables choose, and needs no display.
bool asked(int argc, char** argv)
{
    // Begins at 1 because the first entry is the program's own name. Whole arguments are compared,
    // so "--help=all" does not count.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

// An empty list gives an empty text, and a single name stands without a comma.
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    // The separator goes in only once there is text before it: "a" and "b" give "a", then "a, b".
    // The parentheses matter: without them the name would belong to the second branch alone, the
    // first name would be dropped, and the text would stay empty for good.
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string program(const std::vector<std::string>& groups)
{
    // The compiler joins neighbouring literals into one before any "+" is applied. The first "+"
    // then meets the string from joined(), which makes the rest of the chain string additions; two
    // bare literals could not be added.
    return "Usage: vantrel [--help]\n"
           "\n"
           "Starts Vantrel, the screen recorder and editor, on the current X display. It takes no other arguments:\n"
           "the self-check and the developer tools are chosen by the environment variables below.\n"
           "\n"
           "The self-check:\n"
           "  VANTREL_SELFTEST=<folder> vantrel\n"
           "      runs every check in <folder> (made when missing; the checks write and remove folders in it, so never\n"
           "      give it a folder of your own), prints one line a check (\"ok    ...\", \"FAIL  ...\", \"skip  ...\")\n"
           "      and ends with \"ALL OK\" (status 0) or \"<n> FAILED\" (status 1).\n"
           "  VANTREL_SELFTEST_ONLY=<group>\n"
           "      with VANTREL_SELFTEST: runs that group alone. The groups: " +
           joined(groups) +
           ".\n"
           "      Every group, one at a time: vantrel-selfcheck <group> (see vantrel-selfcheck --help).\n"
           "  VANTREL_KEEP=1\n"
           "      keeps the folders of the real takes the self-check records.\n"
           "\n" +
           toolVariables;
}

// Unlike the program's help, this lists the groups one to a line, so the text is built in three
// steps around a loop.
std::string selfCheck(const std::vector<std::string>& groups)
{
    std::string text = "Usage: VANTREL_SELFTEST=<folder> vantrel-selfcheck <group>\n"
                       "       vantrel-selfcheck --help\n"
                       "\n"
                       "Runs one group of Vantrel's self-check in <folder> (made when missing; the checks write and\n"
                       "remove folders in it, so never give it a folder of your own), on the current X display and\n"
                       "sound server. It prints one line a check (\"ok    ...\", \"FAIL  ...\", \"skip  ...\") and ends\n"
                       "with \"ALL OK\" (status 0) or \"<n> FAILED\" (status 1). A wrong group or no folder: status 2.\n"
                       "\n"
                       "The groups:\n";
    // Each name is indented by two spaces. With no groups the heading is followed directly by the
    // blank line before the variables.
    for (const auto& group : groups) text += "  " + group + "\n";
    text += "\n"
            "Variables:\n"
            "  VANTREL_SELFTEST=<folder>   where the group runs and leaves what it made (required)\n"
            "  VANTREL_KEEP=1              real-takes: keeps the folders of the takes it records\n"
            "\n"
            "The group real-takes records the screen: it needs an X display, and shows a window of its own to\n"
            "record. The whole self-check at once: VANTREL_SELFTEST=<folder> vantrel (see vantrel --help).\n";
    return text;
}

// Returns the sentence without a line break or the program's name: Launcher::main adds both when
// it prints it, then ends with status 2. Groups "a" and "b" appear in the parentheses as "a, b".
std::string emptyGroupRefusal(const std::vector<std::string>& groups)
{
    return "VANTREL_SELFTEST_ONLY is empty: give it one group (" + joined(groups) +
           "), or leave it unset to run the whole self-check.";
}

} // namespace VantrelApp::HelpText

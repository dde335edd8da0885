/*
 * Captures log output and compares it with what was sent through the editor's two log channels,
 * drag and layout. The live value has to pass each line on unchanged under its channel's category,
 * while the test value has to write nothing. In both tests the capture is created before the first
 * line is logged.
 */
#include <EditorFeature/UI/Log/EditorLog.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <FoundationKit/Log.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace EditorFeature;

namespace {

struct Entry {
    std::string category;
    std::string message;
    bool operator==(const Entry&) const = default;
};

// Drops everything but category and text, so a whole run compares as one list, order included; the
// message type is checked apart.
std::vector<Entry> entries(const FoundationKit::LogCapture& capture)
{
    std::vector<Entry> out;
    for (const auto& line : capture.lines()) out.push_back({line.category, line.message});
    return out;
}

// Lets gtest print readable entries when the lists differ.
std::ostream& operator<<(std::ostream& out, const Entry& entry)
{
    return out << entry.category << ": \"" << entry.message << "\"";
}

} // namespace

TEST(EditorLog, EachChannelWritesItsCallersLinesWholeAndNothingMore)
{
    FoundationKit::LogCapture capture;
    const auto log = EditorLogging::liveValue();
    log.drag("drop: between, place 0 of 3");
    log.layout("tracks 240, folded false");
    log.drag("");
    // Percent signs and a backslash would come out altered if the text were used as a format
    // string. The empty line and the outer spaces around it check that nothing is skipped or
    // trimmed.
    log.layout("100% of %s %d \\n");
    log.drag("  room for Intro ");
    EXPECT_EQ(entries(capture), (std::vector<Entry>{
                                    {"app.vantrel.Vantrel.drag", "drop: between, place 0 of 3"},
                                    {"app.vantrel.Vantrel.layout", "tracks 240, folded false"},
                                    {"app.vantrel.Vantrel.drag", ""},
                                    {"app.vantrel.Vantrel.layout", "100% of %s %d \\n"},
                                    {"app.vantrel.Vantrel.drag", "  room for Intro "},
                                }));
    EXPECT_EQ(capture.lines()[2].type, QtInfoMsg);
    // Compares addresses, so an equal name on a second category object would not pass.
    EXPECT_EQ(&EditorLog::drag(), &FoundationKit::logCategory("drag")) << "the same channel the data layer writes";
}

TEST(EditorLog, TheTestValueWritesNothingFromEitherChannel)
{
    FoundationKit::LogCapture capture;
    const auto log = EditorLogging::testValue();
    log.drag("drop: off the tracks");
    log.layout("tracks 240");
    log.drag("");
    EXPECT_TRUE(capture.lines().empty());
}

/*
 * Checks the wording of the main window's status line and how the view that shows it behaves. The
 * first two tests call the string functions and constants directly, with no window state involved.
 * The other two build a state, attach a view to it, then change the state through its setters and
 * read the result back from the view, so they pass only if the view follows its state. Percentages
 * meet both halves: the rounding rule set for the strings shows again in the view's expected
 * texts.
 */
#include "VantrelApp/MainWindowState.h"
#include "VantrelApp/MainWindowStrings.h"
#include "VantrelApp/StatusView.h"

#include <DesignKit/AppColor.h>

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <vector>

using namespace VantrelApp;
using EditorFeatureInterface::EditorExportStanding;
using EditorFeatureInterface::EditorPutInStanding;
using ImportFeatureInterface::ImportUnderWay;
using RecordingFeatureInterface::RecordingStanding;

namespace {

// Sets the name and the stage only; whatever else the struct holds keeps its default.
ImportUnderWay file(std::string name, ImportUnderWay::Stage stage)
{
    ImportUnderWay underWay;
    underWay.name = std::move(name);
    underWay.stage = stage;
    return underWay;
}

} // namespace

// Out-of-range and non-finite fractions part ways here: 123.456 is held to 100%, yet positive
// infinity reads 0%, like NaN. A plain clamp to 0...1 would turn that infinity into 100% and fail.
TEST(MainWindowStrings, PercentagesAreTruncatedAndNeverGrouped)
{
    struct Case {
        double fraction;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0.29, "Exporting 29%"}, // a whole percent, although 0.29 × 100 is 28.999… in binary
        {0.999, "Exporting 99%"}, // cut, not rounded
        {1, "Exporting 100%"},
        {0, "Exporting 0%"},
        {0.5, "Exporting 50%"},
        {123.456, "Exporting 100%"}, // held within 0...1
        {std::numeric_limits<double>::quiet_NaN(), "Exporting 0%"},
        {std::numeric_limits<double>::infinity(), "Exporting 0%"},
        {-std::numeric_limits<double>::infinity(), "Exporting 0%"},
    };
    // German writes a decimal comma and groups with points, so the same expected texts under both
    // locales show that the user's locale does not leak into the number.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        const TestSupport::ScopedLocale under(locale);
        for (const auto& c : cases) EXPECT_EQ(MainWindowStrings::exporting(c.fraction), c.text) << c.fraction;
    }
    // The locale belongs to the whole process, so it is put back to a known one before the next
    // check and the tests that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(MainWindowStrings::importing("screen.mov", 0.999), "Importing screen.mov 99%");
}

TEST(MainWindowStrings, NameThisPlatformsKeysAndPlaces)
{
    EXPECT_TRUE(MainWindowStrings::recordHelp.endsWith("(Ctrl+N)"));
    EXPECT_TRUE(MainWindowStrings::settingsHelp.endsWith("(Ctrl+,)"));
    // Hiding and showing the list share one key combination, so both hints must change together.
    EXPECT_TRUE(MainWindowStrings::hideListHelp.endsWith("(Ctrl+Meta+S)"));
    EXPECT_TRUE(MainWindowStrings::showListHelp.endsWith("(Ctrl+Meta+S)"));
    EXPECT_TRUE(MainWindowStrings::backToEditorHelp.endsWith("(Esc)"));
    EXPECT_TRUE(MainWindowStrings::permissionsHelp.startsWith("The system has not let Vantrel see the screen"));
    EXPECT_EQ(MainWindowStrings::showInFiles, "Show in Files");
}

TEST(StatusView, SaysWhatTheApplicationIsDoingInItsColour)
{
    const QColor record = DesignKit::AppColor::record();
    const QColor warning = DesignKit::AppColor::warning();
    const QColor ink = DesignKit::AppColor::ink();
    struct Case {
        const char* name;
        RecordingStanding recording;
        EditorExportStanding exporting;
        std::vector<ImportUnderWay> files;
        QString text;
        QColor color;
        // Last and with a default, so that rows without a put-in can leave it out.
        EditorPutInStanding putIn = EditorPutInStanding::idle();
    };
    // The rows fix an order of precedence: recording, then export, then put-in, then imported
    // files. A single file shows its name and percentage, with 0% while waiting and 100% while
    // lining up; three files show only their count. The put-in's flag picks the verb: 0.4567 with
    // false gives "Adding long 45%", 0.07 with true gives "Importing long 7%".
    const std::vector<Case> cases = {
        {"ready", RecordingStanding::idle(), EditorExportStanding::idle(), {}, "Ready", ink},
        {"counting down", RecordingStanding::countingDown(3), EditorExportStanding::idle(), {}, "Starting in 3", warning},
        {"recording", RecordingStanding::recording(FoundationKit::Date{1000}), EditorExportStanding::idle(), {}, "Recording", record},
        {"starting", RecordingStanding::starting(), EditorExportStanding::idle(), {}, "Starting…", warning},
        {"finishing", RecordingStanding::finishing(), EditorExportStanding::idle(), {}, "Finishing…", warning},
        {"exporting", RecordingStanding::idle(), EditorExportStanding::exporting(0.29), {}, "Exporting 29%", warning},
        {"exported", RecordingStanding::idle(), EditorExportStanding::exporting(1), {}, "Exporting 100%", warning},
        {"one file bringing in", RecordingStanding::idle(), EditorExportStanding::idle(),
         {file("a.mov", ImportUnderWay::Stage::bringingIn(0.42))}, "Importing a.mov 42%", warning},
        {"one file lining up", RecordingStanding::idle(), EditorExportStanding::idle(),
         {file("screen.mov", ImportUnderWay::Stage::liningUp())}, "Importing screen.mov 100%", warning},
        {"one file waiting", RecordingStanding::idle(), EditorExportStanding::idle(),
         {file("screen.mov", ImportUnderWay::Stage::waiting())}, "Importing screen.mov 0%", warning},
        {"three files", RecordingStanding::idle(), EditorExportStanding::idle(),
         {file("a", ImportUnderWay::Stage::waiting()), file("b", ImportUnderWay::Stage::liningUp()),
          file("c", ImportUnderWay::Stage::bringingIn(0.5))},
         "Importing 3 files", warning},
        {"export over import", RecordingStanding::idle(), EditorExportStanding::exporting(0.5),
         {file("a", ImportUnderWay::Stage::waiting())}, "Exporting 50%", warning},
        {"recording over export", RecordingStanding::recording(FoundationKit::Date{5}), EditorExportStanding::exporting(0.5), {},
         "Recording", record},
        {"putting in", RecordingStanding::idle(), EditorExportStanding::idle(), {}, "Adding long 45%", warning,
         EditorPutInStanding::puttingIn("long", false, 0.4567)},
        {"a put-in's file brought in", RecordingStanding::idle(), EditorExportStanding::idle(), {}, "Importing long 7%",
         warning, EditorPutInStanding::puttingIn("long", true, 0.07)},
        {"put-in over import", RecordingStanding::idle(), EditorExportStanding::idle(),
         {file("a", ImportUnderWay::Stage::waiting())}, "Adding long 0%", warning, EditorPutInStanding::puttingIn("long", false, 0)},
        {"export over put-in", RecordingStanding::idle(), EditorExportStanding::exporting(0.5), {}, "Exporting 50%", warning,
         EditorPutInStanding::puttingIn("long", false, 0.2)},
    };
    for (const auto& c : cases) {
        // A new pair for each row, so no standing carries over from the row before. The state is
        // declared first and so outlives the view that follows it.
        MainWindowState state(true);
        StatusView view(state);
        state.setRecordingStanding(c.recording);
        state.setExportStanding(c.exporting);
        state.setFilesUnderWay(c.files);
        // Set last, so in "export over put-in" the later change must not displace the export
        // already shown.
        state.setPutInStanding(c.putIn);
        EXPECT_EQ(view.text(), c.text) << c.name;
        EXPECT_EQ(view.color(), c.color) << c.name;
        // A screen reader is given the same words as the eye.
        EXPECT_EQ(view.accessibleName(), c.text) << c.name;
    }
}

TEST(StatusView, GrowsAndShrinksWithItsTextAndCutsALongNameShort)
{
    MainWindowState state(true);
    StatusView view(state);
    const int ready = view.sizeHint().width();
    state.setExportStanding(EditorExportStanding::exporting(0.5));
    EXPECT_GT(view.sizeHint().width(), ready);
    state.setExportStanding(EditorExportStanding::idle());
    // Exact equality: the hint must come from the present text alone, not from the widest one
    // shown so far.
    EXPECT_EQ(view.sizeHint().width(), ready);

    // A long file name never widens the window: the line may be narrower than its text, which it then cuts.
    state.setFilesUnderWay({file(std::string(300, 'x') + ".mov", ImportUnderWay::Stage::waiting())});
    EXPECT_LT(view.minimumSizeHint().width(), 40);
    // At 200 pixels the 304-character name cannot fit. The cut falls at the end, so the verb and
    // the start of the name stay readable while the percentage is lost.
    view.resize(200, view.sizeHint().height());
    EXPECT_TRUE(view.shownText().endsWith(QChar(0x2026)));
    EXPECT_TRUE(view.shownText().startsWith("Importing xxx"));
}

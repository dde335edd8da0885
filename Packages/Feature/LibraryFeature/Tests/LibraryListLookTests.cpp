/*
 * Checks the look of the list by grabbing the painted view and reading the grey of single pixels.
 * One test compares a row's background with the grey worked out for its state; the other probes
 * points along the progress bar of an incoming file.
 */
#include "ListViewFixtures.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

const auto now = LibraryViewModelMapper::previewReferenceDate();

int greyAt(LibraryRecordingsView& view, QPoint point)
{
    const QImage image = view.viewport()->grab().toImage();
    return qGray(image.pixel(point));
}

// The canvas (white 0.047) under ink (white 0.96) at an opacity, as an 8-bit grey.
int inkOver(double opacity)
{
    // At 0 this is 12, the bare canvas; at 0.05 it is 24 and at 0.11 it is 38.
    return int(std::lround((0.047 + (0.96 - 0.047) * opacity) * 255));
}

} // namespace

TEST(LibraryListLooks, MarkingWinsOverHoverAndACarriedRowIsFaded)
{
    const auto list = mapList(shelfOf({entry(madeAt(1, now)), entry(madeAt(2, now))}));
    struct Case {
        const char* name;
        LibraryRowStates states;
        bool hovered;
        double fill; // the background's ink opacity, all opacities applied
    };
    // Marked and hovered stays at 0.11 instead of adding up to 0.16, so marking replaces the
    // hover. Carrying multiplies by 0.45, and with no background to fade it leaves the plain
    // canvas.
    const std::vector<Case> cases{
        {"plain", {}, false, 0},
        {"hovered", {}, true, 0.05},
        {"marked", {id(1), std::nullopt, std::nullopt, {}}, false, 0.11},
        {"marked and hovered", {id(1), std::nullopt, std::nullopt, {}}, true, 0.11},
        {"carried", {std::nullopt, id(1), std::nullopt, {}}, false, 0},
        {"marked and carried", {id(1), id(1), std::nullopt, {}}, false, 0.11 * 0.45},
        {"hovered and carried", {std::nullopt, id(1), std::nullopt, {}}, true, 0.05 * 0.45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so that no hover or state is left from the one before.
        ListHarness harness(list);
        harness.view.setRowStates(c.states);
        const auto parts = harness.view.rowParts(id(1));
        if (c.hovered) harness.move(parts.row.center().toPoint());
        // Left of the picture, inside the row's rounded background.
        const QPoint ground(int(parts.row.left()) + 3, int(parts.row.center().y()));
        // One step of grey is allowed for rounding while blending.
        EXPECT_NEAR(greyAt(harness.view, ground), inkOver(c.fill), 1);
    }
}

TEST(LibraryListLooks, TheIncomingBarShowsTheFractionDoneAndNothingWhileLiningUp)
{
    using Stage = IncomingFile::Stage;
    struct Case {
        const char* name;
        Stage stage;
        std::vector<std::pair<double, bool>> inked; // (x in the picture, bar there)
    };
    // The picture is 56 wide, so a half-done bar ends at 28: 27 is inked and 29 is not. Waiting
    // and lining up look the same here, as a bar of no width paints nothing.
    const std::vector<Case> cases{
        {"lining up: no bar", Stage::liningUp(), {{10, false}, {50, false}}},
        {"nothing done: a bar of no width", Stage::waiting(), {{3, false}, {10, false}}},
        {"half", Stage::bringingIn(0.5), {{3, true}, {27, true}, {29, false}, {50, false}}},
        {"all", Stage::bringingIn(1), {{3, true}, {50, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shelf = shelfOf({});
        shelf.incoming = {IncomingFile{id(200), "a.mov", 1, c.stage, {}, true}};
        ListHarness harness(mapList(shelf));
        const QRect row = harness.view.incomingRect(id(200));
        const QPoint picture(row.left() + 8, row.top() + 6); // 56 × 36, centred in the 48-point row
        for (const auto& [x, inked] : c.inked) {
            // 34 down in a picture 36 high is where the bar runs, close to the bottom edge.
            const int grey = greyAt(harness.view, picture + QPoint(int(x), 34));
            EXPECT_EQ(grey > 200, inked) << "at " << x << ": " << grey;
        }
    }
}

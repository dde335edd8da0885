/*
 * Checks which values of the editor interface compare equal. The first test runs a table of
 * comparisons against expected answers; the second changes one field of a filled script per entry
 * and expects a difference. Expectations don't stop the loop, so one failing row does not hide the
 * rest.
 */
#include <EditorFeatureInterface/EditorCapturePermissions.h>
#include <EditorFeatureInterface/EditorExportStanding.h>
#include <EditorFeatureInterface/EditorFilesUnderWay.h>
#include <EditorFeatureInterface/EditorScripted.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace EditorFeatureInterface;

TEST(EditorValues, EqualOnlyWhenEveryFieldAndCaseIsEqual)
{
    struct Case {
        const char* name;
        // Worked out while the table is built, so a failure prints the row's name and not the
        // values compared.
        bool equal;
        bool expected;
    };
    using Files = EditorFilesUnderWay;
    // The rows at 0 make sure a zero payload is not taken for none: exporting(0) and idle() hold
    // different variant alternatives, and a fraction of 0.0 is a filled optional while nullopt is
    // an empty one.
    const std::vector<Case> cases = {
        {"exporting at the same fraction", EditorExportStanding::exporting(0.5) == EditorExportStanding::exporting(0.5), true},
        {"exporting at other fractions", EditorExportStanding::exporting(0.5) == EditorExportStanding::exporting(0.6), false},
        {"exporting at 0 and idle", EditorExportStanding::exporting(0) == EditorExportStanding::idle(), false},
        {"idle and idle", EditorExportStanding::idle() == EditorExportStanding{}, true},
        {"files both without a fraction", Files{"a", std::nullopt} == Files{"a", std::nullopt}, true},
        {"files with the same fraction", Files{"a", 0.25} == Files{"a", 0.25}, true},
        {"a file without a fraction and one at 0", Files{"a", std::nullopt} == Files{"a", 0.0}, false},
        {"files at other fractions", Files{"a", 1.0} == Files{"a", 0.99}, false},
        {"files of other names", Files{"a", 0.5} == Files{"b", 0.5}, false},
        {"allowed and both allowed",
         EditorCapturePermissions::allowed ==
             EditorCapturePermissions{EditorPermissionStatus::allowed, EditorPermissionStatus::allowed},
         true},
        {"allowed and a denied microphone",
         EditorCapturePermissions::allowed ==
             EditorCapturePermissions{EditorPermissionStatus::allowed, EditorPermissionStatus::denied},
         false},
        {"camera and microphone are not swapped",
         (EditorCapturePermissions{EditorPermissionStatus::unasked, EditorPermissionStatus::denied}) ==
             (EditorCapturePermissions{EditorPermissionStatus::denied, EditorPermissionStatus::unasked}),
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.equal, c.expected) << c.name;
}

TEST(EditorScripted, EachOfTheNineFieldsAndTheCarryDecideEquality)
{
    // Filled by position, so the order must follow the struct's declaration. Every optional has a
    // value, which lets an entry below reset it and still make a difference.
    const EditorScripted base{2.5, true, "folded", 1.5, 30.0, EditorScriptedCarry{"dissolve", 10, 20, true}, "zoom",
                              false, "/tmp/out.mp4"};
    EXPECT_EQ(base, base);
    struct Change {
        const char* field;
        std::function<void(EditorScripted&)> apply;
    };
    // A field added to EditorScripted needs an entry here, or its part in equality goes unchecked.
    // The entries that write through carry-> rely on the base having a carry.
    const std::vector<Change> changes = {
        {"seek", [](auto& s) { s.seek.reset(); }},
        {"picksFirstZoom", [](auto& s) { s.picksFirstZoom = false; }},
        {"layout", [](auto& s) { s.layout = "alone"; }},
        {"tracksMagnified", [](auto& s) { s.tracksMagnified = 2.0; }},
        {"tracksOffset", [](auto& s) { s.tracksOffset.reset(); }},
        {"carry", [](auto& s) { s.carry.reset(); }},
        {"carry's kind", [](auto& s) { s.carry->kind = "wipe"; }},
        {"carry's x", [](auto& s) { s.carry->x = 11; }},
        {"carry's y", [](auto& s) { s.carry->y = 21; }},
        {"carry's letsGo", [](auto& s) { s.carry->letsGo = false; }},
        {"panelTab", [](auto& s) { s.panelTab = "cursor"; }},
        {"playsOnOpen", [](auto& s) { s.playsOnOpen = true; }},
        {"exportsTo", [](auto& s) { s.exportsTo.reset(); }},
    };
    for (const auto& change : changes) {
        // A fresh copy per entry keeps changes from adding up, so the difference can come only
        // from the field named.
        auto changed = base;
        change.apply(changed);
        EXPECT_NE(changed, base) << change.field;
    }
}

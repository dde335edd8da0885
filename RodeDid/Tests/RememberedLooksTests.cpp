/*
 * Checks that looks and zoom settings are remembered through a DefaultsSuite: setRemembered writes
 * a value under a key, and remembered reads it back or gives the default. Most tests work on a
 * suite from freshSuite, in a temporary folder. The last one passes no suite, so both calls go to
 * the process-wide suite.
 */
#include "RodeDid/Backdrop.h"
#include "RodeDid/CursorStyle.h"
#include "RodeDid/WebcamLook.h"
#include "RodeDid/ZoomStyle.h"

#include "TestSupport.h"

#include <FoundationKit/DefaultsSuite.h>

#include <gtest/gtest.h>

#include <limits>

using namespace RodeDid;
using FoundationKit::DefaultsSuite;

namespace {

// The suite name is the same on each call, so the folder is what keeps one test's values from
// reaching another.
DefaultsSuite freshSuite()
{
    return DefaultsSuite("app.vantrel.Vantrel.tests", TestSupport::makeTempFolder("defaults"));
}

} // namespace

TEST(RememberedLooks, AnEmptyStoreGivesTheDefaults)
{
    DefaultsSuite suite = freshSuite();
    EXPECT_EQ(Backdrop::remembered(suite), Backdrop{});
    EXPECT_EQ(CursorStyle::remembered(suite), CursorStyle{});
    EXPECT_EQ(WebcamLook::remembered(suite), WebcamLook{});
    const ZoomStyle zoom = ZoomStyle::remembered(suite);
    EXPECT_TRUE(zoom.isOn);
    EXPECT_EQ(zoom.scale, 1.6);
    EXPECT_TRUE(zoom.skipped.empty());
    EXPECT_TRUE(zoom.placed.empty());
}

TEST(RememberedLooks, LooksComeBackAsWritten)
{
    DefaultsSuite suite = freshSuite();
    // Values such as 0.3 have no exact binary form, so the stored text must keep enough digits to
    // give back the same double.
    const WebcamLook camera{false, WebcamLook::Shape::square, 0.3, 0.1, 0.9, false};
    WebcamLook::setRemembered(camera, suite);
    EXPECT_EQ(WebcamLook::remembered(suite), camera);

    const Backdrop backdrop{true, Backdrop::Ground::warm, 0.1, 0.03, 0.2, Backdrop::Shape::wide, "/p/ground.png"};
    Backdrop::setRemembered(backdrop, suite);
    EXPECT_EQ(Backdrop::remembered(suite), backdrop);

    CursorStyle style;
    style.shape = CursorStyle::Shape::dot;
    style.tint = CursorStyle::Tint::green;
    CursorStyle::setRemembered(style, suite);
    EXPECT_EQ(CursorStyle::remembered(suite), style);

    // Stored compact, as data, and survive a fresh reading of the store's file.
    const auto data = suite.data("webcamLook");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->indexOf('\n'), -1);
    // The first suite is still open here, so the look must already be in the file and cannot wait
    // for the suite to be destroyed.
    DefaultsSuite reopened("app.vantrel.Vantrel.tests", suite.filePath().parent_path());
    EXPECT_EQ(WebcamLook::remembered(reopened), camera);
}

TEST(RememberedLooks, ZoomSettingsKeepOnlySwitchAndScale)
{
    DefaultsSuite suite = freshSuite();
    ZoomStyle zoom;
    zoom.isOn = false;
    zoom.scale = 2.2;
    // Both lists are filled so that finding them empty afterwards shows they were not stored. A
    // zoom saved inside a take does keep its placed entries.
    zoom.skipped = {1, 2};
    zoom.placed = {{FoundationKit::Uuid::random(), 3, 5}};
    ZoomStyle::setRemembered(zoom, suite);
    const ZoomStyle back = ZoomStyle::remembered(suite);
    EXPECT_FALSE(back.isOn);
    EXPECT_EQ(back.scale, 2.2);
    EXPECT_TRUE(back.skipped.empty());
    EXPECT_TRUE(back.placed.empty());
}

TEST(RememberedLooks, BadValuesReadAsDefaultsAndStayStored)
{
    DefaultsSuite suite = freshSuite();
    // The length is counted by hand: two raw bytes and nine characters make 11.
    const QByteArray junk("\x01\xfe{not json", 11);
    suite.set("backdrop", junk);
    EXPECT_EQ(Backdrop::remembered(suite), Backdrop{});
    EXPECT_EQ(suite.data("backdrop"), junk);

    suite.set("cursorStyle", std::string("{}"));
    EXPECT_EQ(CursorStyle::remembered(suite), CursorStyle{}) << "text is not a data value";

    // A camera look is read strictly: a missing member gives the default look.
    suite.set("webcamLook", QByteArray(R"({"isOn":false,"shape":"square"})"));
    // The two members that are present are not merged into the default; the look falls back as a
    // whole.
    EXPECT_EQ(WebcamLook::remembered(suite), WebcamLook{});
}

TEST(RememberedLooks, ALookThatCannotBeStoredKeepsTheEarlierOne)
{
    DefaultsSuite suite = freshSuite();
    const WebcamLook earlier{true, WebcamLook::Shape::wide, 0.25, 0, 0, true};
    WebcamLook::setRemembered(earlier, suite);
    WebcamLook broken = earlier;
    // JSON has no infinity, so this look cannot be encoded. setRemembered does not throw for it,
    // and the value stored before stays readable.
    broken.size = std::numeric_limits<double>::infinity();
    WebcamLook::setRemembered(broken, suite);
    EXPECT_EQ(WebcamLook::remembered(suite), earlier);

    ZoomStyle zoom;
    zoom.scale = std::numeric_limits<double>::quiet_NaN();
    ZoomStyle::setRemembered(zoom, suite);
    EXPECT_FALSE(suite.data("zoomStyle")) << "nothing was stored before, and nothing is now";
}

TEST(RememberedLooks, TheProcessSuiteIsTheStandardOneWithoutTestVariables)
{
    // Test processes run without VANTREL_LIBRARY and VANTREL_SELFTEST.
    EXPECT_EQ(DefaultsSuite::tavro().name(), "app.vantrel.Vantrel");
    const WebcamLook look{true, WebcamLook::Shape::portrait, 0.2, 0.5, 0.5, false};
    WebcamLook::setRemembered(look);
    EXPECT_EQ(WebcamLook::remembered(), look);
    // Finding the key here shows that the calls without a suite used this one.
    EXPECT_TRUE(DefaultsSuite::tavro().data("webcamLook"));
}

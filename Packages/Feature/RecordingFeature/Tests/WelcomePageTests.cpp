/*
 * Checks the texts and flags that PermissionsViewModelMapper derives from a PermissionsStanding.
 * The tests hand the mapper a standing and read the model it returns, whose access part holds a
 * page just when the screen is not allowed. The constructor flag chooses between the bundled and
 * the bare-binary wording, and the asked-before flag between the first request and the way through
 * Settings. The suite is instantiated over RecordingTests::locales(), and the expected English
 * texts are the same for each value.
 */
#include "RecordingTestSupport.h"

#include <RecordingFeature/UI/Choices/PermissionsViewModelMapper.h>

#include <CaptureKit/Permissions.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RecordingFeature;

namespace {

// Screen access is off, which is what makes the mapper return a page. Both devices are allowed, so
// askedBefore is the one input that varies between callers.
PermissionsStanding screenRefused(bool askedBefore)
{
    return {false, askedBefore, DeviceStanding::allowed, DeviceStanding::allowed};
}

} // namespace

// TEST_P and the instantiation below must name the same fixture, or the test bodies get no
// parameters to run with.
class WelcomePage : public RecordingTests::UnderLocale {};
INSTANTIATE_TEST_SUITE_P(Locales, WelcomePage, RecordingTests::locales());

TEST_P(WelcomePage, StepOneAndTheAllowButtonFollowWhetherAccessWasAskedBefore)
{
    const PermissionsViewModelMapper mapper(true);
    const auto never = mapper.map(screenRefused(false)).access;
    // ASSERT ends the test here when there is no page, since the lines below dereference the
    // optional.
    ASSERT_TRUE(never);
    EXPECT_EQ(never->title, "Welcome to Vantrel");
    EXPECT_EQ(never->message,
              "Vantrel records your screen, and then lets you change how the cursor looks, zoom in on your clicks "
              "and export a video. Before the first recording, the system has to let it see the screen. It takes a "
              "minute, and only once.");
    EXPECT_EQ(never->steps, (std::vector<ScreenAccessStep>{
                                {1, "Press Allow. The system shows a message: choose Open Settings in it."},
                                {2, "In the list that opens, switch on Vantrel."},
                                {3, "The system offers to quit and reopen Vantrel: accept, and it comes back ready to "
                                    "record. If it does not offer, open Permissions… and press Relaunch Vantrel."},
                            }));
    EXPECT_EQ(never->allowTitle, "Allow screen recording");
    EXPECT_EQ(never->permissionsTitle, "Permissions…");
    EXPECT_EQ(never->bareBinaryNote, std::nullopt);

    const auto asked = mapper.map(screenRefused(true)).access;
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->steps.at(0).text,
              "Press Open Settings. It opens on Privacy, in Settings.");
    EXPECT_EQ(asked->allowTitle, "Open Settings");
    // Only step 1 and the button change.
    auto expected = *never;
    // Copies the two expected differences into a copy of the first page. The comparison of whole
    // pages then fails if any other compared part, such as step 2, changed as well.
    expected.steps.at(0) = asked->steps.at(0);
    expected.allowTitle = asked->allowTitle;
    EXPECT_EQ(*asked, expected);
}

TEST_P(WelcomePage, WithoutABundleStepTwoNamesTheLaunchingAppAndANoteFollowsTheSteps)
{
    // Never so here, where the permissions are always the program's own; the texts are kept as written.
    EXPECT_TRUE(CaptureKit::Permissions::isBundled());
    // The flag passed here alone selects the bare wording, so the branch can be tested although
    // the test process counts as bundled.
    const auto bare = PermissionsViewModelMapper(false).map(screenRefused(false)).access;
    ASSERT_TRUE(bare);
    // The size is asserted first because operator[] below does not check its index.
    ASSERT_EQ(bare->steps.size(), 3u);
    EXPECT_EQ(bare->steps[1], (ScreenAccessStep{2, "In the list that opens, switch on the app you launched Vantrel "
                                                   "from (your terminal, or Xcode)."}));
    EXPECT_EQ(bare->bareBinaryNote,
              "Vantrel is running as a bare binary, without an app bundle, so macOS files its permissions under the "
              "app that launched it. Build the bundle with Scripts/bundle.sh for Vantrel to hold them in its own "
              "name.");
}

TEST_P(WelcomePage, DeviceFlagsAndThePageFollowTheStanding)
{
    struct Case {
        const char* name;
        PermissionsStanding standing;
        bool microphoneUnasked, microphoneRefused, cameraUnasked, cameraRefused, showsPage;
    };
    // The five booleans follow the field order of Case. In the first row an unasked microphone
    // gives true, false, a refused camera gives false, true, and the allowed screen gives no page.
    const std::vector<Case> cases = {
        {"screen allowed, asked before or not", {true, true, DeviceStanding::unasked, DeviceStanding::refused},
         true, false, false, true, false},
        {"screen allowed, never asked", {true, false, DeviceStanding::refused, DeviceStanding::unasked},
         false, true, true, false, false},
        {"an unsupported microphone is neither unasked nor refused",
         {false, false, DeviceStanding::unsupported, DeviceStanding::allowed}, false, false, false, false, true},
        {"everything allowed but the screen", {false, true, DeviceStanding::allowed, DeviceStanding::allowed},
         false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = PermissionsViewModelMapper(true).map(c.standing);
        EXPECT_EQ(model.microphoneIsUnasked, c.microphoneUnasked);
        EXPECT_EQ(model.microphoneIsRefused, c.microphoneRefused);
        EXPECT_EQ(model.cameraIsUnasked, c.cameraUnasked);
        EXPECT_EQ(model.cameraIsRefused, c.cameraRefused);
        EXPECT_EQ(model.access.has_value(), c.showsPage);
        // A missing page cannot slip through this condition, because its presence was compared
        // with showsPage just above.
        if (model.access) {
            std::vector<int> numbers;
            for (const auto& step : model.access->steps) numbers.push_back(step.number);
            EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
        }
    }
}

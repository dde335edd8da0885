/*
 * Maps hand-built permission standings to view models and compares the results with expected rows,
 * buttons and texts written out here. The standing() helper builds the input, while the text
 * constants, allowedDevice() and notAsked supply the expected parts that several tests share. The
 * tests vary the screen's permission first, then the two devices, then the sound server. Rows are
 * mostly compared whole, so a change to an icon, word, tone, flag or step in the mapper shows up
 * as a failure here. A fresh mapper is made for each call, so no state passes between cases.
 */
#include "SettingsTestSupport.h"

#include <SettingsFeature/UI/Permissions/PermissionsViewModelMapper.h>

#include <gtest/gtest.h>

using namespace SettingsFeature;

namespace {

using Button = PermissionButtonViewModel;
using Step = PermissionStepViewModel;

// The expected texts are compared character for character, so rewording one in the mapper needs
// the same edit here.
const std::string introText =
    "Vantrel needs one thing from the system: to see the screen. The microphone, the sound server's input, is used "
    "only if you record your voice, and the camera only if you record with one.";
// Expected only when the standing is not bundled; a bundled one must give no warning at all, not
// an empty text.
const std::string warningText =
    "Vantrel is running as a bare binary, without an app bundle, so the system files its permissions under the "
    "app that launched it. Build the bundle with Scripts/bundle.sh for Vantrel to hold them in its own name.";
const std::string relaunchHelpText = "The system often keeps saying no to an app that is already open, until it is opened again";
const std::string screenDetailText =
    "To record displays, windows and areas with the sound they play, and to show a picture of each when choosing.";
const std::string microphoneDetailText = "Only for recordings made with the microphone switched on. Not needed otherwise.";
const std::string cameraDetailText = "Only for recordings made with a camera chosen. Not needed otherwise.";

// The values are filled in by position, and neighbours share a type: swapping screen with asked,
// or microphone with camera, would still compile. The sound server has no parameter, so a test
// that needs it missing sets the field afterwards. The refused microphone expected to read
// "Refused" further down relies on that field starting as true.
PermissionsStanding standing(bool screen, bool asked, DeviceStanding microphone, DeviceStanding camera, bool bundled)
{
    return {screen, asked, microphone, camera, bundled};
}

// Expected row for a device that is allowed: no ring, no buttons and no steps. Any kind other than
// microphone gets the camera's icon and texts, so only the two device kinds should be passed.
PermissionRowViewModel allowedDevice(PermissionKind kind)
{
    if (kind == PermissionKind::microphone)
        return {kind, "mic", "Microphone", microphoneDetailText, "Allowed", PermissionTone::allowed, false, {}, {}};
    return {kind, "video", "Camera", cameraDetailText, "Allowed", PermissionTone::allowed, false, {}, {}};
}

// Compared as a vector, so the order of the two entries counts as well as their words.
const std::vector<NotAskedViewModel> notAsked = {
    {"Accessibility", "Where the cursor is and when it clicks are read without it."},
    {"Input Monitoring", "Vantrel never reads the keyboard."},
};

} // namespace

TEST(Locale_PermissionsMapping, AllAllowedFromTheBundleHasThreeAllowedRowsAndTheSettingsButton)
{
    const auto model = PermissionsViewModelMapper{}.map(standing(true, false, DeviceStanding::allowed, DeviceStanding::allowed, true));
    // Row order is part of the contract: screen, microphone, camera. The other tests pick rows by
    // index 0, 1 and 2 on the strength of it. The empty optional is the warning, absent because
    // this standing is bundled.
    const PermissionsViewModel expected{
        introText,
        {{PermissionKind::screenRecording, "rectangle.dashed.badge.record", "Screen recording", screenDetailText, "Allowed",
          PermissionTone::allowed, false, {}, {}},
         allowedDevice(PermissionKind::microphone), allowedDevice(PermissionKind::camera)},
        Button{PermissionButton::openSystemSettings, "Open Settings", false, "Settings → Privacy"},
        std::nullopt,
        notAsked};
    EXPECT_EQ(model, expected);
    // One standing mapped twice gives equal models.
    EXPECT_EQ(PermissionsViewModelMapper{}.map(standing(true, false, DeviceStanding::allowed, DeviceStanding::allowed, true)), model);
}

TEST(Locale_PermissionsMapping, ADeniedScreenCarriesItsButtonsAndStepsInLinuxWords)
{
    // Two inputs drive separate parts of the row: asked decides the first button and step one,
    // bundled decides step two. Each case after the first changes just one of them.
    struct Case {
        const char* name;
        bool asked;
        bool bundled;
        Button first;
        std::string stepOne;
        std::string stepTwo;
    };
    // With asked false the row offers Allow and step one speaks of the system's message; with
    // asked true both turn to Open Settings. With bundled false, step two names the launching app
    // in place of Vantrel.
    const std::vector<Case> cases = {
        {"never asked", false, true, {PermissionButton::allow, "Allow…", true, std::nullopt},
         "Press Allow. The system shows a message: choose Open Settings in it.",
         "In the list that opens, switch on Vantrel."},
        {"asked before", true, true, {PermissionButton::openSystemSettings, "Open Settings", true, std::nullopt},
         "Press Open Settings. It opens on Privacy, in Settings.", "In the list that opens, switch on Vantrel."},
        {"not bundled", false, false, {PermissionButton::allow, "Allow…", true, std::nullopt},
         "Press Allow. The system shows a message: choose Open Settings in it.",
         "In the list that opens, switch on the app you launched Vantrel from (your terminal)."},
    };
    for (const auto& c : cases) {
        const auto model = PermissionsViewModelMapper{}.map(standing(false, c.asked, DeviceStanding::allowed, DeviceStanding::allowed, c.bundled));
        // Relaunch and the third step are the same in all three cases, so they are written once
        // here and not in the table.
        const PermissionRowViewModel screen{
            PermissionKind::screenRecording, "rectangle.dashed.badge.record", "Screen recording", screenDetailText,
            "Not allowed", PermissionTone::alert, false,
            {c.first, {PermissionButton::relaunch, "Relaunch Vantrel", false, relaunchHelpText}},
            {{1, "1", c.stepOne},
             {2, "2", c.stepTwo},
             {3, "3",
              "The system offers to quit and reopen Vantrel: accept, and it comes back ready to record. If it does "
              "not offer, press Relaunch Vantrel."}}};
        // Stops the test if rows are missing, because rows[0] below is read without a bounds
        // check.
        ASSERT_EQ(model.rows.size(), 3u) << c.name;
        EXPECT_EQ(model.rows[0], screen) << c.name;
        // The model's own settings button is gone in all three cases, including the one whose row
        // already carries an Open Settings button.
        EXPECT_FALSE(model.settingsButton) << c.name;
        EXPECT_EQ(model.bareBinaryWarning, c.bundled ? std::nullopt : std::optional(warningText)) << c.name;
        EXPECT_EQ(model.notAskedFor, notAsked);
    }
    // Not bundled with the screen allowed: the warning and the settings button, no steps.
    const auto allowed = PermissionsViewModelMapper{}.map(standing(true, true, DeviceStanding::allowed, DeviceStanding::allowed, false));
    EXPECT_EQ(allowed.bareBinaryWarning, std::optional(warningText));
    EXPECT_TRUE(allowed.settingsButton);
    EXPECT_TRUE(allowed.rows[0].steps.empty());
    EXPECT_TRUE(allowed.rows[0].buttons.empty());
}

TEST(Locale_PermissionsMapping, DeviceRowsFollowTheirStanding)
{
    // One case describes both devices, since the same standing is given to the microphone and the
    // camera.
    struct Case {
        DeviceStanding device;
        std::string text;
        PermissionTone tone;
        bool ring;
        std::vector<Button> buttons;
    };
    // A refused device gets a warning tone and Open Settings, while an unasked one gets a ring and
    // Allow. An unsupported device shares the unasked words, tone and ring but has no button to
    // press.
    const std::vector<Case> cases = {
        {DeviceStanding::allowed, "Allowed", PermissionTone::allowed, false, {}},
        {DeviceStanding::refused, "Refused", PermissionTone::warning, false,
         {{PermissionButton::openSystemSettings, "Open Settings", false, std::nullopt}}},
        {DeviceStanding::unasked, "Not asked yet", PermissionTone::secondary, true,
         {{PermissionButton::allow, "Allow…", false, std::nullopt}}},
        {DeviceStanding::unsupported, "Not asked yet", PermissionTone::secondary, true, {}},
    };
    for (const auto& c : cases) {
        const auto model = PermissionsViewModelMapper{}.map(standing(true, false, c.device, c.device, true));
        // Being unsupported changes the detail text for the microphone only; the camera row below
        // keeps its usual one.
        const PermissionRowViewModel microphone{
            PermissionKind::microphone, "mic", "Microphone",
            c.device == DeviceStanding::unsupported ? "Recording the microphone needs a newer system." : microphoneDetailText,
            c.text, c.tone, c.ring, c.buttons, {}};
        const PermissionRowViewModel camera{PermissionKind::camera, "video", "Camera", cameraDetailText, c.text, c.tone, c.ring, c.buttons, {}};
        EXPECT_EQ(model.rows.at(1), microphone) << c.text;
        EXPECT_EQ(model.rows.at(2), camera) << c.text;
    }
}

TEST(Locale_PermissionsMapping, WithoutASoundServerTheMicrophoneSaysSoAndNeverReadsRefused)
{
    // The row offers no button and uses the secondary tone with a ring, the same look as a device
    // not asked yet.
    const PermissionRowViewModel noServer{PermissionKind::microphone, "mic", "Microphone",
                                          "Recording the microphone needs the sound server (PulseAudio or PipeWire), "
                                          "and none is running.",
                                          "No sound server", PermissionTone::secondary, true, {}, {}};
    // Both standings must end in the same row: a missing server outranks what is known about the
    // microphone's permission.
    for (const auto device : {DeviceStanding::refused, DeviceStanding::unasked}) {
        auto without = standing(true, false, device, DeviceStanding::allowed, true);
        without.soundServer = false;
        const auto model = PermissionsViewModelMapper{}.map(without);
        EXPECT_EQ(model.rows.at(1), noServer);
        // The camera's row is its own.
        EXPECT_EQ(model.rows.at(2), allowedDevice(PermissionKind::camera));
    }
    // An allowed microphone has its server; one the system cannot record keeps that word.
    auto allowed = standing(true, false, DeviceStanding::allowed, DeviceStanding::allowed, true);
    // Allowed outranks the missing server, so the row is the ordinary allowed one even with the
    // field set to false.
    allowed.soundServer = false;
    EXPECT_EQ(PermissionsViewModelMapper{}.map(allowed).rows.at(1), allowedDevice(PermissionKind::microphone));
    // Nothing is asked for on this system: the intro says what is used, in its own words.
    EXPECT_EQ(PermissionsViewModelMapper{}.map(allowed).intro.find("asked"), std::string::npos);
}

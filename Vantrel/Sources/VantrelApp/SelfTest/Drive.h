#pragma once

#include "VantrelApp/ScriptedVariables.h"

#include <RecordingFeatureInterface/RecordingStanding.h>

#include <optional>
#include <string>

namespace VantrelApp {
class MainWindowCoordinator;
}

namespace VantrelApp::SelfTest {

// A standing in its plain written form: "countingDown(3)", "recording(since: 2026-01-02 03:04:05 +0000)" (UTC),
// "idle", "starting", "finishing".
std::string standingText(const RecordingFeatureInterface::RecordingStanding& standing);

// The seconds VANTREL_RECORD asks for: the whole value as one C-locale number, or none. A number that gives no
// sleep (not finite, or below -0.6) counts as 0, one above 10^9 s as 10^9 s.
std::optional<double> recordSeconds(const std::string& value);

// The drive's exit status: 1 when no take opened, the screen share is under 0.2 or the movie showed dots.
int driveStatus(bool tookOne, double screenShare, bool dotsInTheMovie);
// Whether a movie row's share counts as dots.
bool showsDots(double movieShare);

// Applies the arrangement and, when VANTREL_RECORD is a number, records that long through the window, checks
// the dots, exports, reports on stderr and ends the process. Answers whether a drive was started. GUI thread.
bool drive(const ScriptedVariables::Variables& environment, MainWindowCoordinator& shell);

} // namespace VantrelApp::SelfTest

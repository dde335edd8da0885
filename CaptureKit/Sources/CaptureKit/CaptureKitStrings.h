#pragma once

#include <QString>

// The recording panel's texts as the user reads them.
namespace CaptureKit::CaptureKitStrings {

// The Stop control's tooltip.
QString stopHelp();
QString stop();
QString cancel();
QString getReady();
QString countdownNote();
QString finishing();
// The still stop bar's clock.
QString sampleClock();

} // namespace CaptureKit::CaptureKitStrings

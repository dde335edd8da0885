/*
 * Builds the recording panel's texts from literals laid out as UTF-16 at compile time, so a call
 * converts no characters, and none passes through a translation lookup.
 */
#include "CaptureKit/CaptureKitStrings.h"

namespace CaptureKit::CaptureKitStrings {

QString stopHelp() { return QStringLiteral("Stop recording"); }
QString stop() { return QStringLiteral("Stop"); }
QString cancel() { return QStringLiteral("Cancel"); }
QString getReady() { return QStringLiteral("Get ready"); }
QString countdownNote() { return QStringLiteral("Recording starts when the count ends."); }
QString finishing() { return QStringLiteral("Finishing\u2026"); }
QString sampleClock() { return QStringLiteral("00:07"); }

} // namespace CaptureKit::CaptureKitStrings

/*
 * Reads the four remembered looks from one defaults suite and writes the webcam look back to it.
 * Reads and writes both go through suite(), so a suite given at construction replaces the shared
 * one for both.
 */
#include "RecordingFeature/Data/LocalDataSource/RememberedLooksLocalDataSource.h"

namespace RecordingFeature {

FoundationKit::DefaultsSuite& RememberedLooksLocalDataSource::suite() const
{
    return suite_ ? *suite_ : FoundationKit::DefaultsSuite::tavro();
}

RememberedLooksDataModel RememberedLooksLocalDataSource::looks()
{
    const auto& store = suite();
    return {RodeDid::CursorStyle::remembered(store), RodeDid::ZoomStyle::remembered(store),
            RodeDid::Backdrop::remembered(store), RodeDid::WebcamLook::remembered(store)};
}

void RememberedLooksLocalDataSource::rememberWebcamLook(RodeDid::WebcamLook look)
{
    RodeDid::WebcamLook::setRemembered(look, suite());
}

} // namespace RecordingFeature

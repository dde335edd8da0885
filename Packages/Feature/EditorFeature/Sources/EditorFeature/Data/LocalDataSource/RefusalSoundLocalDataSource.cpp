/*
 * Sounds the refusal through Qt's application-wide beep, keeping no state.
 */
#include "EditorFeature/Data/LocalDataSource/RefusalSoundLocalDataSource.h"

#include <QApplication>

namespace EditorFeature {

void RefusalSoundLocalDataSource::signal()
{
    QApplication::beep();
}

} // namespace EditorFeature

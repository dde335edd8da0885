/*
 * Holds no state, so repeated signals are independent and each one asks for a beep.
 */
#pragma once

#include "EditorFeature/Data/LocalDataSource/RefusalSoundLocalDataSourcing.h"

namespace EditorFeature {

// The desktop's beep.
class RefusalSoundLocalDataSource final : public RefusalSoundLocalDataSourcing {
public:
    void signal() override;
};

} // namespace EditorFeature

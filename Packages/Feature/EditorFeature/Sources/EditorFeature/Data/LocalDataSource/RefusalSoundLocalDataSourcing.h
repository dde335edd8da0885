#pragma once

namespace EditorFeature {

// The sound that says "no" to a gesture. GUI thread.
class RefusalSoundLocalDataSourcing {
public:
    virtual ~RefusalSoundLocalDataSourcing() = default;

    virtual void signal() = 0;
};

} // namespace EditorFeature

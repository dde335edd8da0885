#pragma once

namespace EditorFeature {

// The mouse's primary button and the Escape key, read now wherever the pointer and the focus are. GUI thread.
class PointerButtonsLocalDataSourcing {
public:
    virtual ~PointerButtonsLocalDataSourcing() = default;

    // The primary (left) button alone; other buttons do not count.
    virtual bool isPrimaryDown() = 0;
    virtual bool isEscapeDown() = 0;
};

} // namespace EditorFeature

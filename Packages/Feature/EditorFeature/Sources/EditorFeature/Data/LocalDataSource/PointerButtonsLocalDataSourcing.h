#pragma once

namespace EditorFeature {

// The mouse's primary button and the Escape key, read now wherever the pointer and the focus are. GUI thread.
class PointerButtonsLocalDataSourcing {
public:
    virtual ~PointerButtonsLocalDataSourcing() = default;

    // The primary (left) button alone; other buttons do not count.
    virtual bool isPrimaryDown() = 0;
    virtual bool isEscapeDown() = 0;
    // How many times Escape went down since the first ask, however briefly: a quick tap may come and go
    // between two reads of `isEscapeDown`. The first ask answers 0 and starts counting.
    virtual int escapePresses() = 0;
};

} // namespace EditorFeature

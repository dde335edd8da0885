#pragma once

#include "EditorFeature/Data/LocalDataSource/PointerButtonsLocalDataSourcing.h"

#include <memory>

namespace CaptureKit {
class X11PointerSource;
}

namespace EditorFeature {

// Asks the X server; without a display both read as up and no press of Escape is counted.
class PointerButtonsLocalDataSource final : public PointerButtonsLocalDataSourcing {
public:
    PointerButtonsLocalDataSource();
    ~PointerButtonsLocalDataSource() override;

    bool isPrimaryDown() override;
    bool isEscapeDown() override;
    int escapePresses() override;

private:
    std::unique_ptr<CaptureKit::X11PointerSource> x11_;
};

} // namespace EditorFeature

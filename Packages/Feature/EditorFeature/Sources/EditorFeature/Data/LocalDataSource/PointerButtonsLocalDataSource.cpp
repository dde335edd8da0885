/*
 * Answers each question with a fresh call to one X11 pointer source, caching nothing between
 * calls.
 */
#include "EditorFeature/Data/LocalDataSource/PointerButtonsLocalDataSource.h"

#include <CaptureKit/X11PointerSource.h>

namespace EditorFeature {

PointerButtonsLocalDataSource::PointerButtonsLocalDataSource() : x11_(std::make_unique<CaptureKit::X11PointerSource>())
{
}

// Defaulted here because unique_ptr needs the complete X11PointerSource to delete it, and the
// header only forward-declares it.
PointerButtonsLocalDataSource::~PointerButtonsLocalDataSource() = default;

bool PointerButtonsLocalDataSource::isPrimaryDown()
{
    auto state = x11_->state();
    // No state reads as not pressed.
    return state && state->left;
}

bool PointerButtonsLocalDataSource::isEscapeDown()
{
    return x11_->isEscapeDown();
}

int PointerButtonsLocalDataSource::escapePresses()
{
    return x11_->escapePresses();
}

} // namespace EditorFeature

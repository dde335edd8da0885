/*
 * Maps the id of each clip that brings a transition to the reel's held value, and tells whether a
 * held picture still fits.
 */
#include <MediaKit/HeldPictures.h>

#include <cmath>

namespace MediaKit::HeldPictures {

std::map<FoundationKit::Uuid, double> wanted(const RodeDid::Reel& reel)
{
    std::map<FoundationKit::Uuid, double> found;
    const auto& pieces = reel.pieces();
    for (std::size_t j = 1; j < pieces.size(); ++j)
        if (pieces[j].after && pieces[j].after->transition) found[pieces[j].after->id] = reel.held(std::ptrdiff_t(j));
    return found;
}

bool current(double heldAt, const std::string& heldOf, double at, const std::string& of)
{
    // Values up to 0.004 apart count as equal: 1.000 matches 1.003, not 1.005.
    return std::abs(heldAt - at) <= 0.004 && heldOf == of;
}

} // namespace MediaKit::HeldPictures

#pragma once

#include <FoundationKit/Uuid.h>
#include <RodeDid/Reel.h>

#include <map>
#include <string>

namespace MediaKit::HeldPictures {

// The pictures a reel wants held: for every cut with a transition, by the cut's id, the source time of the
// last picture of the piece before it.
std::map<FoundationKit::Uuid, double> wanted(const RodeDid::Reel& reel);

// Whether a picture held at `heldAt`, taken from the source labelled `heldOf`, still stands for the time and
// source wanted: within 0.004 s, same label.
bool current(double heldAt, const std::string& heldOf, double at, const std::string& of);

} // namespace MediaKit::HeldPictures

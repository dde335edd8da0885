#pragma once

#include <cstdint>
#include <string>

namespace ImportFeature::ImportStrings {

// The texts of the question whether videos brought in together show one moment.
namespace Question {

inline constexpr const char* title = "Are these videos of the same moment?";
inline constexpr const char* apartLine = "Apart: each a recording of its own";
inline constexpr const char* soundTitle = "Its sound from";
inline constexpr const char* noSound = " · no sound";
inline constexpr const char* cancel = "Cancel";
inline constexpr const char* bringIn = "Bring in";

// "Together: one recording with 3 cameras": always plural, a question holds two to four videos.
std::string together(std::int64_t cameras);
// The note on the pictures that came with the videos and are brought in on their own.
std::string pictures(std::int64_t count);

} // namespace Question

} // namespace ImportFeature::ImportStrings

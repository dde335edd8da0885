#pragma once

#include <filesystem>
#include <string>

namespace VantrelApp::SelfTest {

struct ColourKinds {
    bool usual = false;
    std::string said;
};

// What the sample descriptions of the file's first video track say of their transfer: "<n> kinds of picture in
// its track, [<names>]" ("nothing said" for a description without one), and whether there is one and none needs
// the usual look. Throws when the file can't be read.
ColourKinds colourKinds(const std::filesystem::path& of);

} // namespace VantrelApp::SelfTest

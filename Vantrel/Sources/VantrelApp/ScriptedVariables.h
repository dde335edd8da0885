#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VantrelApp {

// Reading the variables of developer and self-check runs: a variable is present when its name is in the
// environment, whatever its value.
namespace ScriptedVariables {

using Variables = std::map<std::string, std::string>;

inline bool has(const Variables& environment, const char* name)
{
    return environment.count(name) > 0;
}

inline std::optional<std::string> value(const Variables& environment, const char* name)
{
    auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
}

// The parts of the text between the separators, empty parts dropped.
inline std::vector<std::string> parts(std::string_view text, char separator)
{
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) found.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

} // namespace ScriptedVariables

} // namespace VantrelApp

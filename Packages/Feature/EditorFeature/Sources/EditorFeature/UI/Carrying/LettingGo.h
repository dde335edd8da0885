#pragma once

#include <FoundationKit/EnumText.h>

#include <array>
#include <optional>
#include <string_view>

namespace EditorFeature {

// How a let-go was noticed; the text is what the let-go's log lines say.
enum class LettingGo { drop, mouse, lookedAt };

constexpr std::array<LettingGo, 3> allCases(FoundationKit::EnumTag<LettingGo>)
{
    return {LettingGo::drop, LettingGo::mouse, LettingGo::lookedAt};
}

constexpr std::string_view toString(LettingGo way)
{
    switch (way) {
    case LettingGo::drop: return "by the drop";
    case LettingGo::mouse: return "by the mouse";
    case LettingGo::lookedAt: return "once looked at";
    }
    return "by the drop";
}

inline std::optional<LettingGo> fromString(FoundationKit::EnumTag<LettingGo> tag, std::string_view text)
{
    return FoundationKit::findCase(allCases(tag), text);
}

} // namespace EditorFeature

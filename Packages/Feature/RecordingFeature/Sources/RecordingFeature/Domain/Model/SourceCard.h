#pragma once

#include <FoundationKit/Geometry.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace RecordingFeature {

// One display or window offered for recording. Pictures are compared by identity: two cards are equal with
// both pictures absent or both the same picture.
struct SourceCard {
    struct Subject {
        struct Display {
            std::uint32_t number = 0;
            std::optional<std::string> name;
            bool operator==(const Display&) const = default;
        };
        struct Window {
            std::uint32_t number = 0;
            std::optional<std::string> app;
            std::optional<std::string> title;
            bool operator==(const Window&) const = default;
        };

        std::variant<Display, Window> value = Display{};

        static Subject display(std::uint32_t number, std::optional<std::string> name = std::nullopt)
        {
            return {Display{number, std::move(name)}};
        }
        static Subject window(std::uint32_t number, std::optional<std::string> app = std::nullopt,
                              std::optional<std::string> title = std::nullopt)
        {
            return {Window{number, std::move(app), std::move(title)}};
        }

        bool operator==(const Subject&) const = default;
    };

    Subject subject;
    // As the capture service reports it.
    FoundationKit::Rect frame;
    std::shared_ptr<const QImage> picture;

    // "display 7" or "window 7": the prefixes keep displays and windows apart.
    std::string id() const;

    bool operator==(const SourceCard&) const = default;
};

} // namespace RecordingFeature

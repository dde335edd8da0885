#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace FoundationKit {

// An instant as seconds since 1970-01-01 00:00:00 UTC.
struct Date {
    double secondsSince1970 = 0;

    static Date now();

    // The ISO 8601 internet form in UTC with whole seconds ("2024-05-01T09:30:00Z"); a fraction is dropped.
    std::string iso8601() const;
    // Accepts exactly that form: no fraction, no offset other than "Z", every field in range.
    static std::optional<Date> fromISO8601(std::string_view text);

    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};

} // namespace FoundationKit

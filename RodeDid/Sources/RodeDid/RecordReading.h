#pragma once

#include <FoundationKit/Json.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Helpers shared by the records' JSON readers.
namespace RodeDid::RecordReading {

using FoundationKit::Json::Value;

// A file name stored in a take's document: one plain name inside the take's folder, never a path.
// Anything else reads as a malformed value.
std::string plainFileName(const Value& value);
std::string requiredFileName(const Value& object, std::string_view key);
std::optional<std::string> optionalFileName(const Value& object, std::string_view key);

// A leniently read optional member: missing, null or unreadable gives nothing.
template <class T>
std::optional<T> lenientOptional(const Value& object, std::string_view key)
{
    try {
        return FoundationKit::Json::optional<T>(object, key);
    } catch (const FoundationKit::Json::Error&) {
        return std::nullopt;
    }
}

// Logs an element of a leniently read list that was dropped, with the reason.
void logDropped(std::string_view what, const std::string& reason);

// A leniently read list: a missing or malformed list gives the fallback; an element that cannot be read is
// dropped and logged, and the rest of the list is kept.
template <class T>
std::vector<T> lenientList(const Value& object, std::string_view key, std::string_view what,
                           std::vector<T> fallback = {})
{
    const Value* list = nullptr;
    try {
        list = FoundationKit::Json::member(object, key);
    } catch (const FoundationKit::Json::Error&) {
        return fallback;
    }
    if (!list || !list->is_array()) return fallback;
    std::vector<T> result;
    result.reserve(list->size());
    for (const auto& element : *list) {
        try {
            result.push_back(FoundationKit::Json::as<T>(element));
        } catch (const FoundationKit::Json::Error& error) {
            logDropped(what, error.message());
        }
    }
    return result;
}

} // namespace RodeDid::RecordReading

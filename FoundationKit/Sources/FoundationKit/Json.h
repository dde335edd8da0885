#pragma once

#include "FoundationKit/Date.h"
#include "FoundationKit/EnumText.h"
#include "FoundationKit/Uuid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Reading and writing JSON documents the one way every file of the program does it.
// Objects keep their keys sorted, so the same value always gives the same bytes.
namespace FoundationKit::Json {

using Value = nlohmann::json;

class Error : public std::exception {
public:
    enum class Kind { malformed, missing, wrongKind, badValue, notFinite };

    Error(Kind kind, std::string detail);

    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    Kind kind_;
    std::string message_;
};

enum class Style { pretty, compact };

// Parses a whole document; throws Error(malformed).
Value parse(std::string_view text);
// Writes with sorted keys; throws Error(notFinite) when any number is NaN or infinite, producing nothing.
std::string write(const Value& value, Style style);

// Throws Error(wrongKind) unless the value is an object.
void requireObject(const Value& value);
// The member under key when present and not null, else nullptr. The value must be an object.
const Value* member(const Value& object, std::string_view key);

// A record type reads itself with `static T fromJson(const Value&)` and writes with `Value toJson() const`.
template <class T>
concept JsonRecord = requires(const Value& v, const T& t) {
    { T::fromJson(v) } -> std::same_as<T>;
    { t.toJson() } -> std::same_as<Value>;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

bool readBool(const Value& v);
std::int64_t readInteger(const Value& v); // whole numbers only; a fraction fails
double readDouble(const Value& v);        // any number
std::string readString(const Value& v);
Uuid readUuid(const Value& v);
Date readDate(const Value& v); // ISO 8601 whole seconds in UTC

// Strict reading of one value as T.
template <class T>
T as(const Value& v)
{
    if constexpr (std::is_same_v<T, bool>) {
        return readBool(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return readDouble(v);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(readInteger(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return readString(v);
    } else if constexpr (std::is_same_v<T, Uuid>) {
        return readUuid(v);
    } else if constexpr (std::is_same_v<T, Date>) {
        return readDate(v);
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) throw Error(Error::Kind::wrongKind, "expected an array");
        T list;
        list.reserve(v.size());
        for (const auto& element : v) list.push_back(as<typename T::value_type>(element));
        return list;
    } else if constexpr (std::is_enum_v<T>) {
        const std::string text = readString(v);
        auto value = enumFromString<T>(text);
        if (!value) throw Error(Error::Kind::badValue, "unknown case \"" + text + "\"");
        return *value;
    } else {
        static_assert(JsonRecord<T>, "no JSON reading for this type");
        return T::fromJson(v);
    }
}

// Writing of one value.
template <class T>
Value from(const T& value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_integral_v<T> ||
                  std::is_same_v<T, std::string>) {
        return Value(value);
    } else if constexpr (std::is_same_v<T, Uuid>) {
        return Value(value.toString());
    } else if constexpr (std::is_same_v<T, Date>) {
        return Value(value.iso8601());
    } else if constexpr (IsVector<T>::value) {
        Value list = Value::array();
        for (const auto& element : value) list.push_back(from(element));
        return list;
    } else if constexpr (std::is_enum_v<T>) {
        return Value(std::string(toString(value)));
    } else {
        static_assert(JsonRecord<T>, "no JSON writing for this type");
        return value.toJson();
    }
}

// A required member: present, not null, and readable as T; else throws.
template <class T>
T required(const Value& object, std::string_view key)
{
    const Value* v = member(object, key);
    if (!v) throw Error(Error::Kind::missing, "missing \"" + std::string(key) + "\"");
    try {
        return as<T>(*v);
    } catch (const Error& e) {
        throw Error(e.kind(), "\"" + std::string(key) + "\": " + e.message());
    }
}

// An optional member: absent or null gives nothing; a present member must read as T, else throws.
template <class T>
std::optional<T> optional(const Value& object, std::string_view key)
{
    const Value* v = member(object, key);
    if (!v) return std::nullopt;
    try {
        return as<T>(*v);
    } catch (const Error& e) {
        throw Error(e.kind(), "\"" + std::string(key) + "\": " + e.message());
    }
}

// A leniently read member: anything missing, null or unreadable gives the fallback.
template <class T>
T lenient(const Value& object, std::string_view key, T fallback)
{
    try {
        if (const Value* v = member(object, key)) return as<T>(*v);
    } catch (const Error&) {
    }
    return fallback;
}

// Puts the member only when the value is present.
template <class T>
void put(Value& object, std::string_view key, const std::optional<T>& value)
{
    if (value) object[std::string(key)] = from(*value);
}

template <class T>
void put(Value& object, std::string_view key, const T& value)
{
    object[std::string(key)] = from(value);
}

} // namespace FoundationKit::Json

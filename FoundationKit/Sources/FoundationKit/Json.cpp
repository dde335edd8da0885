/*
 * Wraps nlohmann's JSON so that failures reach callers as this namespace's Error, with a kind that
 * tells malformed text, a wrong type and an unusable value apart. The readers check the type
 * before they convert, and those for identifiers and dates build on the string reader.
 */
#include "FoundationKit/Json.h"

#include <cmath>

namespace FoundationKit::Json {

namespace {

const char* kindName(const Value& v)
{
    return v.type_name();
}

// Walks the whole tree before writing, because the library would silently write NaN or infinity as
// null.
void checkFinite(const Value& v)
{
    if (v.is_number_float()) {
        if (!std::isfinite(v.get<double>())) throw Error(Error::Kind::notFinite, "a number is not finite");
    } else if (v.is_object() || v.is_array()) {
        for (const auto& element : v) checkFinite(element);
    }
}

} // namespace

Error::Error(Kind kind, std::string detail) : kind_(kind), message_(std::move(detail)) {}

Value parse(std::string_view text)
{
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw Error(Error::Kind::malformed, e.what());
    }
}

std::string write(const Value& value, Style style)
{
    checkFinite(value);
    try {
        // An indent of -1 puts everything on one line. dump throws on strings that are not valid
        // UTF-8, which becomes badValue.
        return value.dump(style == Style::pretty ? 2 : -1);
    } catch (const nlohmann::json::exception& e) {
        throw Error(Error::Kind::badValue, e.what());
    }
}

void requireObject(const Value& value)
{
    if (!value.is_object()) throw Error(Error::Kind::wrongKind, std::string("expected an object, found ") + kindName(value));
}

const Value* member(const Value& object, std::string_view key)
{
    requireObject(object);
    auto it = object.find(key);
    // An explicit null counts as absent. The pointer refers into the object and is good only while
    // that object lives and is not changed.
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

bool readBool(const Value& v)
{
    if (!v.is_boolean()) throw Error(Error::Kind::wrongKind, std::string("expected a bool, found ") + kindName(v));
    return v.get<bool>();
}

std::int64_t readInteger(const Value& v)
{
    if (v.is_number_integer()) {
        // The library holds large positive integers as unsigned, so 9223372036854775808 must be
        // caught here, before the conversion would wrap it to a negative number.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            throw Error(Error::Kind::badValue, "integer out of range");
        }
        return v.get<std::int64_t>();
    }
    if (v.is_number_float()) {
        // The bounds are -2^63, which fits, and 2^63, which is one too many for the result and so
        // is excluded.
        const double d = v.get<double>();
        // 60.0 is a whole number; 60.5 is not an integer.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18) {
            return static_cast<std::int64_t>(d);
        }
        throw Error(Error::Kind::badValue, "expected a whole number");
    }
    throw Error(Error::Kind::wrongKind, std::string("expected an integer, found ") + kindName(v));
}

double readDouble(const Value& v)
{
    // Integers are accepted too: 60 reads as 60.0.
    if (!v.is_number()) throw Error(Error::Kind::wrongKind, std::string("expected a number, found ") + kindName(v));
    return v.get<double>();
}

std::string readString(const Value& v)
{
    if (!v.is_string()) throw Error(Error::Kind::wrongKind, std::string("expected a string, found ") + kindName(v));
    return v.get<std::string>();
}

Uuid readUuid(const Value& v)
{
    // A value that is not a string fails in readString as wrongKind; text that does not parse is
    // badValue.
    auto id = Uuid::parse(readString(v));
    if (!id) throw Error(Error::Kind::badValue, "malformed UUID");
    return *id;
}

Date readDate(const Value& v)
{
    // Follows the strict form of fromISO8601, so "2024-05-01T09:30:00+02:00" ends as badValue.
    auto date = Date::fromISO8601(readString(v));
    if (!date) throw Error(Error::Kind::badValue, "malformed date");
    return *date;
}

} // namespace FoundationKit::Json

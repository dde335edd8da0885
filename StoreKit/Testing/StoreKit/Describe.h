#pragma once

#include <StoreKit/Issues.h>

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

// Readable text of states and actions for test failures: records list their STOREKIT_FIELDS, variants show
// the case they hold, enumerations their case name where they have toString().
//
// Every test file that checks a store describes its whole state and action trees, so what each described type
// compiles to is kept to a few calls: the text is built in place by the functions of Describe.cpp.
namespace StoreKit::Testing {

namespace detail {

template <class T>
concept HasFields = requires(const T& value) { value.storeFields(); };
template <class T>
concept HasToString = requires(const T& value) {
    { toString(value) } -> std::convertible_to<std::string_view>;
};
template <class T>
concept HasToStringMember = requires(const T& value) {
    { value.toString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& out, const T& value) { out << value; };
template <class T>
concept Iterable = requires(const T& value) {
    std::begin(value);
    std::end(value);
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVariant : std::false_type {};
template <class... T>
struct IsVariant<std::variant<T...>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

// The names of one record's fields, from "a, b, c" as written in STOREKIT_FIELDS.
class FieldNames {
public:
    explicit FieldNames(std::string_view names);
    // ", name: " (no comma before the first field).
    void appendLabel(std::string& out, std::size_t index) const;
    // "name" under `path`, joined with a dot.
    std::string pathOf(const std::string& path, std::size_t index) const;

private:
    std::vector<std::string> names_;
};

void appendTypeName(std::string& out, const std::type_info& type);
void appendQuoted(std::string& out, std::string_view text);
void appendNumber(std::string& out, double value);
void appendSigned(std::string& out, long long value);
void appendUnsigned(std::string& out, unsigned long long value);
void appendEnum(std::string& out, const std::type_info& type, long long value);
void appendOpaque(std::string& out, const std::type_info& type);
void addDifference(std::vector<std::string>& lines, const std::string& path, const std::string& expected,
                   const std::string& actual);
void addUnlistedDifference(std::vector<std::string>& lines, const std::string& path, const std::type_info& type);

} // namespace detail

template <class T>
void describeTo(std::string& out, const T& value);

template <class T>
std::string describe(const T& value)
{
    std::string text;
    describeTo(text, value);
    return text;
}

template <class T>
void describeFieldsTo(std::string& out, const T& value)
{
    auto list = value.storeFields();
    const detail::FieldNames names(list.names);
    detail::appendTypeName(out, typeid(T));
    out += '{';
    std::apply(
        [&](const auto&... field) {
            std::size_t index = 0;
            ((names.appendLabel(out, index++), describeTo(out, field)), ...);
        },
        list.values);
    out += '}';
}

template <class T>
std::string describeFields(const T& value)
{
    std::string text;
    describeFieldsTo(text, value);
    return text;
}

template <class T>
void describeTo(std::string& out, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
        detail::appendNumber(out, double(value));
    } else if constexpr (std::is_arithmetic_v<T> && std::is_signed_v<T>) {
        detail::appendSigned(out, value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        detail::appendUnsigned(out, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        detail::appendQuoted(out, std::string_view(value));
    } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
        // A path iterates over paths: it must not reach the container case.
        detail::appendQuoted(out, value.string());
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value) describeTo(out, *value);
        else out += "none";
    } else if constexpr (detail::IsVariant<T>::value) {
        // The case held, without the dispatch tables a visit builds for every variant.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((value.index() == I ? describeTo(out, *std::get_if<I>(&value)) : void()), ...);
        }(std::make_index_sequence<std::variant_size_v<T>>{});
    } else if constexpr (detail::IsPair<T>::value) {
        out += '(';
        describeTo(out, value.first);
        out += ", ";
        describeTo(out, value.second);
        out += ')';
    } else if constexpr (detail::HasFields<T>) {
        describeFieldsTo(out, value);
    } else if constexpr (detail::HasToString<T>) {
        out += std::string_view(toString(value));
    } else if constexpr (detail::HasToStringMember<T>) {
        out += value.toString();
    } else if constexpr (std::is_enum_v<T>) {
        detail::appendEnum(out, typeid(T), static_cast<long long>(value));
    } else if constexpr (detail::Iterable<T>) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ", ";
            describeTo(out, element);
            first = false;
        }
        out += ']';
    } else if constexpr (detail::Streamable<T>) {
        std::ostringstream stream;
        stream << value;
        out += stream.str();
    } else if constexpr (std::is_empty_v<T>) {
        detail::appendTypeName(out, typeid(T));
    } else {
        detail::appendOpaque(out, typeid(T));
    }
}

template <class T>
void describeDifferences(const T& expected, const T& actual, const std::string& path, std::vector<std::string>& lines);

namespace detail {
template <class T>
void fieldDifferences(const T& expected, const T& actual, const FieldNames& names, std::size_t index,
                      const std::string& path, std::vector<std::string>& lines)
{
    // The field's path is made only for a field that differs.
    if (expected == actual) return;
    describeDifferences(expected, actual, names.pathOf(path, index), lines);
}
} // namespace detail

// One line per differing value: "path: expected X, actual Y". Records with STOREKIT_FIELDS are compared
// field by field, so the line names the field that differs.
template <class T>
void describeDifferences(const T& expected, const T& actual, const std::string& path, std::vector<std::string>& lines)
{
    if (expected == actual) return;
    if constexpr (detail::HasFields<T>) {
        const auto before = lines.size();
        auto expectedList = expected.storeFields();
        auto actualList = actual.storeFields();
        const detail::FieldNames names(expectedList.names);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (detail::fieldDifferences(std::get<I>(expectedList.values), std::get<I>(actualList.values), names, I,
                                      path, lines),
             ...);
        }(std::make_index_sequence<std::tuple_size_v<decltype(expectedList.values)>>{});
        if (lines.size() == before) detail::addUnlistedDifference(lines, path, typeid(T));
    } else {
        detail::addDifference(lines, path, describe(expected), describe(actual));
    }
}

} // namespace StoreKit::Testing

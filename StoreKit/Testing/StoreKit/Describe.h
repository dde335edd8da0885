#pragma once

#include <StoreKit/Issues.h>

#include <FoundationKit/NumberText.h>

#include <concepts>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// Readable text of states and actions for test failures: records list their STOREKIT_FIELDS, variants show
// the case they hold, enumerations their case name where they have toString().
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

// "a, b, c" as written in STOREKIT_FIELDS, split into names.
inline std::vector<std::string> fieldNames(std::string_view names)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : names) {
        if (c == ',') {
            out.push_back(current);
            current.clear();
        } else if (c != ' ' && c != '\n' && c != '\t') {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

} // namespace detail

template <class T>
std::string describe(const T& value);

template <class T>
std::string describeFields(const T& value)
{
    auto list = value.storeFields();
    auto names = detail::fieldNames(list.names);
    std::string text = typeName(typeid(T)) + "{";
    std::size_t index = 0;
    std::apply(
        [&](const auto&... field) {
            ((text += (index ? ", " : "") + names[index] + ": " + describe(field), ++index), ...);
        },
        list.values);
    return text + "}";
}

template <class T>
std::string describe(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
        return FoundationKit::shortestText(double(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return "\"" + std::string(std::string_view(value)) + "\"";
    } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
        // A path iterates over paths: it must not reach the container case.
        return "\"" + value.string() + "\"";
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? describe(*value) : std::string("none");
    } else if constexpr (detail::IsVariant<T>::value) {
        return std::visit([](const auto& held) { return describe(held); }, value);
    } else if constexpr (detail::IsPair<T>::value) {
        return "(" + describe(value.first) + ", " + describe(value.second) + ")";
    } else if constexpr (detail::HasFields<T>) {
        return describeFields(value);
    } else if constexpr (detail::HasToString<T>) {
        return std::string(toString(value));
    } else if constexpr (detail::HasToStringMember<T>) {
        return value.toString();
    } else if constexpr (std::is_enum_v<T>) {
        return typeName(typeid(T)) + "(" + std::to_string(static_cast<long long>(value)) + ")";
    } else if constexpr (detail::Iterable<T>) {
        std::string text = "[";
        bool first = true;
        for (const auto& element : value) {
            text += (first ? "" : ", ") + describe(element);
            first = false;
        }
        return text + "]";
    } else if constexpr (detail::Streamable<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else if constexpr (std::is_empty_v<T>) {
        return typeName(typeid(T));
    } else {
        return typeName(typeid(T)) + "{…}";
    }
}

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
        auto names = detail::fieldNames(expectedList.names);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (describeDifferences(std::get<I>(expectedList.values), std::get<I>(actualList.values),
                                 path.empty() ? names[I] : path + "." + names[I], lines),
             ...);
        }(std::make_index_sequence<std::tuple_size_v<decltype(expectedList.values)>>{});
        if (lines.size() == before) {
            lines.push_back((path.empty() ? typeName(typeid(T)) : path) +
                            ": differs in a field that STOREKIT_FIELDS does not list");
        }
    } else {
        lines.push_back((path.empty() ? std::string("value") : path) + ": expected " + describe(expected) +
                        ", actual " + describe(actual));
    }
}

} // namespace StoreKit::Testing

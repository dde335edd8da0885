/*
 * Builds the text that the templates in Describe.h put together. The append functions write at the
 * end of the caller's string, so one buffer grows through nested values, while the two difference
 * functions add one finished line each. FieldNames splits a record's field list, whose order must
 * match the tuple of values, since one index addresses both.
 */
#include <StoreKit/Describe.h>

#include <FoundationKit/NumberText.h>

namespace StoreKit::Testing::detail {

FieldNames::FieldNames(std::string_view names)
{
    std::string current;
    for (char c : names) {
        if (c == ',') {
            names_.push_back(current);
            current.clear();
        } else if (c != ' ' && c != '\n' && c != '\t') {
            current += c;
        }
    }
    // No comma follows the last name, so it is added here: "a, b" gives "a" and "b", an empty list
    // one empty name.
    names_.push_back(current);
}

void FieldNames::appendLabel(std::string& out, std::size_t index) const
{
    if (index) out += ", ";
    out += names_[index];
    out += ": ";
}

std::string FieldNames::pathOf(const std::string& path, std::size_t index) const
{
    return path.empty() ? names_[index] : path + "." + names_[index];
}

void appendTypeName(std::string& out, const std::type_info& type)
{
    out += typeName(type);
}

void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    out += text;
    out += '"';
}

void appendNumber(std::string& out, double value)
{
    out += FoundationKit::shortestText(value);
}

void appendSigned(std::string& out, long long value)
{
    out += std::to_string(value);
}

void appendUnsigned(std::string& out, unsigned long long value)
{
    out += std::to_string(value);
}

void appendEnum(std::string& out, const std::type_info& type, long long value)
{
    out += typeName(type);
    out += '(';
    out += std::to_string(value);
    out += ')';
}

void appendOpaque(std::string& out, const std::type_info& type)
{
    out += typeName(type);
    out += "{…}";
}

void addDifference(std::vector<std::string>& lines, const std::string& path, const std::string& expected,
                   const std::string& actual)
{
    // An empty path means the top-level value itself: 1 against 2 gives "value: expected 1, actual
    // 2".
    lines.push_back((path.empty() ? std::string("value") : path) + ": expected " + expected + ", actual " + actual);
}

void addUnlistedDifference(std::vector<std::string>& lines, const std::string& path, const std::type_info& type)
{
    // Reached when == tells two records apart but each listed field compares equal.
    lines.push_back((path.empty() ? typeName(type) : path) + ": differs in a field that STOREKIT_FIELDS does not list");
}

} // namespace StoreKit::Testing::detail

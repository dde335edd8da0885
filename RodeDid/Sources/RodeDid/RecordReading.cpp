/*
 * Reads file names from a take's document and refuses those that are not plain, and logs list
 * elements that lenient reading drops. Both keyed readers pass the text through plainFileName, so
 * one rule holds for required and optional names.
 */
#include "RodeDid/RecordReading.h"

#include <FoundationKit/FileName.h>
#include <FoundationKit/Log.h>

namespace RodeDid::RecordReading {

namespace Json = FoundationKit::Json;

std::string plainFileName(const Value& value)
{
    std::string name = Json::readString(value);
    if (!FoundationKit::isPlainFileName(name)) {
        throw Json::Error(Json::Error::Kind::badValue, "\"" + name + "\" is not a plain file name");
    }
    return name;
}

std::string requiredFileName(const Value& object, std::string_view key)
{
    const std::string name = Json::required<std::string>(object, key);
    try {
        return plainFileName(Value(name));
    } catch (const Json::Error& error) {
        // Keeps the error's kind and puts the key in front, since plainFileName does not know
        // which member it checks.
        throw Json::Error(error.kind(), "\"" + std::string(key) + "\": " + error.message());
    }
}

std::optional<std::string> optionalFileName(const Value& object, std::string_view key)
{
    // Stands outside the try, so an error from this read passes on unchanged.
    auto name = Json::optional<std::string>(object, key);
    if (!name) return std::nullopt;
    try {
        return plainFileName(Value(*name));
    } catch (const Json::Error& error) {
        throw Json::Error(error.kind(), "\"" + std::string(key) + "\": " + error.message());
    }
}

void logDropped(std::string_view what, const std::string& reason)
{
    // The size is passed along because a string_view need not end in a null character.
    qCWarning(FoundationKit::logCategory("take")).noquote()
        << "Dropped an unreadable" << QString::fromUtf8(what.data(), qsizetype(what.size())) << "-"
        << QString::fromStdString(reason);
}

} // namespace RodeDid::RecordReading

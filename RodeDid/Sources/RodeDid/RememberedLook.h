#pragma once

#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/Json.h>
#include <FoundationKit/Log.h>

#include <string>

// The looks a new take starts with, kept as compact JSON data under one key each of the defaults suite.
namespace RodeDid::RememberedLook {

// A missing, mistyped or unreadable value gives the record's defaults and stays stored as it was.
template <class T>
T read(const FoundationKit::DefaultsSuite& suite, const char* key)
{
    auto data = suite.data(key);
    if (!data) return T{};
    try {
        return T::fromJson(FoundationKit::Json::parse(data->toStdString()));
    } catch (const std::exception&) {
        return T{};
    }
}

// A value that cannot be written as JSON leaves the earlier stored value in place.
template <class T>
void write(FoundationKit::DefaultsSuite& suite, const char* key, const T& look)
{
    std::string bytes;
    try {
        bytes = FoundationKit::Json::write(look.toJson(), FoundationKit::Json::Style::compact);
    } catch (const FoundationKit::Json::Error& error) {
        qCWarning(FoundationKit::logCategory("defaults")).noquote()
            << "Kept the remembered" << key << "because the new one cannot be stored:"
            << QString::fromStdString(error.message());
        return;
    }
    suite.set(key, QByteArray::fromStdString(bytes));
}

} // namespace RodeDid::RememberedLook

/*
 * Keeps typed settings in a map in memory and mirrors them to a JSON file. Loading fills the map
 * from the file; a change updates the map and then rewrites the file whole, all under the
 * instance's mutex. When a load finds something unreadable, the file is first copied aside and
 * only then replaced by what could be read. Two members, kept_ and written_, carry the state that
 * decides whether the copy set aside still belongs to the file now on disk. Damage and replaced
 * values are held until a caller takes them.
 */
#include "FoundationKit/DefaultsSuite.h"

#include "FoundationKit/AtomicFile.h"
#include "FoundationKit/Json.h"
#include "FoundationKit/Log.h"

#include <QStandardPaths>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <system_error>

extern char** environ;

namespace FoundationKit {

namespace {

// Each value is stored with its type so a reader tells 1 from 1.0 and text from data.
Json::Value encode(const DefaultsSuite::Value& value)
{
    // Each value becomes an object with one member, named after its type: the integer 1 is stored
    // as {"integer": 1} and the double 1 as {"double": 1.0}. These names must match those in
    // decode(), or values already stored would read as damaged. Bytes go in as base64 because JSON
    // has no binary type.
    return std::visit(
        [](const auto& v) -> Json::Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return {{"bool", v}};
            else if constexpr (std::is_same_v<T, std::int64_t>) return {{"integer", v}};
            else if constexpr (std::is_same_v<T, double>) return {{"double", v}};
            else if constexpr (std::is_same_v<T, std::string>) return {{"string", v}};
            else return {{"data", v.toBase64().toStdString()}};
        },
        value);
}

std::optional<DefaultsSuite::Value> decode(const Json::Value& entry)
{
    // Exactly one member is required, so the type is never ambiguous. An unknown type name or a
    // value of the wrong kind gives nothing, which loadLocked() reports as an unread key.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const std::string& type = entry.begin().key();
    const Json::Value& v = entry.begin().value();
    try {
        if (type == "bool") return DefaultsSuite::Value(Json::readBool(v));
        if (type == "integer") return DefaultsSuite::Value(Json::readInteger(v));
        if (type == "double") return DefaultsSuite::Value(Json::readDouble(v));
        if (type == "string") return DefaultsSuite::Value(Json::readString(v));
        if (type == "data") {
            auto bytes = QByteArray::fromStdString(Json::readString(v));
            return DefaultsSuite::Value(QByteArray::fromBase64(bytes));
        }
    } catch (const Json::Error&) {
    }
    return std::nullopt;
}

std::filesystem::path defaultFolder()
{
    auto config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    // With no config location known, the settings go under the current directory.
    if (config.empty()) config = ".";
    return std::filesystem::path(config) / "vantrel";
}

template <class T>
std::optional<T> typed(const std::optional<DefaultsSuite::Value>& value)
{
    // The match is exact, with no conversion between numbers: a stored integer 1 asked for as a
    // double gives nothing.
    if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
    return std::nullopt;
}

} // namespace

DefaultsSuite& DefaultsSuite::tavro()
{
    // The environment is looked at once, during this initialization; later changes to it do not
    // switch the suite.
    static DefaultsSuite& suite = named([] {
        auto name = tavroSuiteName(processEnvironment());
        return name ? *name : std::string(bundleIdentifier);
    }());
    return suite;
}

DefaultsSuite& DefaultsSuite::named(const std::string& name, std::optional<std::filesystem::path> folder)
{
    // This lock guards the table of suites, not their values. It is held while a new suite loads
    // its file, so two threads asking for the same file cannot both create one.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<DefaultsSuite>> suites;
    // The full path is the key, so a name given without a folder and the same name given with the
    // default folder share one instance. Paths are compared as written. This must be worked out
    // before folder is moved from below.
    const auto file = (folder ? *folder : defaultFolder()) / (name + ".json");
    std::lock_guard lock(mutex);
    auto& suite = suites[file];
    // Suites are never removed from the table, so the reference handed out stays valid while the
    // table lives.
    if (!suite) suite = std::make_unique<DefaultsSuite>(name, std::move(folder));
    return *suite;
}

std::optional<std::string> DefaultsSuite::tavroSuiteName(const std::map<std::string, std::string>& environment)
{
    if (environment.contains("VANTREL_LIBRARY") || environment.contains("VANTREL_SELFTEST")) {
        return std::string(bundleIdentifier) + ".tests";
    }
    return std::nullopt;
}

std::map<std::string, std::string> DefaultsSuite::processEnvironment()
{
    std::map<std::string, std::string> result;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        // Only the first equals sign splits, so "A=b=c" gives A the value "b=c". Entries without
        // one are skipped, and the first of two entries with the same name wins.
        auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        result.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return result;
}

DefaultsSuite::DefaultsSuite(std::string name, std::optional<std::filesystem::path> folder)
    : name_(std::move(name)), file_((folder ? *folder : defaultFolder()) / (name_ + ".json"))
{
    std::lock_guard lock(mutex_);
    loadLocked();
}

// The caller holds mutex_, which is not recursive; the same goes for persistLocked().
void DefaultsSuite::loadLocked()
{
    values_.clear();
    std::error_code error;
    // A missing file is an ordinary empty suite, not damage, and nothing is written until a value
    // is set.
    if (!std::filesystem::exists(file_, error)) {
        kept_ = false;
        return;
    }
    std::optional<std::string> damage;
    try {
        const std::string text = readFile(file_);
        // The copy kept stays the file as it was found while what is read back is what this suite wrote.
        if (text != written_) kept_ = false;
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw std::runtime_error("it is empty");
        Json::Value document;
        try {
            document = Json::parse(text);
        } catch (const Json::Error&) {
            throw std::runtime_error("it is cut short or damaged");
        }
        if (!document.is_object()) throw std::runtime_error("it does not hold a set of settings");
        std::vector<std::string> unread;
        for (const auto& [key, entry] : document.items()) {
            // Entries are judged one by one, so a bad one costs only its own key and the readable
            // ones stay.
            if (auto value = decode(entry)) values_.emplace(key, std::move(*value));
            else unread.push_back(key);
        }
        if (!unread.empty()) {
            std::string keys;
            for (const auto& key : unread) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
            damage = "the value of " + keys + " is not one that can be read";
        }
    } catch (const std::exception& e) {
        damage = e.what();
    }
    if (!damage) return;
    qCWarning(logCategory("defaults"), "The settings file %s could not be read whole (%s); what could not be read is "
              "reset, and the file is kept as %s", file_.c_str(), damage->c_str(), damagedPath().c_str());
    // One copy of the damaged file, the latest; what was read is written back, so the next start reads it whole.
    std::filesystem::remove(damagedPath(), error);
    std::filesystem::copy_file(file_, damagedPath(), error);
    damage_ = *damage;
    // Without a copy the damaged file is left as it is on disk, while the values that could be
    // read are still served from memory.
    if (error) {
        qCWarning(logCategory("defaults"), "The damaged settings file could not be kept: %s", error.message().c_str());
        return;
    }
    kept_ = true;
    persistLocked();
}

bool DefaultsSuite::replaceNotAllowed(const std::string& key, Value value, std::string what)
{
    std::lock_guard lock(mutex_);
    qCWarning(logCategory("defaults"), "The settings file %s held a value that is not allowed (%s); the file is kept "
              "as %s", file_.c_str(), what.c_str(), damagedPath().c_str());
    values_[key] = std::move(value);
    replaced_.push_back(std::move(what));
    // A copy made since the file was last found changed still shows its original content. Copying
    // again after several replacements would put this suite's own rewritten file in its place.
    if (!kept_) {
        std::error_code error;
        std::filesystem::remove(damagedPath(), error);
        std::filesystem::copy_file(file_, damagedPath(), error);
        if (error) {
            // Without a copy the file is not written over: what it held is still there to be looked at.
            qCWarning(logCategory("defaults"), "The settings file could not be kept: %s", error.message().c_str());
            return false;
        }
        kept_ = true;
    }
    return persistLocked();
}

std::vector<std::string> DefaultsSuite::takeReplaced()
{
    std::lock_guard lock(mutex_);
    // The list is emptied in the same step under the lock, so two callers cannot both get the same
    // entry.
    return std::exchange(replaced_, {});
}

std::optional<std::string> DefaultsSuite::takeDamage()
{
    std::lock_guard lock(mutex_);
    return std::exchange(damage_, std::nullopt);
}

void DefaultsSuite::reload()
{
    std::lock_guard lock(mutex_);
    loadLocked();
}

bool DefaultsSuite::persistLocked()
{
    Json::Value document = Json::Value::object();
    for (const auto& [key, value] : values_) document[key] = encode(value);
    try {
        std::filesystem::create_directories(file_.parent_path());
        const std::string text = Json::write(document, Json::Style::pretty);
        writeFileAtomically(file_, text);
        // Set only after the write succeeded, so that loadLocked() can tell this suite's own text
        // from a change made by someone else.
        written_ = text;
        return true;
    } catch (const std::exception& e) {
        qCWarning(logCategory("defaults")) << "Could not write defaults:" << e.what();
        return false;
    }
}

std::optional<DefaultsSuite::Value> DefaultsSuite::value(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Returns a copy, so the caller can use it after the lock is released.
    return it->second;
}

std::optional<bool> DefaultsSuite::boolValue(const std::string& key) const { return typed<bool>(value(key)); }
std::optional<std::int64_t> DefaultsSuite::integer(const std::string& key) const { return typed<std::int64_t>(value(key)); }
std::optional<double> DefaultsSuite::doubleValue(const std::string& key) const { return typed<double>(value(key)); }
std::optional<std::string> DefaultsSuite::string(const std::string& key) const { return typed<std::string>(value(key)); }
std::optional<QByteArray> DefaultsSuite::data(const std::string& key) const { return typed<QByteArray>(value(key)); }

bool DefaultsSuite::set(const std::string& key, Value value)
{
    // Refused before it is stored: Json::write() throws on a number that is not finite, so a
    // single NaN in the map would make every later save of the suite fail.
    if (auto* d = std::get_if<double>(&value); d && !std::isfinite(*d)) return false;
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    return persistLocked();
}

bool DefaultsSuite::remove(const std::string& key)
{
    std::lock_guard lock(mutex_);
    // Removing a key that is not there counts as success and leaves the file untouched.
    if (values_.erase(key) == 0) return true;
    return persistLocked();
}

} // namespace FoundationKit

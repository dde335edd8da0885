#pragma once

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace FoundationKit {

// A named store of small typed settings that outlast the process: one JSON file per suite under the user's
// config folder, rewritten atomically on every change. Safe to use from any thread.
class DefaultsSuite {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string, QByteArray>;

    static constexpr const char* bundleIdentifier = "app.vantrel.Vantrel";

    // The suite of the process: the test suite when tavroSuiteName gives one for the environment, else the
    // standard suite. Chosen once, on first use.
    static DefaultsSuite& tavro();
    // The one instance of the suite with this name (in the user's config folder unless `folder` is given),
    // shared by the whole process (tavro() is the instance of its own name): each instance rewrites the whole
    // file from what it holds, so two instances of one file would undo each other's keys.
    static DefaultsSuite& named(const std::string& name, std::optional<std::filesystem::path> folder = std::nullopt);
    // The test suite's name when VANTREL_LIBRARY or VANTREL_SELFTEST is set (an empty value counts), else nothing.
    static std::optional<std::string> tavroSuiteName(const std::map<std::string, std::string>& environment);
    // The process environment as a map.
    static std::map<std::string, std::string> processEnvironment();

    // The suite's file is <folder>/<name>.json; by default the folder is the user's config folder for Vantrel.
    explicit DefaultsSuite(std::string name, std::optional<std::filesystem::path> folder = std::nullopt);

    const std::string& name() const { return name_; }
    std::filesystem::path filePath() const { return file_; }

    // A value of another type reads as absent.
    std::optional<bool> boolValue(const std::string& key) const;
    std::optional<std::int64_t> integer(const std::string& key) const;
    std::optional<double> doubleValue(const std::string& key) const;
    std::optional<std::string> string(const std::string& key) const;
    std::optional<QByteArray> data(const std::string& key) const;
    std::optional<Value> value(const std::string& key) const;

    // Writes through to disk; returns false when the file could not be written (the value is kept in memory).
    bool set(const std::string& key, Value value);
    bool remove(const std::string& key);

    // Reads the file again, taking changes written by another process.
    void reload();

    // Why the file could not be read whole when it was last read, once: a second call answers nothing. The
    // damaged file was kept beside it (damagedPath()), and what could be read of it was written back.
    std::optional<std::string> takeDamage();
    std::filesystem::path damagedPath() const { return file_.string() + ".damaged"; }

    // Puts `value` in place of a stored one that is not allowed, and writes it through. The file as it was read
    // is kept beside it first (damagedPath(), unless this read already kept it), and `what` is told once by
    // takeReplaced(). Returns false when the file could not be kept or written (the value is kept in memory).
    bool replaceNotAllowed(const std::string& key, Value value, std::string what);
    // What replaceNotAllowed() told since the last call, once.
    std::vector<std::string> takeReplaced();

private:
    bool persistLocked();
    void loadLocked();

    std::string name_;
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    std::optional<std::string> damage_;
    std::vector<std::string> replaced_;
    // The file as it was found is kept as damagedPath(), and what was last written over it.
    bool kept_ = false;
    std::string written_;
};

} // namespace FoundationKit

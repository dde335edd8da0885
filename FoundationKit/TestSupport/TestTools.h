#pragma once

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace TestSupport {

// True under scripts/test, which installs every tool the tests run and says so in VANTREL_TEST_COMMAND.
inline bool underTestCommand()
{
    const char* value = std::getenv("VANTREL_TEST_COMMAND");
    return value && *value;
}

// The programs of `names` not found on the PATH, by name, ", " between them; empty when all are there.
inline std::string missingTools(std::initializer_list<const char*> names)
{
    std::string missing;
    for (const char* name : names) {
        if (!QStandardPaths::findExecutable(name).isEmpty()) continue;
        if (!missing.empty()) missing += ", ";
        missing += name;
    }
    return missing;
}

} // namespace TestSupport

// Fails the test when a tool it runs is missing under the test command, which installs them all; a test run
// by hand on a machine without the tool is skipped instead.
#define VANTREL_NEEDS_TOOLS(...)                                                                                      \
    do {                                                                                                              \
        const std::string vantrelMissingTools_ = TestSupport::missingTools({__VA_ARGS__});                            \
        if (vantrelMissingTools_.empty()) break;                                                                      \
        if (TestSupport::underTestCommand())                                                                          \
            FAIL() << vantrelMissingTools_ << " missing here, though the test command installs it (scripts/setup)";  \
        GTEST_SKIP() << vantrelMissingTools_ << " missing (run outside the test command)";                            \
    } while (false)

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace StoreKit {

// Stops the program for a wiring fault (a dependency read that must never happen). The text goes to the log
// and to standard error first.
[[noreturn]] void fatalStop(std::string_view text);

// Reports a misuse that should fail a test and only be logged in the running program (a test value used
// without being overridden). While a store reduces on this thread, its IssueReporter dependency takes it;
// elsewhere (inside effects) the process's default context decides: the test sink in tests, a log line live.
void reportIssue(std::string_view text);

// Where issues go in test processes (the testing support makes each one a GoogleTest failure).
void setTestIssueSink(std::function<void(std::string_view)> sink);
void reportIssueToTestSink(std::string_view text);
void reportIssueToLog(std::string_view text);

// A readable C++ type name ("ShelfReducer::NamesUpdated"), for messages.
std::string typeName(const std::type_info& type);

} // namespace StoreKit

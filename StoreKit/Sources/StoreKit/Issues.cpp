/*
 * Routes issues to the reporter of the current dependency values, to the test sink or to the log,
 * ends the program on fatal faults, and makes type names readable for these messages.
 */
#include <StoreKit/Issues.h>

#include <StoreKit/Dependencies.h>
#include <StoreKit/DependencyValues.h>

#include <FoundationKit/Log.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace StoreKit {

namespace {

std::mutex sinkMutex;
// Built at first use, so it does not depend on the order of static initialization. Hold sinkMutex
// while touching the result.
std::function<void(std::string_view)>& testSink()
{
    static std::function<void(std::string_view)> sink;
    return sink;
}

} // namespace

void fatalStop(std::string_view text)
{
    // A string_view need not end in a null character, which %s relies on.
    std::string message(text);
    std::fprintf(stderr, "Fatal: %s\n", message.c_str());
    std::fflush(stderr);
    qCCritical(FoundationKit::logCategory("store"), "%s", message.c_str());
    std::abort();
}

void setTestIssueSink(std::function<void(std::string_view)> sink)
{
    std::lock_guard lock(sinkMutex);
    testSink() = std::move(sink);
}

void reportIssueToTestSink(std::string_view text)
{
    std::function<void(std::string_view)> sink;
    {
        // Copied under the lock but called outside it: a sink that reports or sets a sink itself
        // would otherwise lock the same mutex twice.
        std::lock_guard lock(sinkMutex);
        sink = testSink();
    }
    if (sink) {
        sink(text);
        return;
    }
    // A test process without the testing support: an issue must not pass unseen.
    reportIssueToLog(text);
}

void reportIssueToLog(std::string_view text)
{
    std::string message(text);
    qCWarning(FoundationKit::logCategory("store"), "Issue: %s", message.c_str());
}

void reportIssue(std::string_view text)
{
    if (const auto* values = detail::currentValues()) {
        values->get<IssueReporter>().report(std::string(text));
        return;
    }
    if (DependencyValues::defaultContext() == DependencyValues::Context::test) reportIssueToTestSink(text);
    else reportIssueToLog(text);
}

std::string typeName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Test fixtures live in anonymous namespaces; the marker only adds noise to messages.
    const std::string anonymous = "(anonymous namespace)::";
    // Removes the marker inside template arguments too: "(anonymous namespace)::A<(anonymous
    // namespace)::B>" becomes "A<B>".
    for (auto at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous)) {
        name.erase(at, anonymous.size());
    }
    return name;
}

} // namespace StoreKit

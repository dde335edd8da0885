#pragma once

#include <AsyncKit/Clock.h>
#include <FoundationKit/Date.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <memory>
#include <string>

// The built-in dependency keys every store has.
namespace StoreKit {

// The clock effects sleep on: the host's steady clock live; a TestStore sets its TestClock.
struct EffectClock {
    std::shared_ptr<AsyncKit::Clock> clock;

    AsyncKit::Clock& operator*() const { return *clock; }
    AsyncKit::Clock* operator->() const { return clock.get(); }

    static EffectClock liveValue();
    // Reports the misuse and answers a test clock that nobody advances.
    static EffectClock testValue();
};

// New identifiers: random live; counting up from 00000000-0000-0000-0000-000000000000 in tests, so tests
// can say which ids they will see.
struct UuidGenerator {
    std::function<FoundationKit::Uuid()> next;

    FoundationKit::Uuid operator()() const { return next(); }

    static UuidGenerator incrementing();
    static UuidGenerator liveValue();
    static UuidGenerator testValue() { return incrementing(); }
};

// The current date: the system's live; in tests a fixed date must be set (constant), or the read reports.
struct DateGenerator {
    std::function<FoundationKit::Date()> now;

    FoundationKit::Date operator()() const { return now(); }

    static DateGenerator constant(FoundationKit::Date date);
    static DateGenerator liveValue();
    static DateGenerator testValue();
};

// Where reportIssue() goes while this store reduces: a log line live, a test failure in tests.
struct IssueReporter {
    std::function<void(const std::string&)> report;

    static IssueReporter liveValue();
    static IssueReporter testValue();
};

} // namespace StoreKit

/*
 * Makes the live and test fallbacks that DependencyValues falls back on when a store has no value
 * set for the clock, ids, dates or issue reports.
 */
#include <StoreKit/Dependencies.h>

#include <StoreKit/Issues.h>

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/TestClock.h>

#include <cstdint>

namespace StoreKit {

EffectClock EffectClock::liveValue()
{
    // One clock serves the whole process; each call hands out another reference to it.
    static auto shared = std::make_shared<AsyncKit::ContinuousClock>();
    return {shared};
}

EffectClock EffectClock::testValue()
{
    reportIssueToTestSink("EffectClock was used without being overridden.");
    return {std::make_shared<AsyncKit::TestClock>()};
}

UuidGenerator UuidGenerator::incrementing()
{
    // Copies of the generator share this counter. Held by value, each copy would restart and
    // repeat ids.
    auto counter = std::make_shared<std::uint64_t>(0);
    return {[counter] {
        FoundationKit::Uuid id;
        std::uint64_t value = (*counter)++;
        // Writes the count into the last eight bytes, lowest byte last: 258 gives bytes[14] = 1
        // and bytes[15] = 2.
        for (int i = 15; i >= 8; --i, value >>= 8) id.bytes[i] = static_cast<std::uint8_t>(value & 0xff);
        return id;
    }};
}

UuidGenerator UuidGenerator::liveValue()
{
    return {[] { return FoundationKit::Uuid::random(); }};
}

DateGenerator DateGenerator::constant(FoundationKit::Date date)
{
    return {[date] { return date; }};
}

DateGenerator DateGenerator::liveValue()
{
    return {[] { return FoundationKit::Date::now(); }};
}

DateGenerator DateGenerator::testValue()
{
    return {[] {
        // Reports at each read, not when the generator is made, then carries on with a default
        // date.
        reportIssueToTestSink("DateGenerator was used without being overridden.");
        return FoundationKit::Date{};
    }};
}

IssueReporter IssueReporter::liveValue()
{
    return {[](const std::string& text) { reportIssueToLog(text); }};
}

IssueReporter IssueReporter::testValue()
{
    return {[](const std::string& text) { reportIssueToTestSink(text); }};
}

} // namespace StoreKit

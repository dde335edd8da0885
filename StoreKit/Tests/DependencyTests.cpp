/*
 * Checks which values a reducer's dependencies resolve to, and what reading one does when it was
 * not set or no reducer is running. Linking the test store makes test the default context, so the
 * cases about live values name that context themselves.
 */
#include "ScriptedReducer.h"
#include "ShelfUseCases.h"

#include <StoreKit/TestStore.h>

#include <FoundationKit/Log.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace StoreKit;

namespace {

// Logs the ids it makes, so tests see what the generator gave.
ScriptedReducer idMaker()
{
    return {[](auto& state, const std::string&) {
        state.log.push_back(dependency<UuidGenerator>()().toString());
        return Scripted::none();
    }};
}

void readsTheDateWithoutSettingIt()
{
    // EXPECT_NONFATAL_FAILURE accepts exactly one failure, so the state check and the closing
    // check of this store, which ends here too, must both pass.
    TestStore<ScriptedReducer> store({}, {[](auto& state, const std::string&) {
        state.count = int(dependency<DateGenerator>()().secondsSince1970);
        return Scripted::none();
    }});
    store.send(named("now"), logged("now"));
}

} // namespace

TEST(Dependencies, TheTestUuidGeneratorCountsUpPerStore)
{
    // The second round shows that the count belongs to the store: a shared counter would go on
    // with 2 and 3.
    for (int round = 0; round < 2; ++round) {
        Store<ScriptedReducer> store({}, idMaker());
        store.send(named("one"));
        store.send(named("two"));
        EXPECT_EQ(store.state().log, (std::vector<std::string>{"one", "00000000-0000-0000-0000-000000000000", "two",
                                                               "00000000-0000-0000-0000-000000000001"}));
    }
}

TEST(Dependencies, EachStoreReducesWithTheValuesItWasGiven)
{
    auto withDate = [](double seconds) {
        return [seconds](DependencyValues& values) { values.set(DateGenerator::constant({seconds})); };
    };
    ScriptedReducer readsDate{[](auto& state, const std::string&) {
        state.count = int(dependency<DateGenerator>()().secondsSince1970);
        return Scripted::none();
    }};
    // Both stores exist before either sends, so a value shared between them would give the same
    // count twice.
    Store<ScriptedReducer> first({}, readsDate, withDate(10));
    Store<ScriptedReducer> second({}, readsDate, withDate(20));
    first.send(named("now"));
    second.send(named("now"));
    EXPECT_EQ(first.state().count, 10);
    EXPECT_EQ(second.state().count, 20);
}

TEST(Dependencies, ABuiltInTestValueReportsWhenReadWithoutBeingSet)
{
    EXPECT_NONFATAL_FAILURE(readsTheDateWithoutSettingIt(), "DateGenerator was used without being overridden.");
}

TEST(Dependencies, AReportedIssueOutsideTestsIsALogLine)
{
    DependencyValues live(DependencyValues::Context::live);
    FoundationKit::LogCapture capture;
    live.get<IssueReporter>().report("Something was misused.");
    EXPECT_TRUE(capture.contains("app.vantrel.Vantrel.store", "Something was misused."));
}

using DependenciesDeathTest = testing::Test;

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST_F(DependenciesDeathTest, ALiveValueThatMustBeSetStopsTheProgramWithItsText)
{
    // This style starts the test program anew for the dying statement instead of only forking, so
    // threads already running cannot disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text is a regular expression, hence the escaped full stop.
    EXPECT_DEATH(DependencyValues(DependencyValues::Context::live).get<TrashNameUseCase>(),
                 "TrashNameUseCase is made by ShelfModule, never read by a scene\\.");
}

TEST_F(DependenciesDeathTest, ReadingADependencyOutsideAReducerStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No store is applying an action here, so there are no current values to read from.
    EXPECT_DEATH(dependency<UuidGenerator>(), "read outside a reducer");
}

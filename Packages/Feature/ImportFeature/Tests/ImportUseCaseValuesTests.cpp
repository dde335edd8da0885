/*
 * Checks what the import use cases do where nobody supplied them: test values report an issue and
 * end, while live values stop the process with a message telling who makes them.
 */
#include <ImportFeature/Domain/UseCase/ImportUseCases.h>

#include <AsyncKit/AsyncKit.h>
#include <StoreKit/Issues.h>

#include <gtest/gtest.h>

using namespace ImportFeature;

TEST(ImportUseCaseValues, TestValuesReportTheirMisuseAndEndAtOnce)
{
    std::vector<std::string> issues;
    StoreKit::setTestIssueSink([&issues](std::string_view text) { issues.emplace_back(text); });
    auto bringIn = AsyncKit::spawn(AsyncKit::mainExecutor(), BringInFilesUseCase::testValue().execute(FilesToBringIn::given({})));
    // Starts false and turns true only if the stream was handed over and its first next() gave
    // nothing.
    auto ended = std::make_shared<bool>(false);
    auto notices = AsyncKit::spawn(AsyncKit::mainExecutor(), [ended]() -> AsyncKit::Task<void> {
        auto stream = co_await StreamNoticesUseCase::testValue().execute();
        *ended = !(co_await stream.next());
    });
    AsyncKit::MainExecutor::shared().drain();
    // The sink above writes into a local vector by reference, so it has to be replaced before this
    // test returns; from here on an issue fails the running test.
    StoreKit::setTestIssueSink([](std::string_view text) { ADD_FAILURE() << text; });
    EXPECT_TRUE(bringIn.isFinished() && notices.isFinished());
    EXPECT_TRUE(*ended);
    EXPECT_EQ(issues, (std::vector<std::string>{"BringInFilesUseCase was used without being overridden.",
                                                "StreamNoticesUseCase was used without being overridden."}));
}

TEST(ImportUseCaseValuesDeathTest, LiveValuesStopTheProgramNamingWhoMakesThem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)GiveUpImportUseCase::liveValue(),
                 "GiveUpImportUseCase is made once by ImportModule over its one repository; no scene reads it\\.");
    EXPECT_DEATH((void)StreamQuestionUseCase::liveValue(),
                 "StreamQuestionUseCase is injected by ImportQuestionCoordinator from the one repository ImportModule keeps\\.");
}

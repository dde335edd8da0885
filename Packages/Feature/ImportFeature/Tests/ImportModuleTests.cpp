/*
 * Drives ImportModule from outside, through the use cases it hands to the application, over fake
 * media and a fake picker. Bring-ins and stream readers are spawned on the main executor, and
 * settle() drains it so that a test can step from one state to the next. Recordings are held at a
 * gate where a list has to stay under way. The tests cover the notices' wording, the mapping to
 * the border's values, and what the streams give to slow and late readers.
 */
#include "ImportRepositoryFakes.h"

#include <ImportFeature/ImportModule.h>

#include <algorithm>

using namespace ImportFeature;
using namespace import_fakes;
namespace Border = ImportFeatureInterface;

namespace import_module_tests {

// The application's side as a test gives it: the fake media behind the three operations, the notices kept.
class FakeDependencies final : public Border::ImportDependencies {
public:
    // Shared, because the closures handed out below keep their own reference and stay usable
    // without this object.
    std::shared_ptr<FakeMedia> media = std::make_shared<FakeMedia>();
    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();

    // With no scripted answer, nothing here replies to a question in the user's place.
    std::optional<Border::ImportScriptedAnswer> scriptedAnswer() const override { return std::nullopt; }
    std::function<AsyncKit::Task<std::optional<Border::ImportFileDescription>>(fs::path)> describe() const override
    {
        return [media = media](fs::path url) { return media->describe(std::move(url)); };
    }
    std::function<AsyncKit::Task<FoundationKit::Uuid>(fs::path, std::function<void(double)>)> makeRecording() const override
    {
        return [media = media](fs::path url, std::function<void(double)> progress) {
            return media->makeRecording(std::move(url), std::move(progress));
        };
    }
    std::function<AsyncKit::Task<Border::ImportAngleOutcome>(FoundationKit::Uuid, FoundationKit::Uuid)> addAngle() const override
    {
        return [media = media](FoundationKit::Uuid angle, FoundationKit::Uuid main) { return media->addAngle(angle, main); };
    }
    std::function<void(std::string)> showNotice() const override
    {
        return [shown = shown](std::string text) { shown->push_back(std::move(text)); };
    }
};

// Every value a stream of the module gave, read on the GUI thread until the reader is dropped.
template <class T>
struct Reading {
    // Shared with the reading task, which therefore holds the list itself and not a pointer to
    // this Reading.
    std::shared_ptr<std::vector<T>> seen = std::make_shared<std::vector<T>>();
    AsyncKit::TaskHandle<void> task;

    explicit Reading(std::function<AsyncKit::Task<AsyncKit::AsyncStream<T>>()> open)
    {
        // The stream is opened inside the task, so nothing is subscribed until the main executor
        // runs it. A test that needs the first value has to drain first.
        task = AsyncKit::spawn(AsyncKit::mainExecutor(), [open, seen = seen]() -> AsyncKit::Task<void> {
            auto stream = co_await open();
            while (auto value = co_await stream.next()) seen->push_back(*value);
        });
    }
    // The loop ends by itself only when the stream does, so dropping the reader has to cancel it.
    ~Reading() { task.cancel(); }
};

void settle()
{
    // Runs what is queued on the main executor. Work waiting at a closed gate stays where it is.
    AsyncKit::MainExecutor::shared().drain();
}

// A module over a repository that makes its recordings on the GUI thread.
std::unique_ptr<ImportModule> moduleOver(const std::shared_ptr<FakeMedia>& media, std::vector<std::string>& shown)
{
    // Passing the main executor keeps the making of recordings on the thread that settle() drains,
    // so the steps of a test come in a fixed order.
    auto repository = ImportsRepository::make(media, std::make_shared<FakePicker>(), std::nullopt, AsyncKit::mainExecutor());
    // The vector is captured by reference and has to outlive the module, so the tests declare it
    // first.
    return std::make_unique<ImportModule>(ImportUseCases::live(repository),
                                          [&shown](std::string text) { shown.push_back(std::move(text)); });
}

} // namespace import_module_tests

using namespace import_module_tests;

TEST(ImportModule, ABringInRightAfterTheModuleIsMadeStillTellsItsNoticeAndAnEmptyOneTellsNothing)
{
    auto dependencies = std::make_shared<FakeDependencies>();
    auto shown = dependencies->shown;
    // Built from the dependencies as the application does it, not through moduleOver, so the
    // wiring of showNotice is covered too.
    ImportModule module(dependencies, std::make_shared<FakePicker>());
    auto bringIn = module.getBringInUseCase();
    // Spawned with no drain after the module is made, so the notice is told only if the module
    // does not lose what comes before its own reading of notices has begun.
    AsyncKit::spawn(AsyncKit::mainExecutor(), bringIn(Border::ImportFiles::given({"/in/notes.txt"})));
    AsyncKit::spawn(AsyncKit::mainExecutor(), bringIn(Border::ImportFiles::given({})));
    // Each poll drains the main executor, where both bring-ins were queued.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        settle();
        return !shown->empty();
    }));
    // One more drain gives the empty bring-in a chance to tell something before the list is
    // compared as a whole.
    settle();
    EXPECT_EQ(*shown, std::vector<std::string>{"notes.txt is not a video or a picture Vantrel can read."});
}

TEST(ImportModule, EachNoticeReadsAsTheUserIsTold)
{
    struct Case {
        ImportNotice notice;
        std::string text;
    };
    // The last three cases fix how names are joined and when the wording turns plural: "A", then
    // "A and B", then "A, B and C" with no comma before the "and". One name has "sound" and "it",
    // several have "sounds" and "each".
    const Case cases[] = {
        {ImportNotice::unreadable("notes.txt"), "notes.txt is not a video or a picture Vantrel can read."},
        {ImportNotice::failed("Talk", "The file could not be read."), "Talk could not be brought in: The file could not be read."},
        {ImportNotice::notAdded("Side"), "Side could not be added as an angle."},
        {ImportNotice::notLinedUp({"Side"}),
         "The sound of Side did not match the recording's. Move it by hand until both show the same moment."},
        {ImportNotice::notLinedUp({"A", "B"}),
         "The sounds of A and B did not match the recording's. Move each by hand until they show the same moment."},
        {ImportNotice::notLinedUp({"A", "B", "C"}),
         "The sounds of A, B and C did not match the recording's. Move each by hand until they show the same moment."},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportModule::text(c.notice), c.text);
}

TEST(ImportModule, TheBorderValuesMirrorTheFeaturesOwn)
{
    const auto x = FoundationKit::Uuid::random(), y = FoundationKit::Uuid::random();
    // Every field has a value that can be told apart, so one that is dropped or swapped in the
    // mapping shows up in the comparison.
    const ImportEntry entry{x, "Talk", 3, ImportStage::bringingIn(0.42), {y}};
    EXPECT_EQ(ImportModule::underWay(entry), (Border::ImportUnderWay{x, "Talk", 3, Border::ImportUnderWay::Stage::bringingIn(0.42), {y}}));
    auto waiting = entry;
    // The stage is mapped case by case, so the two cases without a fraction are checked on their
    // own.
    waiting.stage = ImportStage::waiting();
    EXPECT_EQ(ImportModule::underWay(waiting).stage, Border::ImportUnderWay::Stage::waiting());
    waiting.stage = ImportStage::liningUp();
    EXPECT_EQ(ImportModule::underWay(waiting).stage, Border::ImportUnderWay::Stage::liningUp());
    EXPECT_EQ(ImportModule::broughtIn(BroughtIn::one(x)), Border::ImportBroughtIn::one(x));
    EXPECT_EQ(ImportModule::broughtIn(BroughtIn::together(x)), Border::ImportBroughtIn::together(x));
}

TEST(ImportModule, ASlowReaderOfTheImportsUnderWayNeverGetsAnOldListAfterANewerOne)
{
    auto media = std::make_shared<FakeMedia>();
    std::vector<std::string> shown;
    auto module = moduleOver(media, shown);
    // Silent videos, so that bringing in A and B together raises no question that would hold them
    // back.
    for (const auto& url : {"/in/A.mov", "/in/B.mov", "/in/C.mov"}) media->video(url, 5, false);
    // A stops at its gate and keeps the first batch in the list, so that C joins it and the names
    // become "ABC".
    media->makings["/in/A.mov"].held = true;

    auto open = module->getStreamFilesUnderWayUseCase();
    // Holds a stream that is opened now but not read until every list has been published. It is
    // shared because both the opening and the reading task use it.
    auto slow = std::make_shared<std::optional<AsyncKit::AsyncStream<std::vector<Border::ImportUnderWay>>>>();
    AsyncKit::spawn(AsyncKit::mainExecutor(), [open, slow]() -> AsyncKit::Task<void> { slow->emplace(co_await open()); });
    Reading<std::vector<Border::ImportUnderWay>> fast(open);
    // Both streams have to be open before the first bring-in, or the slow one would miss the early
    // lists it is meant to fall behind on.
    settle();
    auto bringIn = module->getBringInUseCase();
    AsyncKit::spawn(AsyncKit::mainExecutor(), bringIn(Border::ImportFiles::given({"/in/A.mov", "/in/B.mov"})));
    settle();
    // Brought in separately and after a drain, so that the lists with A and B alone are published
    // before the one with C.
    AsyncKit::spawn(AsyncKit::mainExecutor(), bringIn(Border::ImportFiles::given({"/in/C.mov"})));
    settle();
    const auto names = [](const std::vector<Border::ImportUnderWay>& list) {
        std::string text;
        for (const auto& entry : list) text += entry.name;
        return text;
    };
    // The fast reader tells when the newest list has come through; only then does the slow one
    // start to read.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !fast.seen->empty() && names(fast.seen->back()) == "ABC"; }));

    auto read = std::make_shared<std::vector<std::string>>();
    auto reading = AsyncKit::spawn(AsyncKit::mainExecutor(), [slow, read, names]() -> AsyncKit::Task<void> {
        while (auto list = co_await (*slow)->next()) {
            read->push_back(names(*list));
            // The stream stays open after the newest list, so the loop has to leave by itself or
            // the task would not finish.
            if (read->back() == "ABC") break;
        }
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reading.isFinished(); }));
    // Four lists were published ("", "AB" waiting, "AB" under way, "ABC"); the slow reader finds at most what
    // its stream and the mapping between held, and never an older list after a newer one.
    EXPECT_LE(read->size(), 3u);
    EXPECT_EQ(read->back(), "ABC");
    // The names only grow, from "" through "AB" to "ABC", so a shorter text after a longer one is
    // an older list. Two "AB" in a row are allowed, as they differ in stage and not in length.
    EXPECT_TRUE(std::is_sorted(read->begin(), read->end(), [](const auto& a, const auto& b) { return a.size() < b.size(); }));
    // Lets the held recording go on, so that it is not left waiting at the gate when the test
    // ends.
    media->gate("/in/A.mov").open();
    settle();
}

TEST(ImportModule, TheQuestionWaitingStreamStartsWithTheStateAndThenGivesOnlyChanges)
{
    auto media = std::make_shared<FakeMedia>();
    std::vector<std::string> shown;
    auto module = moduleOver(media, shown);
    // All have sound, so each pair brought in below is asked about.
    for (const auto& url : {"/in/A.mov", "/in/B.mov", "/in/C.mov", "/in/D.mov"}) media->video(url, 5, true);
    auto bringIn = module->getBringInUseCase();
    // Two batches make two questions, the second of which waits behind the first.
    AsyncKit::spawn(AsyncKit::mainExecutor(), bringIn(Border::ImportFiles::given({"/in/A.mov", "/in/B.mov"})));
    AsyncKit::spawn(AsyncKit::mainExecutor(), bringIn(Border::ImportFiles::given({"/in/C.mov", "/in/D.mov"})));
    settle();

    // Opened after the questions are there, so its first value has to be the present state and not
    // a change.
    Reading<bool> waiting(module->getStreamQuestionWaitingUseCase());
    Reading<std::optional<ImportQuestion>> questions(module->useCases().streamQuestion.execute);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        settle();
        return !waiting.seen->empty() && !questions.seen->empty();
    }));
    // One value and not two, although two questions are waiting.
    EXPECT_EQ(*waiting.seen, std::vector<bool>{true});

    // The first answer brings the second question at once: still true, said once.
    auto answer = module->useCases().answerQuestion;
    // The id is taken from the question last seen, and giving up leaves nothing to bring in.
    AsyncKit::spawn(AsyncKit::mainExecutor(), answer.execute(questions.seen->back()->id, ImportAnswer::giveUp()));
    settle();
    // Proves that the second question has arrived, so that back() below is that one and not the
    // first again.
    ASSERT_EQ(questions.seen->size(), 2u);
    AsyncKit::spawn(AsyncKit::mainExecutor(), answer.execute(questions.seen->back()->id, ImportAnswer::giveUp()));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        settle();
        return waiting.seen->size() >= 2;
    }));
    // The condition is never true, so this waits out its whole limit and gives a repeated or late
    // value time to show up.
    TestSupport::waitUntil([] { return false; }, 50);
    EXPECT_EQ(*waiting.seen, (std::vector<bool>{true, false}));
    // Giving up is the user's own choice and tells no notice.
    EXPECT_TRUE(shown.empty());
}

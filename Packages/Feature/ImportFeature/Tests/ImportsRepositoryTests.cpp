/*
 * Runs the real repository over fake media and a fake picker and compares what its streams publish
 * and what the journal recorded. A test first describes its files and scripts their making,
 * because bringIn, answer and giveUp each settle and so run the work as far as it can go. A held
 * recording, description or angle stops it midway, where the state can be read, until the gate is
 * opened. Lists are compared as text, "name×cameras stage [recordings made]", and begin with the
 * empty list a reader gets at first; the questions likewise begin with nullopt.
 */
#include "ImportRepositoryFakes.h"

#include <algorithm>
#include <cmath>

using namespace ImportFeature;
using namespace import_fakes;

namespace imports_repository_tests {

using Lists = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

// No such files need to exist, since the fake media looks the paths up in its tables. The journal
// writes the file name, A.mov, while lists and events write A.
const fs::path A = "/in/A.mov", B = "/in/B.mov", C = "/in/C.mov", D = "/in/D.mov", E = "/in/E.mov";
const fs::path P = "/in/P.png";

QuestionVideo shown(const char* name, double seconds, bool sound)
{
    return {name, seconds, sound};
}

// The journal's lines that start with `prefix`.
Lines lines(const std::vector<std::string>& journal, const std::string& prefix)
{
    // The order of the journal is kept, so results can be compared as sequences. "make" finds the
    // recordings begun, "made" those finished, and "ma" both.
    Lines found;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.starts_with(prefix); });
    return found;
}

} // namespace imports_repository_tests

using namespace imports_repository_tests;

TEST(ImportsRepository, NoFilesChangeNothingAndTellNothing)
{
    RepositoryRig rig;
    rig.bringIn({});
    // The dialog gives no files, as a cancelled one does.
    rig.picker->answers = {{}};
    AsyncKit::spawn(AsyncKit::mainExecutor(), rig.repository->bringIn(FilesToBringIn::chosenByUser()));
    rig.settle();
    EXPECT_EQ(rig.picker->shown, 1);
    // The one empty list here and the one nullopt below are what the readers got at the start;
    // nothing was published after them.
    EXPECT_EQ(rig.listTexts(), (Lists{{}}));
    EXPECT_EQ(*rig.questions, (std::vector<std::optional<ImportQuestion>>{std::nullopt}));
    EXPECT_TRUE(rig.events->empty());
    EXPECT_TRUE(rig.media->journal.empty());
}

TEST(ImportsRepository, FilesChosenInTheDialogAreBroughtInLikeGivenOnes)
{
    RepositoryRig rig;
    rig.media->video(A, 3, false);
    rig.picker->answers = {{A}};
    AsyncKit::spawn(AsyncKit::mainExecutor(), rig.repository->bringIn(FilesToBringIn::chosenByUser()));
    rig.settle();
    EXPECT_EQ(*rig.events, Lines{"one A"});
    EXPECT_EQ(rig.current(), std::vector<ImportEntry>{});
}

TEST(ImportsRepository, APictureIsQueuedAtOnceWhileItsBatchsVideosArePutToTheQuestion)
{
    RepositoryRig rig;
    rig.media->video(A, 10, false);
    rig.media->picture(P);
    rig.media->video(B, 8, true);
    rig.media->video(C, 6, false);
    // Keeps the picture's job at fraction 0, so the last list still shows it while the question
    // waits.
    rig.media->makings[P].held = true;
    rig.bringIn({A, P, B, C});

    EXPECT_EQ(rig.listTexts(), (Lists{{}, {"P×1 waiting"}, {"P×1 0"}}));
    ASSERT_EQ(rig.questions->size(), 2u);
    const auto question = rig.waiting();
    EXPECT_EQ(question.videos, (std::vector<QuestionVideo>{shown("A", 10, false), shown("B", 8, true), shown("C", 6, false)}));
    EXPECT_EQ(question.pictures, 1);
    // The index counts videos only: B was dropped third, but without the picture it is the second
    // video, so 1. It is shorter than A, which has no sound and cannot be suggested.
    EXPECT_EQ(question.suggestedSound, 1);
    // The whole batch is described in the order dropped before the first recording is begun.
    EXPECT_EQ(rig.media->journal, (Lines{"describe A.mov", "describe P.png", "describe B.mov", "describe C.mov", "make P.png"}));
}

TEST(ImportsRepository, TheQuestionSuggestsTheLongestVideoWithSound)
{
    struct Case {
        double first, second;
        std::int64_t suggested;
    };
    // With 10 and 12 seconds the second video is suggested, with 12 and 10 the first; at 9 and 9
    // the earlier one wins the tie.
    for (const Case c : {Case{10, 12, 1}, Case{12, 10, 0}, Case{9, 9, 0}}) {
        RepositoryRig rig;
        rig.media->video(A, c.first, true);
        rig.media->video(B, c.second, true);
        rig.bringIn({A, B});
        EXPECT_EQ(rig.waiting().suggestedSound, c.suggested) << c.first << " s and " << c.second << " s";
    }
}

TEST(ImportsRepository, FiveVideosOrVideosWithoutSoundBecomeAJobEachInTheOrderDropped)
{
    {
        RepositoryRig rig;
        // All five have sound, so it is their number that keeps the question away; four such
        // videos are still asked about in ALaterVideoFailingIsLeftOutAndTheOthersAreStillLinedUp.
        for (const auto& url : {A, B, C, D, E}) rig.media->video(url, 5, true);
        rig.media->makings[A].held = true;
        rig.bringIn({A, B, C, D, E});
        EXPECT_EQ(rig.listTexts(), (Lists{{},
                                          {"A×1 waiting", "B×1 waiting", "C×1 waiting", "D×1 waiting", "E×1 waiting"},
                                          {"A×1 0", "B×1 waiting", "C×1 waiting", "D×1 waiting", "E×1 waiting"}}));
        // The one value is the nullopt from the start: no question was ever published.
        EXPECT_EQ(rig.questions->size(), 1u);
    }
    {
        RepositoryRig rig;
        rig.media->video(A, 5, false);
        rig.media->video(B, 5, false);
        rig.bringIn({A, B});
        EXPECT_EQ(rig.questions->size(), 1u);
        EXPECT_EQ(*rig.events, (Lines{"one A", "one B"}));
    }
}

TEST(ImportsRepository, TogetherLedByTheThirdMakesItFirstAndLinesUpTheOthersInOrder)
{
    RepositoryRig rig;
    for (const auto& url : {A, B, C}) rig.media->video(url, 10, true);
    // Holds the first angle, so that the job can be seen lining up before it leaves the list.
    rig.media->heldAngles = {"A"};
    rig.bringIn({A, B, C});
    // The answer is an index into the question's videos, so 2 is C. C is then recorded first and
    // names the entry, and A and B follow in the order dropped.
    rig.answer(rig.waiting().id, ImportAnswer::together(2));

    EXPECT_EQ(rig.current().size(), 1u);
    EXPECT_EQ(rig.texts(rig.current()), Lines{"C×3 liningUp [C A B]"});
    rig.media->angleGate("A").open();
    rig.settle();

    // The fraction stays at 0 because these recordings tell no progress; the list changes as each
    // recording is made, then for the lining up, then as the entry leaves.
    EXPECT_EQ(rig.listTexts(), (Lists{{},
                                      {"C×3 waiting"},
                                      {"C×3 0"},
                                      {"C×3 0 [C]"},
                                      {"C×3 0 [C A]"},
                                      {"C×3 0 [C A B]"},
                                      {"C×3 liningUp [C A B]"},
                                      {}}));
    // One entry all the way.
    const auto id = (*rig.lists)[1].front().id;
    // The first and the last list are empty and have no front(), so the loop runs from the second
    // to the last but one.
    for (std::size_t i = 1; i + 1 < rig.lists->size(); ++i) EXPECT_EQ((*rig.lists)[i].front().id, id);
    EXPECT_EQ(lines(rig.media->journal, "ma"), (Lines{"make C.mov", "made C.mov", "make A.mov", "made A.mov", "make B.mov", "made B.mov"}));
    EXPECT_EQ(lines(rig.media->journal, "angle"), (Lines{"angle A to C", "angle B to C"}));
    EXPECT_EQ(*rig.events, Lines{"together C"});
    EXPECT_EQ(rig.questions->back(), std::nullopt);
}

TEST(ImportsRepository, AnAnswerThatFitsNoVideoOrNamesAnotherQuestionChangesNothing)
{
    RepositoryRig rig;
    for (const auto& url : {A, B, C}) rig.media->video(url, 10, true);
    rig.bringIn({A, B, C});
    const auto question = rig.waiting();
    // Three videos have the indices 0 to 2, so 3 and -1 are the nearest values outside on either
    // side.
    rig.answer(question.id, ImportAnswer::together(3));
    rig.answer(question.id, ImportAnswer::together(-1));
    rig.answer(FoundationKit::Uuid::random(), ImportAnswer::apart());
    EXPECT_EQ(rig.listTexts(), (Lists{{}}));
    // The question was neither withdrawn nor published again, so it can still be answered below.
    EXPECT_EQ(*rig.questions, (std::vector<std::optional<ImportQuestion>>{std::nullopt, question}));
    EXPECT_TRUE(lines(rig.media->journal, "make").empty());

    // Still answerable.
    rig.answer(question.id, ImportAnswer::apart());
    EXPECT_EQ(*rig.events, (Lines{"one A", "one B", "one C"}));
}

TEST(ImportsRepository, GivingUpAQuestionDropsItsVideosKeepsItsPicturesAndShowsTheNext)
{
    RepositoryRig rig;
    for (const auto& url : {A, B, D, E}) rig.media->video(url, 10, true);
    rig.media->picture(P);
    // The picture's job stays under way through both questions, which shows that giving up the
    // first does not touch it.
    rig.media->makings[P].held = true;
    rig.bringIn({A, P, B});
    rig.bringIn({D, E});
    const auto first = rig.waiting();
    rig.answer(first.id, ImportAnswer::giveUp());

    // The nullopt from the start, the first question, then the second: the later batch's question
    // was held back until the first was settled.
    ASSERT_EQ(rig.questions->size(), 3u);
    const auto second = rig.waiting();
    EXPECT_EQ(second.videos, (std::vector<QuestionVideo>{shown("D", 10, true), shown("E", 10, true)}));
    EXPECT_EQ(second.pictures, 0);
    EXPECT_EQ(rig.texts(rig.current()), Lines{"P×1 0"});

    rig.answer(second.id, ImportAnswer::apart());
    EXPECT_EQ(rig.questions->back(), std::nullopt);
    // Jobs run one at a time, so D and E, though already answered for, start only once P is made.
    rig.media->gate(P).open();
    rig.settle();
    EXPECT_EQ(*rig.events, (Lines{"one P", "one D", "one E"}));
    EXPECT_EQ(lines(rig.media->journal, "make"), (Lines{"make P.png", "make D.mov", "make E.mov"}));
}

TEST(ImportsRepository, AScriptedAnswerSettlesTheQuestionWithoutAskingIt)
{
    struct Case {
        const char* what;
        ImportAnswer scripted;
        Lines made;
        Lines events;
    };
    // With two videos, together(1) makes B the lead and records it first. Index 7 fits neither
    // video: a scripted answer then falls back to apart, whereas the same misfit given to a
    // waiting question changes nothing.
    const Case cases[] = {
        {"together led by the second", ImportAnswer::together(1), {"make B.mov", "make A.mov"}, {"together B"}},
        {"together led by no video is apart", ImportAnswer::together(7), {"make A.mov", "make B.mov"}, {"one A", "one B"}},
        {"apart", ImportAnswer::apart(), {"make A.mov", "make B.mov"}, {"one A", "one B"}},
    };
    for (const auto& c : cases) {
        RepositoryRig rig(c.scripted);
        rig.media->video(A, 10, true);
        rig.media->video(B, 10, true);
        rig.bringIn({A, B});
        // Only the nullopt from the start, so no reader saw a question.
        EXPECT_EQ(rig.questions->size(), 1u) << c.what;
        EXPECT_EQ(lines(rig.media->journal, "make"), c.made) << c.what;
        EXPECT_EQ(*rig.events, c.events) << c.what;
    }
}

TEST(ImportsRepository, ProgressIsPublishedInHundredthsOnlyWhenItChangesAndNotAfterLiningUpBegan)
{
    RepositoryRig rig;
    rig.media->video(A, 10, true);
    rig.media->video(B, 10, true);
    // A fraction that is not a number says nothing of where the recording stands.
    rig.media->makings[A].progress = {0.004, std::nan(""), 0.005, 0.126, 1.3, 1.3};
    // Keeps the entry lining up, so that the late fraction below arrives while it is still in the
    // list.
    rig.media->heldAngles = {"B"};
    rig.bringIn({A, B});
    rig.answer(rig.waiting().id, ImportAnswer::together(0));

    const auto before = rig.lists->size();
    // This is the function given to B's recording, the latest one, which has already returned.
    rig.media->lastProgress(0.5);
    rig.settle();
    EXPECT_EQ(rig.lists->size(), before) << "a fraction after the recording was made is not published";
    rig.media->angleGate("B").open();
    rig.settle();

    // For A, 0.004 rounds to the 0 already shown, the NaN is passed over, 0.005 gives 0.01, 0.126
    // gives 0.13, and 1.3 is capped at 1, the second time without a change. The fraction then goes
    // back to 0 for B's recording.
    EXPECT_EQ(rig.listTexts(), (Lists{{},
                                      {"A×2 waiting"},
                                      {"A×2 0"},
                                      {"A×2 0.01"},
                                      {"A×2 0.13"},
                                      {"A×2 1"},
                                      {"A×2 1 [A]"},
                                      {"A×2 0 [A]"},
                                      {"A×2 0 [A B]"},
                                      {"A×2 liningUp [A B]"},
                                      {}}));
}

TEST(ImportsRepository, ProgressToldOnThePoolIsAppliedBeforeTheResult)
{
    RepositoryRig rig(std::nullopt, AsyncKit::poolExecutor());
    rig.media->video(A, 10, true);
    rig.media->makings[A].progress = {0.25, 0.5, 1};
    rig.bringIn({A});
    // One settle() could return before the pool has got anywhere, so the main executor is drained
    // again and again until the event arrives.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        rig.settle();
        return !rig.events->empty();
    }));
    // The event may be read before the last list, so one more pass lets the list reader catch up.
    rig.settle();
    EXPECT_EQ(*rig.events, Lines{"one A"});
    const auto all = rig.listTexts();
    // Lists between are not compared. This one exists only if the last fraction was applied before
    // the recording was entered as made; otherwise A would stand beside a smaller fraction.
    EXPECT_NE(std::find(all.begin(), all.end(), Lines{"A×1 1 [A]"}), all.end());
    EXPECT_EQ(all.back(), Lines{});
}

TEST(ImportsRepository, TenThousandFractionsPublishAtMostOneListPerHundredthAndASlowReaderFindsTheNewest)
{
    RepositoryRig rig;
    rig.media->video(A, 10, false);
    // From 0.0001 to 1 in steps of 0.0001, so about a hundred fractions fall on each hundredth.
    for (int i = 1; i <= 10000; ++i) rig.media->makings[A].progress.push_back(i / 10000.0);
    rig.media->makings[A].held = true;
    // A stream opened before the import but not read until it has told all its fractions.
    auto slow = std::make_shared<std::optional<AsyncKit::AsyncStream<std::vector<ImportEntry>>>>();
    AsyncKit::spawn(AsyncKit::mainExecutor(), [repository = rig.repository, slow]() -> AsyncKit::Task<void> {
        slow->emplace(co_await repository->imports());
    });
    rig.settle();
    rig.bringIn({A});

    const auto bringing = std::count_if(rig.lists->begin(), rig.lists->end(), [](const auto& list) {
        return !list.empty() && std::holds_alternative<ImportStage::BringingIn>(list.front().stage.value);
    });
    // Every list reached the reader: one per hundredth from 0 to 1.
    EXPECT_EQ(bringing, 101);
    EXPECT_EQ(rig.texts(rig.current()), Lines{"A×1 1"});

    auto read = std::make_shared<std::vector<std::vector<ImportEntry>>>();
    auto reading = AsyncKit::spawn(AsyncKit::mainExecutor(), [slow, read]() -> AsyncKit::Task<void> {
        while (auto list = co_await (*slow)->next()) read->push_back(*list);
    });
    rig.settle();
    // All lists published in the meantime shrank to one, the newest; the slow reader does not have
    // to work through the hundred before it.
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(rig.texts(read->front()), Lines{"A×1 1"});
    // The rig cancels only its own readers when it goes, so this one is ended here.
    reading.cancel();
    rig.settle();
    rig.media->gate(A).open();
    rig.settle();
}

TEST(ImportsRepository, TheLeadFailingEndsTheJobWithOneNotice)
{
    RepositoryRig rig;
    for (const auto& url : {A, B, C}) rig.media->video(url, 10, true);
    rig.media->makings[A].failure = "The file could not be read.";
    rig.bringIn({A, B, C});
    // A leads, and its recording fails: there is nothing to line the others up with, so B and C
    // are not even recorded and no angle is tried.
    rig.answer(rig.waiting().id, ImportAnswer::together(0));
    EXPECT_EQ(*rig.events, Lines{"failed A: The file could not be read."});
    EXPECT_EQ(lines(rig.media->journal, "make"), Lines{"make A.mov"});
    EXPECT_TRUE(lines(rig.media->journal, "angle").empty());
    EXPECT_EQ(rig.current(), std::vector<ImportEntry>{});
}

TEST(ImportsRepository, ALaterVideoFailingIsLeftOutAndTheOthersAreStillLinedUp)
{
    RepositoryRig rig;
    for (const auto& url : {A, B, C, D}) rig.media->video(url, 10, true);
    rig.media->makings[B].failure = "Broken.";
    // Outcomes are looked up by the name without its extension; B needs none, as its recording
    // fails before any angle is added.
    rig.media->angles = {{"C", ImportAngleOutcome::notAdded}, {"D", ImportAngleOutcome::notLinedUp}};
    rig.media->heldAngles = {"C"};
    rig.bringIn({A, B, C, D});
    rig.answer(rig.waiting().id, ImportAnswer::together(0));
    EXPECT_EQ(*rig.events, Lines{"failed B: Broken."});
    // The entry still counts the four cameras asked for, although only three recordings were made.
    EXPECT_EQ(rig.texts(rig.current()), Lines{"A×4 liningUp [A C D]"});
    rig.media->angleGate("C").open();
    rig.settle();

    // The two streams are read apart, so only each one's own order is seen.
    EXPECT_EQ(lines(*rig.events, "not"), (Lines{"notAdded C", "notLinedUp D"}));
    // The group is told as brought in even though C was not added and D was not lined up.
    EXPECT_EQ(lines(*rig.events, "together"), Lines{"together A"});
    EXPECT_EQ(rig.events->size(), 4u);
    EXPECT_EQ(lines(rig.media->journal, "made"), (Lines{"made A.mov", "made C.mov", "made D.mov"}));
    EXPECT_EQ(lines(rig.media->journal, "angle"), (Lines{"angle C to A", "angle D to A"}));
}

TEST(ImportsRepository, GivingUpTheJobUnderWayDropsItAtOnceAndTheNextStartsOnceItsRecordingReturned)
{
    RepositoryRig rig;
    rig.media->video(A, 10, false);
    rig.media->video(B, 10, false);
    rig.media->makings[A].held = true;
    rig.bringIn({A, B});
    rig.giveUp(rig.current().front().id);

    // B is seen waiting alone before it starts: A leaves the list at once, and only the return of
    // its cancelled recording lets B begin.
    EXPECT_EQ(rig.listTexts(), (Lists{{},
                                      {"A×1 waiting", "B×1 waiting"},
                                      {"A×1 0", "B×1 waiting"},
                                      {"B×1 waiting"},
                                      {"B×1 0"},
                                      {"B×1 0 [B]"},
                                      {}}));
    EXPECT_EQ(lines(rig.media->journal, "ma"), (Lines{"make A.mov", "make B.mov", "made B.mov"}));
    // Reads the line just before "make B.mov". The journal holds two describe lines, "make A.mov",
    // "cancelled A.mov" and then "make B.mov" at index 4, so index 3 is read.
    EXPECT_EQ(rig.media->journal[std::size_t(std::find(rig.media->journal.begin(), rig.media->journal.end(), "make B.mov") -
                                             rig.media->journal.begin() - 1)],
              "cancelled A.mov");
    EXPECT_EQ(*rig.events, Lines{"one B"});
}

TEST(ImportsRepository, AGivenUpWaitingJobNeverStartsAndAnUnknownIdChangesNothing)
{
    RepositoryRig rig;
    for (const auto& url : {A, B, C}) rig.media->video(url, 10, false);
    rig.media->makings[A].held = true;
    rig.bringIn({A, B, C});
    // The second entry is B, still waiting behind the held A, so there is no recording to cancel
    // and it simply leaves the list.
    rig.giveUp(rig.current()[1].id);
    EXPECT_EQ(rig.texts(rig.current()), (Lines{"A×1 0", "C×1 waiting"}));
    const auto published = rig.lists->size();
    rig.giveUp(FoundationKit::Uuid::random());
    // An id that fits no entry does not even publish the same list again.
    EXPECT_EQ(rig.lists->size(), published);

    rig.media->gate(A).open();
    rig.settle();
    EXPECT_EQ(lines(rig.media->journal, "make"), (Lines{"make A.mov", "make C.mov"}));
    EXPECT_EQ(*rig.events, (Lines{"one A", "one C"}));
}

TEST(ImportsRepository, TwoCallsInARowAreAppliedInOrderEvenWhenTheSecondIsDescribedFirst)
{
    RepositoryRig rig;
    // x and y get no description and so count as unreadable; p2 is described as a picture below.
    const fs::path x = "/in/X.bin", y = "/in/Y.bin", p2 = "/in/P2.png";
    for (const auto& url : {A, B, D, E}) rig.media->video(url, 10, true);
    rig.media->picture(P);
    rig.media->picture(p2);
    // Stops the first call at its very first file, while the second call can describe all of its
    // own.
    rig.media->heldDescriptions = {x};
    auto first = rig.bringIn({x, P, A, B});
    auto second = rig.bringIn({y, p2, D, E});
    // The second call has its descriptions but waits for its turn, so neither its notice nor its
    // picture nor its question is out yet.
    EXPECT_TRUE(second.isFinished() == false);
    EXPECT_TRUE(rig.events->empty());
    EXPECT_EQ(rig.questions->size(), 1u);

    rig.media->gate(x).open();
    rig.settle();
    EXPECT_TRUE(first.isFinished() && second.isFinished());
    // All four files of the second call come before the first call's P, A and B, yet what is
    // published below follows the order of the calls.
    EXPECT_EQ(lines(rig.media->journal, "describe"),
              (Lines{"describe X.bin", "describe Y.bin", "describe P2.png", "describe D.mov", "describe E.mov",
                     "describe P.png", "describe A.mov", "describe B.mov"}));
    EXPECT_EQ(*rig.events, (Lines{"unreadable X.bin", "unreadable Y.bin", "one P", "one P2"}));
    ASSERT_EQ(rig.questions->size(), 2u);
    EXPECT_EQ(rig.waiting().videos.front().name, "A");
    rig.answer(rig.waiting().id, ImportAnswer::apart());
    EXPECT_EQ(rig.waiting().videos.front().name, "D");
    // D and E are missing because their question has only now come up and is still unanswered.
    EXPECT_EQ(lines(rig.media->journal, "make"), (Lines{"make P.png", "make P2.png", "make A.mov", "make B.mov"}));
}

TEST(ImportsRepository, ANewEntryReaderGetsTheCurrentListAndANewNoticeReaderNoOldNotice)
{
    RepositoryRig rig;
    rig.media->video(A, 10, false);
    rig.media->makings[A].held = true;
    // The first file has no description, so it gives a notice at once, before the new readers
    // below exist; A stays in the list at its gate.
    rig.bringIn({"/in/unknown.txt", A});
    EXPECT_EQ(*rig.events, Lines{"unreadable unknown.txt"});

    auto list = std::make_shared<std::vector<std::vector<ImportEntry>>>();
    auto notices = std::make_shared<std::vector<ImportNotice>>();
    auto entries = AsyncKit::spawn(AsyncKit::mainExecutor(), [repository = rig.repository, list]() -> AsyncKit::Task<void> {
        auto stream = co_await repository->imports();
        while (auto value = co_await stream.next()) list->push_back(*value);
    });
    auto told = AsyncKit::spawn(AsyncKit::mainExecutor(), [repository = rig.repository, notices]() -> AsyncKit::Task<void> {
        auto stream = co_await repository->notices();
        while (auto notice = co_await stream.next()) notices->push_back(*notice);
    });
    rig.settle();
    // Only the current list, not the empty and the waiting one published before it.
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(rig.texts(list->front()), Lines{"A×1 0"});
    EXPECT_TRUE(notices->empty());

    rig.bringIn({"/in/other.txt"});
    EXPECT_EQ(*notices, std::vector<ImportNotice>{ImportNotice::unreadable("other.txt")});
    // Both readers hold the repository and would go on waiting at their streams, and the rig's
    // destructor cancels only the readers it started itself.
    entries.cancel();
    told.cancel();
    rig.media->gate(A).open();
    rig.settle();
}

/*
 * Pins down what counts as equal among the values that edits hand around: steps, outcomes, placed
 * things, notices, running work, guests and put-in outcomes. The tests build pairs that differ in
 * one respect, such as the case, the payload or the progress, and need no repository. The equality
 * has consequences elsewhere, since a reader of the work is sent a value only when it differs from
 * the last.
 */
#include <EditorFeature/Domain/Model/EditOutcome.h>
#include <EditorFeature/Domain/Model/EditWork.h>

#include <gtest/gtest.h>

using namespace EditorFeature;
using FoundationKit::Uuid;

TEST(EditOutcome, StepsAreOneOnlyWithinAGesture)
{
    const Uuid gesture = Uuid::random();
    EXPECT_EQ(EditStep::single(), EditStep{});
    // A single step is nothing more than a step without a gesture, so all three ways of writing it
    // must agree.
    EXPECT_EQ(EditStep::single(), EditStep{std::nullopt});
    EXPECT_EQ(EditStep{gesture}, EditStep{gesture});
    EXPECT_NE(EditStep{gesture}, EditStep{Uuid::random()});
    EXPECT_NE(EditStep{gesture}, EditStep::single());
}

TEST(EditOutcome, OutcomesCompareByCaseAndPayload)
{
    const Uuid cut = Uuid::random();
    EXPECT_EQ(ChangeOutcome::done(), ChangeOutcome::done());
    EXPECT_EQ(ChangeOutcome::done(), (ChangeOutcome{ChangeOutcome::Done{}}));
    // A time of zero is a given value and not the same as none, so the two outcomes differ.
    EXPECT_NE(ChangeOutcome::done(), ChangeOutcome::done(std::nullopt, 0.0));
    EXPECT_NE(ChangeOutcome::refused(ChangeRefusal::told), ChangeOutcome::refused(ChangeRefusal::nothingThere));
    EXPECT_NE(ChangeOutcome::done(), ChangeOutcome::refused(ChangeRefusal::noCut));
    EXPECT_EQ(ChangeOutcome::done(Placed{Placed::Transition{cut}}),
              ChangeOutcome::done(Placed{Placed::Transition{cut}}));
    // The same id placed as another thing selects something else.
    EXPECT_NE(Placed{Placed::Zoom{cut}}, Placed{Placed::Clip{cut}});
}

TEST(EditOutcome, NoticesCompareByCaseAndWords)
{
    EXPECT_EQ((EditNotice{EditNotice::NotPutIn{"Demo", ""}}), (EditNotice{EditNotice::NotPutIn{"Demo", ""}}));
    // The words are the same in both; the case alone has to tell them apart.
    EXPECT_NE((EditNotice{EditNotice::NotPutIn{"Demo", ""}}), (EditNotice{EditNotice::AngleNotCopied{"Demo", ""}}));
    EXPECT_NE(EditNotice{EditNotice::NotMade{"disk full"}}, EditNotice{EditNotice::NotTrashed{"disk full"}});
    EXPECT_EQ(EditNotice{EditNotice::VideoNotShown{}}, EditNotice{EditNotice::VideoNotShown{}});
}

TEST(EditWork, IdleAfterWorkEnds)
{
    EditWork work = EditWork::idle();
    EXPECT_EQ(work, (EditWork{std::nullopt, std::nullopt}));
    work.puttingIn = PutInWork{Uuid::random(), std::nullopt, "Demo", true, 0.3};
    EXPECT_NE(work, EditWork::idle());
    // Idle means that neither kind of work is there. Ending the work has to clear the optional, as
    // one with progress 0 still counts as work, which the angle below shows.
    work.puttingIn.reset();
    EXPECT_EQ(work, EditWork::idle());
    work.angling = AngleWork{Uuid::random(), "Side", false, 0};
    EXPECT_NE(work, EditWork::idle());
}

TEST(EditWork, EveryProgressIsANewValue)
{
    const Uuid host = Uuid::random();
    PutInWork a{host, Uuid::random(), "Demo", false, 0.5};
    PutInWork b = a;
    EXPECT_EQ(a, b);
    // Progress is compared exactly, without tolerance: a step of one ten-millionth makes a new
    // value and is not taken for the old one.
    b.progress = 0.5000001;
    EXPECT_NE(a, b);
    AngleWork c{host, "Side", true, 0.5};
    AngleWork d = c;
    d.progress = 0.5000001;
    EXPECT_NE(c, d);
}

TEST(EditWork, GuestsAndOutcomes)
{
    const Uuid id = Uuid::random();
    EXPECT_EQ(Guest::recording(id), Guest::recording(id));
    EXPECT_NE(Guest::recording(id), Guest::recording(Uuid::random()));
    EXPECT_EQ(Guest::file("/home/a/clip.mov"), Guest::file("/home/a/clip.mov"));
    EXPECT_NE(Guest::file("/home/a/clip.mov"), Guest::file("/home/a/other.mov"));

    EXPECT_NE(PutInOutcome::notPutIn(), PutInOutcome::failed());
    // Both ways of not joining must differ even from a join at 0 and 0, so zeros cannot stand for
    // a failure.
    for (const PutInOutcome& refusal : {PutInOutcome::notPutIn(), PutInOutcome::failed()}) {
        EXPECT_NE(refusal, PutInOutcome::joined(0, 0));
    }
    EXPECT_EQ(PutInOutcome::joined(1, 4), PutInOutcome::joined(1, 4));
    EXPECT_NE(PutInOutcome::joined(1, 4), PutInOutcome::joined(1, 4.5));
    EXPECT_NE(PutInOutcome::joined(1, 4), PutInOutcome::joined(1.5, 4));
}

/*
 * Drives the shelf reducer through a TestStore whose two use cases are replaced by the fixture.
 * NamesFeed records each subscription and lets the test push names into it, while trashed collects
 * the names given to the trash use case. The tests follow an action through the parent and its
 * children, stating each state change, and use the store's clock for the notice timer.
 */
#include "ShelfReducer.h"

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace StoreKit;
using Shelf = ShelfReducer;

namespace {

// The names source as the tests drive it: one stream per query, fed by the test.
struct NamesFeed {
    // In the order the subscriptions were opened.
    std::vector<std::string> queries;
    // Keyed by query, so subscribing to the same query again overwrites the earlier continuation.
    std::map<std::string, AsyncKit::AsyncStream<Names>::Continuation> feeds;
    // Queries whose stream has terminated, which is how a test sees that a subscription was
    // cancelled.
    std::vector<std::string> ended;

    // The closures keep a pointer to this feed, so it must outlive the store. In the fixture it is
    // a member, while the stores are locals of the test bodies.
    StreamNamesUseCase useCase()
    {
        return {[this](std::string query) {
            auto [stream, continuation] = AsyncKit::AsyncStream<Names>::makeStream(AsyncKit::BufferingPolicy::unbounded());
            queries.push_back(query);
            continuation.onTermination([this, query] { ended.push_back(query); });
            feeds[query] = continuation;
            // A structured binding is not moved implicitly on return, so without std::move this
            // would ask for a copy.
            return std::move(stream);
        }};
    }
};

struct ShelfReducerTest : testing::Test {
    NamesFeed feed;
    std::vector<std::string> trashed;

    void prepare(DependencyValues& values)
    {
        values.set(feed.useCase());
        values.set(TrashNameUseCase{[this](std::string name) -> AsyncKit::Task<> {
            trashed.push_back(name);
            co_return;
        }});
    }
    auto prepared()
    {
        return [this](DependencyValues& values) { prepare(values); };
    }
};

// Wraps from the inside out: the case, its View group, then the search child's Action. The return
// turns that into the parent's Action, giving the same nesting that match walks through.
Shelf::Action searchChanged(std::string text)
{
    return SearchReducer::Action{SearchReducer::View{SearchReducer::TextChanged{std::move(text)}}};
}

Shelf::Action searchDidChange(std::string text)
{
    return SearchReducer::Action{SearchReducer::Delegate{SearchReducer::DidChange{std::move(text)}}};
}

} // namespace

TEST_F(ShelfReducerTest, AppearingSubscribesOnceAndFollowsTheNames)
{
    TestStore<Shelf> store(Shelf::State{}, Shelf{}, prepared());
    store.send(Shelf::View{Shelf::OnAppear{}}, [](auto& state) { state.isObserving = true; });
    // No change is stated, since the second appearance returns early with isObserving already set.
    store.send(Shelf::View{Shelf::OnAppear{}});

    // A step of zero moves no time but gives the run its turn, so the query is recorded before it
    // is checked.
    store.clock().advance(0);
    ASSERT_EQ(feed.queries, std::vector<std::string>{""});
    feed.feeds[""].yield({"Intro", "Outro"});
    store.receive(Shelf::Internal{Shelf::NamesUpdated{{"Intro", "Outro"}}},
                  [](auto& state) { state.names = {"Intro", "Outro"}; });

    store.send(Shelf::Internal{Shelf::SceneFinished{}}, [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
    store.receive(NoticeReducer::Action{NoticeReducer::Internal{NoticeReducer::SceneFinished{}}});
    // isFinished is set by now, so this appearance changes nothing and starts nothing.
    store.send(Shelf::View{Shelf::OnAppear{}});
}

TEST_F(ShelfReducerTest, ANewSearchReplacesTheSubscriptionAfterTheSearchTookTheText)
{
    TestStore<Shelf> store(Shelf::State{}, Shelf{}, prepared());
    store.send(Shelf::View{Shelf::OnAppear{}}, [](auto& state) { state.isObserving = true; });
    store.clock().advance(0);

    // The child stores the text within this send; DidChange follows as an action of its own, and
    // only that makes the parent resubscribe.
    store.send(searchChanged("in"), [](auto& state) { state.search.text = "in"; });
    store.receive(searchDidChange("in"));
    store.clock().advance(0);
    EXPECT_EQ(feed.queries, (std::vector<std::string>{"", "in"}));
    EXPECT_EQ(feed.ended, std::vector<std::string>{""});

    // A late value of the replaced stream is not delivered.
    feed.feeds[""].yield({"stale"});
    feed.feeds["in"].yield({"Intro"});
    store.receive(Shelf::Internal{Shelf::NamesUpdated{{"Intro"}}}, [](auto& state) { state.names = {"Intro"}; });

    store.send(Shelf::Internal{Shelf::SceneFinished{}}, [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
    store.receive(NoticeReducer::Action{NoticeReducer::Internal{NoticeReducer::SceneFinished{}}});
}

TEST_F(ShelfReducerTest, TrashingShowsANoticeThatClearsItselfAfterTwelveSeconds)
{
    TestStore<Shelf> store(Shelf::State{}, Shelf{}, prepared());
    // Trashing itself leaves the state alone. It shows in the trashed list and in the two actions
    // that follow, Trashed and then Show.
    store.send(Shelf::View{Shelf::TrashTapped{"Intro"}});
    store.receive(Shelf::Internal{Shelf::Trashed{"Intro"}});
    EXPECT_EQ(trashed, std::vector<std::string>{"Intro"});
    store.receive(NoticeReducer::Action{NoticeReducer::Internal{NoticeReducer::Show{"Moved “Intro” to the Trash"}}},
                  [](auto& state) { state.notice.text = "Moved “Intro” to the Trash"; });

    // 12 - 0.5 = 11.5, when the notice must still be up; the next half second reaches 12 and
    // brings Expired.
    store.clock().advance(NoticeReducer::shownSeconds - 0.5);
    store.clock().advance(0.5);
    store.receive(NoticeReducer::Action{NoticeReducer::Internal{NoticeReducer::Expired{}}},
                  [](auto& state) { state.notice.text.reset(); });
}

TEST_F(ShelfReducerTest, FinishingTheSceneCancelsTheNamesAndTheNoticeTimer)
{
    TestStore<Shelf> store(Shelf::State{}, Shelf{}, prepared());
    store.send(Shelf::View{Shelf::OnAppear{}}, [](auto& state) { state.isObserving = true; });
    store.send(Shelf::View{Shelf::TrashTapped{"Intro"}});
    store.receive(Shelf::Internal{Shelf::Trashed{"Intro"}});
    store.receive(NoticeReducer::Action{NoticeReducer::Internal{NoticeReducer::Show{"Moved “Intro” to the Trash"}}},
                  [](auto& state) { state.notice.text = "Moved “Intro” to the Trash"; });

    store.send(Shelf::Internal{Shelf::SceneFinished{}}, [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
    store.receive(NoticeReducer::Action{NoticeReducer::Internal{NoticeReducer::SceneFinished{}}});
    // The full twelve seconds pass without an Expired to receive, because the notice child
    // cancelled its timer. Its text stays in the state.
    store.clock().advance(NoticeReducer::shownSeconds);
    EXPECT_EQ(feed.ended, std::vector<std::string>{""});
    // finish() at the end finds nothing running and nothing unchecked.
}

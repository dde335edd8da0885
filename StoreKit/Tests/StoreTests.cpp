#include <StoreKit/StoreKit.h>
#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace StoreKit;

namespace {

struct Counter {
    struct State {
        int count = 0;
        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(count)
    };
    struct Increment {
        bool operator==(const Increment&) const = default;
    };
    using Action = std::variant<Increment>;

    Effect<Action> reduce(State& state, const Action&) const
    {
        ++state.count;
        return {};
    }
};

} // namespace

TEST(Store, AppliesAnAction)
{
    Store<Counter> store(Counter::State{});
    store.send(Counter::Increment{});
    EXPECT_EQ(store.state().count, 1);
}

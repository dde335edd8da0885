/*
 * Keeps one carry at a time: carry() stores the recording's id, tells readers of it and starts a
 * polling task that ends when the button is up or Escape was pressed. That task clears the id
 * first and then sends the release. For an open recording, carriedGuest() merges the id stream and
 * the list of takes into one queue of facts, from which follow() works out the guest. The carried
 * id and the handle of the running watch are the state the methods share.
 */
#include "EditorFeature/Data/Repository/CarryRepository.h"

#include "EditorFeature/Data/Mapper/CarriedMapper.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskGroup.h>
#include <FoundationKit/Log.h>

#include <algorithm>
#include <variant>
#include <vector>

namespace EditorFeature {

namespace {

using FoundationKit::Uuid;

// Shortens an id for log lines; comparisons use the whole id.
std::string shortID(const Uuid& id)
{
    return id.toString().substr(0, 8);
}

const QLoggingCategory& dragLog()
{
    return FoundationKit::logCategory("drag");
}

using Takes = std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes>;

// What the guest follower learns: a new carried recording, or a new list of takes. The keeper's list is shared,
// not copied: it comes again with every change of any take in the library.
struct Fact {
    struct Carried {
        std::optional<Uuid> id;
    };
    struct Recordings {
        Takes takes;
    };
    std::variant<Carried, Recordings> value;
};

// Gives no guest when nothing is carried or when either recording is not in the list, since the
// mapper needs both takes to relate one to the other.
std::optional<CarriedGuest> guest(const std::optional<Uuid>& carried, const Takes& takes, const Uuid& open)
{
    if (!carried || !takes) return std::nullopt;
    auto byID = [&](const Uuid& id) -> const RodeDid::Take* {
        // An entry of the list may be a null pointer, so it is tested before its id is read.
        const auto found = std::find_if(takes->begin(), takes->end(), [&](const auto& t) { return t && t->id == id; });
        return found == takes->end() ? nullptr : found->get();
    };
    const RodeDid::Take* take = byID(*carried);
    const RodeDid::Take* opened = byID(open);
    if (!take || !opened) return std::nullopt;
    return CarriedGuest{take->id, take->name, take->length(), CarriedMapper::map(*take, *opened)};
}

// Yields the guest each time the facts change it; nothing before both the carried recording and the list are
// known.
AsyncKit::Task<void> follow(AsyncKit::AsyncStream<Fact> facts, Uuid open,
                            AsyncKit::AsyncStream<std::optional<CarriedGuest>>::Continuation into)
{
    // The outer optional says whether the fact has arrived, the inner one what it said. An empty
    // outer value means nothing heard yet; a filled outer with an empty inner means that no
    // recording is carried, which is an answer and is passed on.
    std::optional<std::optional<Uuid>> carried;
    std::optional<Takes> takes;
    std::optional<std::optional<CarriedGuest>> yielded;
    while (auto fact = co_await facts.next()) {
        if (auto* c = std::get_if<Fact::Carried>(&fact->value)) carried = c->id;
        else takes = std::move(std::get<Fact::Recordings>(fact->value).takes);
        if (!carried || !takes) continue;
        auto now = guest(*carried, *takes, open);
        // A change to an unrelated take brings a new list but an equal guest, which is dropped
        // here. The first result always passes, even when it is no guest.
        if (yielded && *yielded == now) continue;
        yielded = now;
        into.yield(std::move(now));
    }
}

} // namespace

CarryRepository::CarryRepository(std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                                 std::shared_ptr<PointerButtonsLocalDataSourcing> buttons,
                                 std::shared_ptr<AsyncKit::Clock> clock)
    : recordings_(std::move(recordings)), buttons_(std::move(buttons)), clock_(std::move(clock))
{
}

CarryRepository::~CarryRepository()
{
    // The watch holds a plain pointer to this object, so it must be cancelled before the members
    // go.
    watch_.cancel();
}

void CarryRepository::carry(Uuid id)
{
    AsyncKit::expectMainThread("CarryRepository::carry");
    qCInfo(dragLog(), "taken out of the list: %s", shortID(id).c_str());
    setCarried(id);
    // Without this the earlier watch would go on polling and report a release for a recording that
    // is no longer carried.
    watch_.cancel();
    watch_ = AsyncKit::spawn(AsyncKit::mainExecutor(), watching(this, clock_, buttons_, id));
}

void CarryRepository::setCarried(std::optional<Uuid> value)
{
    // Carrying the same recording again restarts the watch but sends readers nothing.
    if (value == carriedID_) return;
    carriedID_ = value;
    carriedChanges_.send(value);
}

AsyncKit::Task<void> CarryRepository::watching(CarryRepository* self, std::shared_ptr<AsyncKit::Clock> clock,
                                               std::shared_ptr<PointerButtonsLocalDataSourcing> buttons, Uuid id)
{
    // A tap of Escape may fall between two ticks: the presses counted since the carry began give it up too.
    const int escapesBefore = buttons->escapePresses();
    for (;;) {
        if (AsyncKit::isCancelled()) co_return;
        if (!co_await clock->sleep(tick)) co_return;
        // Checked again after the sleep because the repository may have been destroyed meanwhile;
        // from here on self is used.
        if (AsyncKit::isCancelled()) co_return;
        // With 4 presses at the start, a quick tap makes 5, so the carry counts as given up even
        // though the key is up again and the button still down.
        const bool escape = buttons->isEscapeDown() || buttons->escapePresses() != escapesBefore;
        if (!escape && buttons->isPrimaryDown()) continue;
        qCInfo(dragLog(), "%s: %s", escape ? "given up" : "let go", shortID(id).c_str());
        // Readers of the carried recording hear that it ended before they hear how.
        self->setCarried(std::nullopt);
        // Cleared before the release goes out, so a carry begun in answer to it would not have its
        // own handle wiped.
        self->watch_ = {};
        self->releases_.send(Released{id, !escape});
        co_return;
    }
}

AsyncKit::AsyncStream<std::optional<Uuid>> CarryRepository::carried()
{
    // The extra optional makes "none carried" a real first value; a bare empty one would mean no
    // first value at all.
    return carriedChanges_.stream(AsyncKit::BufferingPolicy::newest(1),
                                  std::optional<std::optional<Uuid>>(carriedID_));
}

AsyncKit::AsyncStream<Released> CarryRepository::released()
{
    return releases_.stream(AsyncKit::BufferingPolicy::unbounded());
}

AsyncKit::AsyncStream<std::optional<CarriedGuest>> CarryRepository::carriedGuest(Uuid open)
{
    auto carriedIDs = carried();
    auto lists = recordings_->takesStream();
    auto answered =
        AsyncKit::AsyncStream<std::optional<CarriedGuest>>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    // Unbounded because the queue mixes two kinds of fact: keeping the newest alone could let a
    // list push out an unread carried id.
    auto facts = AsyncKit::AsyncStream<Fact>::makeStream(AsyncKit::BufferingPolicy::unbounded());

    auto pipeline = [carriedIDs = std::move(carriedIDs), lists = std::move(lists), factsIn = std::move(facts.first),
                     factsOut = facts.second, into = answered.second, open]() mutable -> AsyncKit::Task<void> {
        // The facts end once both of their sources have.
        auto sourcesLeft = std::make_shared<int>(2);
        // Counts down from 2: the first source to end leaves 1 and the facts stay open, the second
        // leaves 0 and finishes them, which ends the loop in follow().
        auto sourceEnded = [factsOut, sourcesLeft] {
            if (--*sourcesLeft == 0) factsOut.finish();
        };
        {
            AsyncKit::TaskGroup<void> group;
            // The loop stops when the outer optional is empty; an inner empty id is still a fact
            // and is forwarded.
            auto readCarried = [&carriedIDs, factsOut, sourceEnded]() -> AsyncKit::Task<void> {
                while (auto id = co_await carriedIDs.next()) factsOut.yield(Fact{Fact::Carried{*id}});
                sourceEnded();
            };
            auto readLists = [&lists, factsOut, sourceEnded]() -> AsyncKit::Task<void> {
                while (auto takes = co_await lists.next()) factsOut.yield(Fact{Fact::Recordings{std::move(*takes)}});
                sourceEnded();
            };
            auto following = [&factsIn, open, into]() -> AsyncKit::Task<void> {
                co_await follow(std::move(factsIn), open, into);
            };
            group.add(std::move(readCarried));
            group.add(std::move(readLists));
            group.add(std::move(following));
            // The three tasks refer to streams held by this closure, so it has to outlast them.
            co_await group.waitForAll();
        }
        into.finish();
    };
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), std::move(pipeline));
    // A reader that stops reading ends the pipeline.
    answered.second.onTermination([task, factsOut = facts.second] {
        factsOut.finish();
        task.cancel();
    });
    return std::move(answered.first);
}

} // namespace EditorFeature

// Random applies, undos, redos and clock steps with fixed seeds, against a plain model of the history: after
// every step the keeper's takes and both arrays must be the model's, and the last edited recording each reader
// received must be the keeper's take with the history's undo and redo availability (no button left stale). On
// failure the seed and the operations so far are printed.
#include "EditsRepositoryFixture.h"

#include <EditorFeature/Data/Mapper/EditorRecordingMapper.h>

#include <FoundationKit/AtomicFile.h>

#include <random>
#include <sstream>

using namespace EditorFeature;
using namespace EditsFixture;
using C = RecordingChange;

namespace {

// The history as the rules say, kept in plain vectors, with the toy computation standing in for the real one.
struct ModelHistory {
    // The step that a following change may still join. While none is open, the next change that
    // alters the take starts an entry of its own.
    struct Open {
        Uuid recording;
        EditKind kind;
        std::optional<Uuid> gesture;
        double deadline = 0; // for gesture-less steps
    };
    // The present take of each recording. Both apply and step read it with at(), which throws for
    // an unknown id, so every recording has to be put in before the first operation.
    std::map<Uuid, Take> takes;
    // Newest last, for this map and the next: step takes from the back, and the cap drops from the
    // front.
    std::map<Uuid, std::vector<Take>> before;
    std::map<Uuid, std::vector<Take>> after;
    std::optional<Open> open;
    bool puttingIn = false;
    // How many of the oldest entries the cap has pushed out. While it is zero, undoing everything
    // must lead back to the very first take.
    std::map<Uuid, int> dropped;

    // Reaching the deadline exactly closes the step already. A step with a gesture does not end by
    // time. Since apply does not look at the deadline itself, this has to run after each move of
    // the clock and before the next change.
    void expire(double now)
    {
        if (open && !open->gesture && now >= open->deadline) open.reset();
    }

    void apply(const RecordingChange& change, const Uuid& id, const std::optional<Uuid>& gesture, double now)
    {
        Take& take = takes.at(id);
        auto computed = toyCompute(change, take, std::nullopt);
        // Points into computed, which therefore has to stay alive until the take is copied at the
        // end.
        auto* changed = std::get_if<EditsComputing::Computed::Changed>(&computed.value);
        // A refused change, or one that leaves the take equal, returns before anything is touched:
        // redo stays available, and the open step neither closes nor gets a later deadline.
        if (!changed || changed->take == take) return;
        const EditKind k = kind(change);
        // Within a gesture the kind does not matter; without one, both changes must be of the same
        // kind. A zoom level followed by a cursor size joins when both carry the same gesture, and
        // makes two entries when neither has one. A change that stands alone joins nothing.
        const bool joined = !isAlone(change) && open && open->recording == id &&
                            (gesture ? open->gesture == gesture : (!open->gesture && open->kind == k));
        if (joined) {
            // No entry is added, so the newest one still holds the take from before the first
            // joined change and a single undo takes back the whole run. The after list is empty
            // here already: a step opens only after it was cleared, and undo or redo closes the
            // step.
            open->deadline = now + EditsRepository::window;
        } else {
            before[id].push_back(take);
            // Checked after the push, so a full list is briefly one too long and then loses its
            // oldest entry, leaving exactly the cap.
            if (before[id].size() > EditsRepository::most) {
                before[id].erase(before[id].begin());
                ++dropped[id];
            }
            after[id].clear();
            // Closed first, so that a change standing alone leaves nothing open and the one after
            // it cannot join it or an earlier step.
            open.reset();
            if (!isAlone(change)) open = Open{id, k, gesture, now + EditsRepository::window};
        }
        // Comes last because take refers into the map: the push above needed the value from before
        // the change.
        take = changed->take;
    }

    // Serves undo and redo alike, with the two maps exchanged by the caller. With A and B in
    // before and C present, undo makes B present, leaves A in before and puts C in after; redo
    // then takes C from the back again. Answers false, with the takes unchanged, when there is
    // nothing to step to or a put-in is running.
    bool step(const Uuid& id, std::map<Uuid, std::vector<Take>>& from, std::map<Uuid, std::vector<Take>>& keeping)
    {
        if (puttingIn || from[id].empty()) return false;
        Take earlier = from[id].back();
        from[id].pop_back();
        keeping[id].push_back(takes.at(id));
        // Name and folder stay those of the present take, so stepping through the history does not
        // bring back older ones.
        earlier.name = takes.at(id).name;
        earlier.folder = takes.at(id).folder;
        takes.at(id) = earlier;
        // A change made after an undo or redo must start its own entry, even within the same
        // gesture or before the deadline.
        open.reset();
        return true;
    }
};

RecordingChange randomChange(std::mt19937& random)
{
    // Both ends of the distribution are inclusive, hence n - 1. The standard fixes the numbers of
    // mt19937 but not how the distribution uses them, so one seed may give another run with
    // another standard library.
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Few values, so changes that leave the take as it was come often.
    const double values[] = {0.5, 1, 1.5, 2, 2.5};
    // Drawn before the switch even for cases that ignore it, so each change uses up two picks
    // whichever case comes. The 5 must match the length of values.
    const double value = values[pick(5)];
    switch (pick(10)) {
    case 0: return C{C::Split{value * 20 - 5}}; // some refused, some too close to a cut
    case 1: return C{C::TrimStart{value}};
    case 2: return C{C::ZoomStyle{ZoomStyleChange{ZoomStyleChange::Level{value}}}};
    case 3: return C{C::Cursor{CursorChange{CursorChange::Size{value}}}};
    case 4: return C{C::Backdrop{BackdropChange{BackdropChange::Margin{value / 10}}}};
    case 5: return C{C::Camera{CameraChange{CameraChange::Size{value / 10}}}};
    case 6: return C{C::OwnSound{OwnSoundKind::system, OwnSoundChange{OwnSoundChange::Volume{value}}}};
    case 7: return C{C::ApplyLookPreset{LookPreset::cleanDemo}};
    case 8: return C{C::RemoveTransition{Uuid{}}};
    // The same change as case 2, which makes zoom level twice as likely as the others and two
    // changes of one kind in a row more common.
    default: return C{C::ZoomStyle{ZoomStyleChange{ZoomStyleChange::Level{value}}}};
    }
}

// A failed ASSERT leaves this helper but not the test, so the caller has to look at
// HasFatalFailure afterwards. The sizes are compared first because the loop indexes kept by the
// model's length.
void expectSameHistory(const EditsRepository::History& kept, const std::vector<Take>& model, const char* what)
{
    ASSERT_EQ(kept.size(), model.size()) << what;
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(kept[i], model[i]) << what << " " << i;
}

} // namespace

class EditHistoryFuzz : public EditsTest {};

TEST_F(EditHistoryFuzz, RandomAppliesUndosAndRedosFollowThePlainModel)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        // Each seed begins with a model whose histories are empty, so the repository has to start
        // over too; GoogleTest itself calls this once for the whole test.
        SetUp();
        std::mt19937 random(seed);
        auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        std::vector<Take> first = {add("one"), add("two")};
        for (const Take& take : first) FoundationKit::writeFileAtomically(take.videoURL(), "video");
        std::vector<std::string> firstJson = {encoded(first[0].id), encoded(first[1].id)};
        ModelHistory model;
        for (const Take& take : first) model.takes[take.id] = take;
        // Two readers of the first recording and one of the second, as two open editors and another would be.
        using Values = std::vector<std::optional<EditedRecording>>;
        // The reading task and this struct share the values vector, which keeps its address when
        // the struct is copied into the list. The check starts at 1 because each value is compared
        // with the one before it.
        struct Reader {
            Uuid id;
            std::shared_ptr<Values> values = std::make_shared<Values>();
            AsyncKit::TaskHandle<void> task;
            std::size_t checked = 1;
        };
        std::vector<Reader> readers = {{first[0].id}, {first[0].id}, {first[1].id}};
        for (Reader& reader : readers) reader.task = readInto(edits->recording(reader.id), reader.values);
        // Kept across rounds and across both recordings, so one gesture can reach the other
        // recording too. That must not join, as a step belongs to one recording.
        std::optional<Uuid> gesture;
        std::ostringstream trail;
        std::size_t deepest = 0;
        for (int n = 0; n < 3000; ++n) {
            // Mostly one recording, so its history fills up; sometimes the other.
            const Uuid id = pick(6) == 0 ? first[1].id : first[0].id;
            const int what = pick(100);
            // Of 100 draws, 70 apply, 10 undo, 7 redo, 10 move the clock and 3 start or end a
            // put-in. Applies far outnumber undos, which lets the history grow to its cap.
            if (what < 70) {
                // A gesture lives for a few changes, then the next change has none or a new one.
                if (pick(8) == 0) gesture = pick(2) == 0 ? std::nullopt : std::optional(Uuid::random());
                const RecordingChange change = randomChange(random);
                trail << n << " apply " << change.value.index() << (gesture ? " with gesture" : "") << "\n";
                edits->apply(change, id, EditStep{gesture});
                // Applied to the model during a put-in as well: only undo and redo are held back
                // then.
                model.apply(change, id, gesture, clock->now());
            } else if (what < 80) {
                trail << n << " undo\n";
                // The macro evaluates each side once, so both the repository and the model take
                // exactly one step here, and their answers must agree.
                ASSERT_EQ(edits->undo(id), model.step(id, model.before, model.after)) << "seed " << seed << "\n" << trail.str();
            } else if (what < 87) {
                trail << n << " redo\n";
                ASSERT_EQ(edits->redo(id), model.step(id, model.after, model.before)) << "seed " << seed << "\n" << trail.str();
            } else if (what < 97) {
                const double steps[] = {0.1, 0.3, 0.69, 0.7, 0.71, 2};
                const double by = steps[pick(6)];
                trail << n << " clock " << by << "\n";
                // Small steps add up, so an open step can reach its deadline after several of
                // them. The model expires right after, at the same time as read from the clock.
                clock->advance(by);
                model.expire(clock->now());
            } else {
                model.puttingIn = !model.puttingIn;
                trail << n << (model.puttingIn ? " put-in starts\n" : " put-in ends\n");
                // The work names one recording, yet the model has a single flag: undo and redo are
                // expected to be refused for both until it ends.
                edits->setBusy(model.puttingIn ? EditWork{PutInWork{id, std::nullopt, "guest", true, 0}, std::nullopt}
                                               : EditWork::idle());
            }
            for (const Take& take : first) {
                const Uuid& each = take.id;
                ASSERT_EQ(encoded(each), RodeDid::TakeLibrary::encoded(model.takes.at(each)))
                    << "seed " << seed << "\n" << trail.str();
                ASSERT_EQ(current(each), model.takes.at(each)) << "seed " << seed;
                expectSameHistory(edits->before(each), model.before[each], "before");
                expectSameHistory(edits->after(each), model.after[each], "after");
                // Undo and redo move one entry from one list to the other and a new entry clears
                // the after list, so the cap holds for the two together.
                ASSERT_LE(edits->before(each).size() + edits->after(each).size(), EditsRepository::most);
                deepest = std::max(deepest, edits->before(each).size());
                // Needed for failures inside expectSameHistory, which would otherwise let 3000
                // rounds go on with histories that already differ.
                if (HasFatalFailure()) return;
            }
            // Compares whether a step is open, not what it holds; a wrong kind or gesture would
            // show later, as an entry too many or too few.
            ASSERT_EQ(edits->openStep().has_value(), model.open.has_value()) << "seed " << seed << "\n" << trail.str();
            // The readers' tasks have to run before their last value can be compared.
            settle();
            for (Reader& reader : readers) {
                const Take take = current(reader.id);
                // Built from the repository's own take and lists, which were just found equal to
                // the model's, so a difference here lies in what was sent.
                const EditedRecording expected = EditorRecordingMapper::map(
                    take, edits->summary(take), !edits->before(reader.id).empty(), !edits->after(reader.id).empty());
                ASSERT_FALSE(reader.values->empty());
                ASSERT_EQ(reader.values->back(), expected) << "seed " << seed << "\n" << trail.str();
                // The position is kept between rounds, so each pair of neighbouring values is
                // compared once however many arrive in a round.
                for (; reader.checked < reader.values->size(); ++reader.checked) {
                    ASSERT_NE((*reader.values)[reader.checked], (*reader.values)[reader.checked - 1])
                        << "an equal value sent twice, seed " << seed;
                }
            }
        }
        for (const Reader& reader : readers) stop(reader.task);
        // Without this a run that never filled the history would pass without having tried the
        // dropping of old entries.
        EXPECT_EQ(deepest, EditsRepository::most) << "the run reached the cap, seed " << seed;

        // The last round may have left a put-in running, and the loops below would then stop at
        // once with every undo refused.
        edits->setBusy(EditWork::idle());
        for (std::size_t i = 0; i < first.size(); ++i) {
            const Uuid id = first[i].id;
            // Read from the model before the loops, which move the repository alone. With A in
            // before, B present and D, C in after, undo must end at A and redo must pass B and C
            // and end at D.
            const std::string oldest =
                model.before[id].empty() ? encoded(id) : RodeDid::TakeLibrary::encoded(model.before[id].front());
            // Redo goes forward to the take undone first, the front of the after array.
            const std::string newest =
                model.after[id].empty() ? encoded(id) : RodeDid::TakeLibrary::encoded(model.after[id].front());
            while (edits->undo(id)) {
            }
            // The oldest take kept: the first one while no step was dropped.
            EXPECT_EQ(encoded(id), oldest) << "seed " << seed;
            if (model.dropped[id] == 0) EXPECT_EQ(encoded(id), firstJson[i]) << "seed " << seed;
            while (edits->redo(id)) {
            }
            EXPECT_EQ(encoded(id), newest) << "seed " << seed;
        }
        // Written out first, so that the reading below compares the file's take with the keeper's
        // and not with an earlier save.
        keeper->saveNow();
        for (const Take& take : first) {
            const auto read = RodeDid::TakeLibrary::read(take.folder);
            ASSERT_TRUE(read);
            EXPECT_EQ(RodeDid::TakeLibrary::encoded(*read), encoded(take.id)) << "seed " << seed;
        }
    }
}

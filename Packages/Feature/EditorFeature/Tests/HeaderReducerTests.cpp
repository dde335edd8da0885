#include "EditorRootFakes.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetRecordingFolderUseCase.h>
#include <EditorFeature/Domain/UseCase/RenameRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/RevealInFinderUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamExportStandingUseCase.h>
#include <EditorFeature/Domain/UseCase/TrashRecordingUseCase.h>
#include <EditorFeature/UI/Header/HeaderReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Header = HeaderReducer;

namespace header_reducer_tests {

// The two ids differ in their last given byte alone, so a run belongs to this header only if the
// whole id matches.
const Uuid headerRecording{{0x19, 0x10, 0x3}};
const Uuid otherRecording{{0x19, 0x10, 0x4}};

const HeaderPart notes{"Notes", "Notes · Window · 1440 × 900 · 01:05 · with sound", false, false};

// Uses the real mapper, so the reducer tests check that the view keeps up with the state and not
// what it says. The wording is pinned by the mapper tests at the end.
HeaderViewModel viewOf(const Header::State& state)
{
    return HeaderViewModelMapper{}.map(
        HeaderViewModelInput{state.part, state.isRenaming, state.typedName, state.exportPercent, state.showsPresets});
}

// The state after the change, its view remade from it: every test says only what changed.
template <class Change>
auto refreshed(Change change)
{
    // The change has to run first, as the view is made from the state it leaves behind. Changes to
    // fields the view does not use, such as isTrashing, are expected without this wrapper.
    return [change](Header::State& state) {
        change(state);
        state.view = viewOf(state);
    };
}

// Makes the first of two conversions, from a case such as OnAppear to View; the return makes the
// second, to Action. C++ does not chain two user-defined conversions by itself.
Header::Action view(Header::View action)
{
    return action;
}
Header::Action internal(Header::Internal action)
{
    return action;
}

ExportStanding running(Uuid recording, double fraction)
{
    return {ExportStanding::Running{recording, "Notes", fraction}};
}

// Stand-ins of the header's use cases. A rename takes a second on the effect clock, so a newer one can cancel it;
// a trash takes two.
struct HeaderReducerTest : testing::Test {
    AsyncKit::TestClock* clock = nullptr;
    // Feeds the export standings by hand; made() tells how many streams were asked for.
    EditorRootTests::RootFeed<ExportStanding> standings;
    // Holds the names whose rename began. Together with the list of finished ones it shows which
    // renames were cancelled on the way.
    std::vector<std::string> renamesStarted;
    std::vector<std::string> renamed;
    // A test empties this to act out a recording whose folder cannot be found.
    std::optional<std::string> folder = "/videos/Notes.vantrel";
    std::vector<std::string> revealed;
    int trashes = 0;
    std::vector<std::pair<RecordingChange, EditStep>> changes;
    std::vector<EditorSceneOutput> outputs;

    std::unique_ptr<TestStore<Header>> makeStore(HeaderPart part = notes)
    {
        Header::State initial{.id = headerRecording};
        initial.part = part;
        // The view has to match the part from the start, or the first expected change would differ
        // in fields it never touched.
        initial.view = viewOf(initial);
        auto store = std::make_unique<TestStore<Header>>(initial, Header{}, [this](DependencyValues& values) {
            values.set(StreamExportStandingUseCase{
                [this]() -> AsyncKit::Task<AsyncKit::AsyncStream<ExportStanding>> { co_return standings.make(); }});
            values.set(RenameRecordingUseCase{[this](Uuid id, std::string name) -> AsyncKit::Task<void> {
                EXPECT_EQ(id, headerRecording);
                renamesStarted.push_back(name);
                // A cancelled sleep gives false, so a name gets into this list only if its rename
                // ran its full second.
                if (co_await clock->sleep(1)) renamed.push_back(name);
            }});
            values.set(GetRecordingFolderUseCase{[this](Uuid id) -> AsyncKit::Task<std::optional<std::string>> {
                EXPECT_EQ(id, headerRecording);
                co_return folder;
            }});
            values.set(RevealInFinderUseCase{[this](std::string path) -> AsyncKit::Task<void> {
                revealed.push_back(path);
                co_return;
            }});
            values.set(TrashRecordingUseCase{[this](Uuid id) -> AsyncKit::Task<void> {
                EXPECT_EQ(id, headerRecording);
                ++trashes;
                co_await clock->sleep(2);
            }});
            values.set(ChangeRecordingUseCase{
                [this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    EXPECT_EQ(id, headerRecording);
                    changes.emplace_back(std::move(change), step);
                    // The answer is a refusal on purpose: the header drops it, so choosing a
                    // preset must lead to no further action.
                    co_return ChangeOutcome::refused(ChangeRefusal::nothingThere);
                }});
            values.set(EditorSceneDelegate{[this](const EditorSceneOutput& output) { outputs.push_back(output); }});
        });
        clock = &store->clock();
        return store;
    }
};

} // namespace header_reducer_tests

using namespace header_reducer_tests;

// One subscription per scene: repeats are dropped, another recording's run shows nothing, and a finished header
// never follows the standing again.
TEST_F(HeaderReducerTest, TheExportPercentFollowsThisRecordingsRunOnce)
{
    auto store = makeStore();
    store->send(view(Header::OnAppear{}), [](auto& state) { state.isObserving = true; });
    // A second appearance changes nothing, as isObserving is already set.
    store->send(view(Header::OnAppear{}));
    // Advancing by 0 lets the started work run without any time passing, so the stream exists
    // before it is counted.
    store->clock().advance(0);
    ASSERT_EQ(standings.made(), 1u);

    standings.yield(running(headerRecording, 0.29));
    store->receive(internal(Header::ExportStood{29}), refreshed([](auto& state) { state.exportPercent = 29; }));
    EXPECT_EQ(store->state().view.exportTitle, "Exporting 29%");
    // 0.291 also gives 29 and is dropped, so the next action to arrive is the 99 from 0.999.
    standings.yield(running(headerRecording, 0.291));
    standings.yield(running(headerRecording, 0.999));
    store->receive(internal(Header::ExportStood{99}), refreshed([](auto& state) { state.exportPercent = 99; }));
    // A run of another recording clears the percent, so the bar goes back from a number to plain
    // "Export".
    standings.yield(running(otherRecording, 0.5));
    store->receive(internal(Header::ExportStood{std::nullopt}),
                   refreshed([](auto& state) { state.exportPercent.reset(); }));
    // Done and idle both mean no percent, which is what was told last, so neither gives an action.
    // The next one comes from the 1.0.
    standings.yield(ExportStanding{ExportStanding::Done{headerRecording, "/out.mp4"}});
    standings.yield(ExportStanding::idle());
    standings.yield(running(headerRecording, 1.0));
    store->receive(internal(Header::ExportStood{100}), refreshed([](auto& state) { state.exportPercent = 100; }));

    // isFinished outlives isObserving. Without it the later appearance would find the header not
    // observing and subscribe a second time.
    store->send(internal(Header::SceneFinished{}), [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
    store->send(view(Header::OnAppear{}));
    store->clock().advance(0);
    EXPECT_EQ(standings.made(), 1u);
}

// Live renaming: each keystroke renames, a newer rename cancelling one still running; ending renames once more.
TEST_F(HeaderReducerTest, TypingRenamesAsTheUserTypesAndEndingRenamesOnceMore)
{
    auto store = makeStore();
    // The field starts out with the recording's current name, taken from the part.
    store->send(view(Header::RenameTapped{}), refreshed([](auto& state) {
                    state.typedName = "Notes";
                    state.isRenaming = true;
                }));
    EXPECT_EQ(store->state().view.renameSymbol, "checkmark");
    // A rename takes 1 s and a key comes each 0.5 s, so "D" is cancelled by "De" and "De" by
    // "Dem". Submitting at 1.5 s replaces the running "Dem" with a fresh one, which ends at 2.5 s.
    // Four renames begin and one finishes.
    for (const std::string text : {"D", "De", "Dem"}) {
        store->send(view(Header::NameTyped{text}), refreshed([&](auto& state) { state.typedName = text; }));
        store->clock().advance(0.5);
    }
    store->send(view(Header::RenameSubmitted{}), refreshed([](auto& state) { state.isRenaming = false; }));
    store->clock().advance(1);
    EXPECT_EQ(renamesStarted, (std::vector<std::string>{"D", "De", "Dem", "Dem"}));
    EXPECT_EQ(renamed, std::vector<std::string>{"Dem"});

    // Not renaming: typing only changes the field, and the three ways of ending do nothing.
    store->send(view(Header::NameTyped{"Demo"}), refreshed([](auto& state) { state.typedName = "Demo"; }));
    store->send(view(Header::RenameSubmitted{}));
    store->send(view(Header::RenameExited{}));
    store->send(view(Header::FieldLeft{}));
    store->clock().advance(2);
    EXPECT_EQ(renamesStarted.size(), 4u);
}

TEST_F(HeaderReducerTest, EachWayOfEndingKeepsWhatWasTyped)
{
    // The first of these also starts a rename when none is going on; here it acts as the checkmark
    // that ends it.
    const std::vector<Header::View> endings{Header::RenameTapped{}, Header::RenameSubmitted{}, Header::RenameExited{},
                                            Header::FieldLeft{}};
    for (const Header::View& ending : endings) {
        SCOPED_TRACE(ending.index());
        // The lists belong to the fixture and outlive each store, so they are emptied for every
        // way of ending.
        renamesStarted.clear();
        renamed.clear();
        auto store = makeStore();
        store->send(view(Header::NameDoubleClicked{}), refreshed([](auto& state) {
                        state.typedName = "Notes";
                        state.isRenaming = true;
                    }));
        store->send(view(Header::NameTyped{"Take two"}), refreshed([](auto& state) { state.typedName = "Take two"; }));
        store->send(view(ending), refreshed([](auto& state) { state.isRenaming = false; }));
        store->clock().advance(1);
        // No time passes between typing and ending, so the rename from typing is cancelled at once
        // and the second, with the same text, is the one that finishes.
        EXPECT_EQ(renamesStarted, (std::vector<std::string>{"Take two", "Take two"}));
        EXPECT_EQ(renamed, std::vector<std::string>{"Take two"});
    }
}

// A double click while renaming starts again from the recording's current name.
TEST_F(HeaderReducerTest, ADoubleClickWhileRenamingPutsTheCurrentNameBack)
{
    auto store = makeStore();
    store->send(view(Header::NameDoubleClicked{}), refreshed([](auto& state) {
                    state.typedName = "Notes";
                    state.isRenaming = true;
                }));
    store->send(view(Header::NameTyped{"x"}), refreshed([](auto& state) { state.typedName = "x"; }));
    // The recording's new name arrives while the field is open. It changes the part and leaves the
    // typed text alone.
    store->send(internal(Header::Updated{HeaderPart{"x", "", true, false}}),
                refreshed([](auto& state) { state.part = HeaderPart{"x", "", true, false}; }));
    // Expects no change, because the typed text already equals the current name.
    store->send(view(Header::NameDoubleClicked{}));
    store->send(view(Header::NameTyped{"x2"}), refreshed([](auto& state) { state.typedName = "x2"; }));
    // The text goes back to "x", the name the update brought, and not to "Notes", with which the
    // renaming began.
    store->send(view(Header::NameDoubleClicked{}), refreshed([](auto& state) { state.typedName = "x"; }));
    EXPECT_TRUE(store->state().isRenaming);
    store->clock().advance(1);
}

TEST_F(HeaderReducerTest, ASecondTrashBeforeTheFirstEndsIsIgnored)
{
    auto store = makeStore();
    store->send(view(Header::TrashTapped{}), [](auto& state) { state.isTrashing = true; });
    // Sent while the first is still running: isTrashing blocks it, so the count below is 1.
    store->send(view(Header::TrashTapped{}));
    store->clock().advance(2);
    store->receive(internal(Header::TrashEnded{}), [](auto& state) { state.isTrashing = false; });
    EXPECT_EQ(trashes, 1);
    // The end of the first clears the flag, so trashing works again, for instance after an attempt
    // that left the recording in place.
    store->send(view(Header::TrashTapped{}), [](auto& state) { state.isTrashing = true; });
    store->clock().advance(2);
    store->receive(internal(Header::TrashEnded{}), [](auto& state) { state.isTrashing = false; });
    EXPECT_EQ(trashes, 2);
}

// Only the reducer opens the popover; a preset closes it and is one single change, its answer dropped.
TEST_F(HeaderReducerTest, PresetsOpenCloseAndApplyOneLook)
{
    auto store = makeStore();
    // Dismissing a closed popover has to be harmless and changes nothing.
    store->send(view(Header::PresetsDismissed{}));
    store->send(view(Header::PresetsTapped{}), refreshed([](auto& state) { state.showsPresets = true; }));
    // The same button closes what it opened, so a tap flips the state rather than setting it.
    store->send(view(Header::PresetsTapped{}), refreshed([](auto& state) { state.showsPresets = false; }));
    store->send(view(Header::PresetsTapped{}), refreshed([](auto& state) { state.showsPresets = true; }));
    store->send(view(Header::PresetsDismissed{}), refreshed([](auto& state) { state.showsPresets = false; }));
    store->send(view(Header::PresetsTapped{}), refreshed([](auto& state) { state.showsPresets = true; }));
    store->send(view(Header::PresetChosen{LookPreset::socialVertical}),
                refreshed([](auto& state) { state.showsPresets = false; }));
    store->clock().advance(0);
    // Opening and closing send no change to the recording; the one entry comes from the chosen
    // preset. It is a single step, not part of a longer one, and no action follows from its
    // answer.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, RecordingChange{RecordingChange::ApplyLookPreset{LookPreset::socialVertical}});
    EXPECT_EQ(changes[0].second, EditStep::single());
}

// Undo and redo are passed up whatever the part says; export asks the editor to open or close its sheet.
TEST_F(HeaderReducerTest, TheButtonsThatAskOthers)
{
    auto store = makeStore(HeaderPart{"Notes", "", false, false});
    // The part's flags are both false here and the taps still go up, so whoever receives them has
    // to cope with there being nothing to undo or redo.
    store->send(view(Header::UndoTapped{}));
    store->receive(Header::Delegate{Header::Tells::UndoTapped{}});
    store->send(view(Header::RedoTapped{}));
    store->receive(Header::Delegate{Header::Tells::RedoTapped{}});

    store->send(view(Header::ExportTapped{}));
    store->send(view(Header::ExportTapped{}));
    store->clock().advance(0);
    // Both taps ask for the same toggle. The header does not keep track of whether the sheet is
    // open and leaves that to the editor.
    EXPECT_EQ(outputs, (std::vector<EditorSceneOutput>(2, EditorSceneOutput::exportVideo(EditorExportAsk::toggle))));

    store->send(view(Header::RevealTapped{}));
    store->clock().advance(0);
    // Without a folder the second tap reveals nothing, so the list below holds the first path
    // alone.
    folder.reset();
    store->send(view(Header::RevealTapped{}));
    store->clock().advance(0);
    EXPECT_EQ(revealed, std::vector<std::string>{"/videos/Notes.vantrel"});
}

TEST(HeaderMappers, TheExportPercentIsThisRecordingsRunTruncated)
{
    struct Row {
        const char* name;
        ExportStanding standing;
        std::optional<int> percent;
    };
    // A run at 0 gives 0 and not an empty percent, which keeps "Exporting 0%" apart from "Export".
    // Not a number also counts as 0 and has to be caught before the conversion, since turning NaN
    // into an int is undefined in C++. The 0.29 row fails with a bare cast, because 0.29 × 100
    // falls just short of 29 as a double.
    const std::vector<Row> rows{
        {"0.999", running(headerRecording, 0.999), 99},
        {"1.0", running(headerRecording, 1.0), 100},
        {"0.29, a whole percent", running(headerRecording, 0.29), 29},
        {"0", running(headerRecording, 0), 0},
        {"not a number", running(headerRecording, std::nan("")), 0},
        {"another recording's", running(otherRecording, 0.5), std::nullopt},
        {"done", ExportStanding{ExportStanding::Done{headerRecording, "/out.mp4"}}, std::nullopt},
        {"failed", ExportStanding{ExportStanding::Failed{headerRecording, "full"}}, std::nullopt},
        {"idle", ExportStanding::idle(), std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HeaderExportPercentMapper{}.map(ExportStandingInput{row.standing, headerRecording}), row.percent)
            << row.name;
}

TEST(HeaderMappers, TheBarsWordsAndSymbols)
{
    const HeaderViewModel& empty = HeaderViewModel::empty();
    // The ready-made empty model must equal the mapping of a default input, so the checks on it
    // below hold for the mapper as well.
    EXPECT_EQ(empty, HeaderViewModelMapper{}.map(HeaderViewModelInput{}));
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.subtitle, "");
    EXPECT_EQ(empty.renameSymbol, "pencil");
    EXPECT_EQ(empty.renameHelp, "Rename this recording");
    EXPECT_EQ(empty.exportTitle, "Export");
    EXPECT_FALSE(empty.canUndo);
    EXPECT_FALSE(empty.canRedo);
    EXPECT_FALSE(empty.showsPresets);
    // The order counts too: it is the order of the choices in the model.
    EXPECT_EQ(empty.presets,
              (std::vector<LookPresetChoiceViewModel>{
                  {LookPreset::cleanDemo, "Clean Demo", "Source frame · System cursor · Snappy", "macwindow"},
                  {LookPreset::showcaseDark, "Showcase Dark", "16:9 · Dark dots · Smooth arrow", "circle.grid.3x3.fill"},
                  {LookPreset::minimalLight, "Minimal Light", "16:9 · Light paper · Minimal dot", "doc.plaintext"},
                  {LookPreset::socialVertical, "Social 9:16", "9:16 vertical · Dark dots · Showcase arrow",
                   "rectangle.portrait"}}));
    // The two lists are matched by position, so a new word has to go into the same place in both.
    EXPECT_EQ((std::vector<std::string>{empty.fieldPlaceholder, empty.nameHelp, empty.revealTitle, empty.trashTitle,
                                        empty.moreHelp, empty.undoHelp, empty.redoHelp, empty.presetsTitle,
                                        empty.presetsHelp, empty.exportHelp}),
              (std::vector<std::string>{"Name", "Double-click to rename", "Show in Files", "Move to Trash",
                                        "More actions", "Undo (Ctrl+Z)", "Redo (Ctrl+Shift+Z)", "Presets",
                                        "Apply a complete visual preset in one click",
                                        "Save this recording as a video (MP4)"}));

    // An empty percent and 0 have to give different titles: the first means that no run is shown,
    // the second that one has just begun.
    for (const auto& [percent, title] : std::vector<std::pair<std::optional<int>, std::string>>{
             {std::nullopt, "Export"}, {0, "Exporting 0%"}, {7, "Exporting 7%"}, {100, "Exporting 100%"}}) {
        EXPECT_EQ(HeaderViewModelMapper{}.map(HeaderViewModelInput{notes, false, "", percent, false}).exportTitle, title);
    }
    // While renaming, the name stays the recording's own and the typed text is kept beside it, so
    // "Not" does not replace "Notes" in the model.
    const auto renaming = HeaderViewModelMapper{}.map(HeaderViewModelInput{notes, true, "Not", std::nullopt, true});
    EXPECT_EQ(renaming.renameSymbol, "checkmark");
    EXPECT_EQ(renaming.renameHelp, "Keep this name");
    EXPECT_EQ(renaming.name, "Notes");
    EXPECT_EQ(renaming.subtitle, notes.subtitle);
    EXPECT_EQ(renaming.typedName, "Not");
    EXPECT_TRUE(renaming.isRenaming);
    EXPECT_TRUE(renaming.showsPresets);
}

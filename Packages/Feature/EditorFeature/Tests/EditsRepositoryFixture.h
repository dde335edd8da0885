#pragma once

#include <EditorFeature/Data/LocalDataSource/MediaLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PicturesLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PointerTracksLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/RecordingsLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/SoundFilesLocalDataSource.h>
#include <EditorFeature/Data/Repository/EditsRepository.h>

#include <AsyncKit/AsyncKit.h>
#include <RodeDid/TakeLibrary.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace EditsFixture {

namespace fs = std::filesystem;
using FoundationKit::Uuid;
using RodeDid::Take;

// Identifiers counting up from 1, so a test knows which it gets.
inline std::function<Uuid()> counting()
{
    auto next = std::make_shared<std::uint64_t>(0);
    return [next] {
        Uuid id;
        std::uint64_t n = ++*next;
        for (int i = 15; i >= 8; --i, n >>= 8) id.bytes[i] = std::uint8_t(n & 0xff);
        return id;
    };
}

// Every look handed to the writer, in order, as "<kind> <detail>".
struct LooksLog : EditorFeature::RememberedLooksLocalDataSourcing {
    std::vector<std::string> lines;
    std::vector<RodeDid::CursorStyle> cursors;
    std::vector<RodeDid::ZoomStyle> zooms;
    std::vector<RodeDid::Backdrop> backdrops;
    std::vector<RodeDid::WebcamLook> webcams;

    void rememberCursor(const RodeDid::CursorStyle& style) override
    {
        lines.push_back("cursor");
        cursors.push_back(style);
    }
    void rememberZoom(const RodeDid::ZoomStyle& zoom) override
    {
        lines.push_back("zoom");
        zooms.push_back(zoom);
    }
    void rememberBackdrop(const RodeDid::Backdrop& backdrop) override
    {
        lines.push_back("backdrop");
        backdrops.push_back(backdrop);
    }
    void rememberWebcamLook(const RodeDid::WebcamLook& look) override
    {
        lines.push_back("webcam");
        webcams.push_back(look);
    }
};

// A small stand-in for the change computation: a few cases, each a plain change of one field, so the engine's
// bookkeeping shows whatever the real computation does. A split at a negative time is refused; every other
// case answers the take unchanged, placing a zoom and looking at 1.5 s.
inline EditorFeature::EditsComputing::Computed toyCompute(const EditorFeature::RecordingChange& change,
                                                          const Take& take,
                                                          const std::optional<EditorFeature::PointerTrackDataModel>&)
{
    using namespace EditorFeature;
    using Computed = EditsComputing::Computed;
    using C = RecordingChange;
    Take next = take;
    if (auto* split = std::get_if<C::Split>(&change.value)) {
        if (split->at < 0) return Computed::refused(ChangeRefusal::nothingThere);
        next.split(split->at);
        // The take names new cuts at random; the same split must give the same take here.
        if (next.cuts) {
            for (RodeDid::Cut& cut : *next.cuts) {
                if (cut.start == split->at && cut.end == split->at) cut.id = Uuid{{std::uint8_t(split->at), 1}};
            }
        }
        return Computed::changed(next);
    }
    if (auto* trim = std::get_if<C::TrimStart>(&change.value)) {
        next.trimStart = trim->at;
        return Computed::changed(next);
    }
    if (auto* zoom = std::get_if<C::ZoomStyle>(&change.value)) {
        if (auto* level = std::get_if<ZoomStyleChange::Level>(&zoom->change.value)) {
            RodeDid::ZoomStyle style = next.zooming();
            style.scale = level->level;
            next.zoom = style;
        }
        return Computed::changed(next);
    }
    if (auto* cursor = std::get_if<C::Cursor>(&change.value)) {
        if (auto* size = std::get_if<CursorChange::Size>(&cursor->change.value)) next.style.size = size->size;
        return Computed::changed(next);
    }
    if (auto* backdrop = std::get_if<C::Backdrop>(&change.value)) {
        if (auto* margin = std::get_if<BackdropChange::Margin>(&backdrop->change.value)) {
            RodeDid::Backdrop framing = next.framing();
            framing.margin = margin->margin;
            next.backdrop = framing;
        }
        return Computed::changed(next);
    }
    if (std::holds_alternative<C::ApplyLookPreset>(change.value)) {
        RodeDid::Backdrop framing = next.framing();
        framing.isOn = !framing.isOn;
        next.backdrop = framing;
        next.style.size += 0.25;
        return Computed::changed(next);
    }
    if (auto* camera = std::get_if<C::Camera>(&change.value)) {
        if (auto* size = std::get_if<CameraChange::Size>(&camera->change.value)) next.style.smoothing = size->size;
        return Computed::changed(next);
    }
    if (auto* sound = std::get_if<C::OwnSound>(&change.value)) {
        if (auto* volume = std::get_if<OwnSoundChange::Volume>(&sound->change.value)) {
            RodeDid::Mix mix = next.levels();
            mix.system.volume = volume->volume;
            next.mix = mix;
        }
        return Computed::changed(next);
    }
    return Computed::changed(next, Placed{Placed::Zoom{Uuid{}}}, 1.5);
}

// A take of `seconds` in its own folder of the library, listed by the keeper.
inline Take listedTake(TakeKeeperKit::TakeKeeper& keeper, const fs::path& library, const std::string& name,
                       double seconds = 60)
{
    Take take;
    take.name = name;
    take.created = FoundationKit::Date{1000};
    take.duration = seconds;
    take.source.pixelWidth = 640;
    take.source.pixelHeight = 480;
    take.folder = library / name;
    fs::create_directories(take.folder);
    keeper.add(take, false);
    return *keeper.take(take.id);
}

// Runs the GUI thread's queue and waits for the pools until both are out of work, as the application does before
// it quits; false when work was still going after `seconds`. A test's last steps (the closing save's write on
// the pool, then its look at the keeper on the GUI thread) land here, while what they use still lives.
bool landWorkInFlight(double seconds = 20);

// A real keeper over a temporary library (no watch), a test clock, and the repository on them.
class EditsTest : public ::testing::Test {
protected:
    fs::path library;
    std::unique_ptr<TakeKeeperKit::TakeKeeper> keeper;
    std::shared_ptr<EditorFeature::RecordingsLocalDataSource> recordings;
    std::shared_ptr<LooksLog> looks;
    std::shared_ptr<AsyncKit::TestClock> clock;
    std::shared_ptr<EditorFeature::MediaLocalDataSourcing> media;
    std::shared_ptr<EditorFeature::PointerTracksLocalDataSourcing> tracks;
    std::shared_ptr<EditorFeature::PicturesLocalDataSourcing> pictures;
    std::shared_ptr<EditorFeature::SoundFilesLocalDataSourcing> soundFiles;
    std::shared_ptr<EditorFeature::EditsRepository> edits;

    // Also starts a row of a table afresh: a new library, keeper, clock and repository.
    void SetUp() override
    {
        edits.reset();
        // The row before may still be saving into its keeper, which goes below.
        EXPECT_TRUE(landWorkInFlight()) << "work of the row before still going after 20 s";
        library = TestSupport::makeTempFolder("library") / "Vantrel";
        looks = std::make_shared<LooksLog>();
        clock = std::make_shared<AsyncKit::TestClock>();
        fs::create_directories(library);
        keeper = std::make_unique<TakeKeeperKit::TakeKeeper>(
            TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}},
            TakeKeeperKit::TakeKeeper::Now{}, false, 1.5);
        recordings = std::make_shared<EditorFeature::RecordingsLocalDataSource>(*keeper);
        media = std::make_shared<EditorFeature::MediaLocalDataSource>();
        tracks = std::make_shared<EditorFeature::PointerTracksLocalDataSource>();
        pictures = std::make_shared<EditorFeature::PicturesLocalDataSource>();
        soundFiles = std::make_shared<EditorFeature::SoundFilesLocalDataSource>();
        makeEdits(&toyCompute);
    }

    void TearDown() override
    {
        edits.reset();
        // Cancelled expiry tasks and the saves still under way end before the clock and keeper go.
        EXPECT_TRUE(landWorkInFlight()) << "the test's work still going after 20 s";
        EXPECT_FALSE(keeper->isHeld()) << "every hold is released";
    }

    void makeEdits(EditorFeature::EditsRepository::Compute compute)
    {
        edits = EditorFeature::EditsRepository::make(recordings, media, looks, tracks, pictures, soundFiles, clock,
                                                     counting(), std::move(compute));
    }

    Take add(const std::string& name, double seconds = 60) { return listedTake(*keeper, library, name, seconds); }
    Take current(const Uuid& id) const { return *keeper->take(id); }
    std::string encoded(const Uuid& id) const { return RodeDid::TakeLibrary::encoded(current(id)); }
};

} // namespace EditsFixture

namespace EditsFixture {

// Reads a stream on the GUI thread into `seen` until the stream ends or the reader is stopped.
template <class U>
AsyncKit::TaskHandle<void> readInto(AsyncKit::AsyncStream<U> stream, std::shared_ptr<std::vector<U>> seen)
{
    return AsyncKit::spawn(AsyncKit::mainExecutor(), [stream = std::move(stream), seen]() mutable -> AsyncKit::Task<void> {
        while (auto value = co_await stream.next()) seen->push_back(std::move(*value));
    });
}

// Runs what is due on the GUI thread, so readers take what was sent.
inline void settle()
{
    AsyncKit::MainExecutor::shared().drain();
}

inline void stop(const AsyncKit::TaskHandle<void>& reader)
{
    reader.cancel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reader.isFinished(); }, 20000));
}

} // namespace EditsFixture

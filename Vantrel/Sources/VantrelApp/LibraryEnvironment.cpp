#include "VantrelApp/LibraryEnvironment.h"

#include <AsyncKit/AsyncKit.h>
#include <RodeDid/TakeLibrary.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace VantrelApp {

using namespace LibraryFeatureInterface;
using TakeKeeperKit::TakeKeeper;

namespace {

using Notice = std::function<void(const std::string&)>;

// The words a user reads for what the keeper threw: the library's own message, or the system's reason
// alone (a file system error's full text repeats our sentence and adds the path).
std::string userText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RodeDid::TakeLibrary::Failure& failure) {
        return failure.message();
    } catch (const std::filesystem::filesystem_error& failure) {
        return failure.code().message() + ".";
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "An unknown error occurred.";
    }
}

LibraryRecording::Kind kindOf(const RodeDid::Take::Source& source)
{
    using Kind = RodeDid::Take::Source::Kind;
    using Origin = RodeDid::Take::Source::Origin;
    if (source.origin) return *source.origin == Origin::picture ? LibraryRecording::Kind::picture : LibraryRecording::Kind::video;
    switch (source.kind) {
    case Kind::display: return LibraryRecording::Kind::screen;
    case Kind::window: return LibraryRecording::Kind::window;
    case Kind::region: return LibraryRecording::Kind::area;
    case Kind::camera: return LibraryRecording::Kind::camera;
    }
    return LibraryRecording::Kind::screen;
}

AsyncKit::Task<void> renameTake(std::shared_ptr<TakeKeeper> keeper, FoundationKit::Uuid id, std::string name)
{
    co_await AsyncKit::onMain();
    keeper->rename(id, name);
    // Written on the pool, so the window draws the new name meanwhile.
    co_await keeper->saveSoon(id);
}

// Moves the take to the Trash (`toTrash`) or back; a failure is told, never thrown.
AsyncKit::Task<void> moveTake(std::shared_ptr<TakeKeeper> keeper, Notice notice, FoundationKit::Uuid id, bool toTrash)
{
    co_await AsyncKit::onMain();
    try {
        if (toTrash) keeper->trash(id);
        else keeper->putBack(id);
    } catch (...) {
        notice((toTrash ? "The recording could not be moved to the Trash: "
                        : "The recording could not be taken back from the Trash: ") +
               userText(std::current_exception()));
    }
}

// The keeper's list as rows, each list handed out as `made(rows, reading)` gives it. The subscription is made on
// the GUI thread, where the keeper lives; the rows are made on the pool, so thousands of takes cost the window
// only the list the keeper shares out.
template <class Out, class Made>
AsyncKit::AsyncStream<Out> rowsOf(std::shared_ptr<TakeKeeper> keeper, Made made)
{
    auto [stream, continuation] = AsyncKit::AsyncStream<Out>::makeStream(AsyncKit::BufferingPolicy::newest(1));
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), [keeper, made, continuation = continuation]() -> AsyncKit::Task<void> {
        auto takes = keeper->listingStream();
        co_await AsyncKit::onPool();
        // The keeper shares an unchanged take as the same object from list to list: only the takes it shares
        // anew are made into rows again (a rename remakes one row of thousands).
        std::shared_ptr<const TakeKeeper::SharedTakes> lastTakes;
        std::vector<LibraryRecording> last;
        bool wasReading = false;
        while (auto listing = co_await takes.next()) {
            const auto* list = &listing->takes;
            const auto& shared = **list;
            const bool sameLength = lastTakes && lastTakes->size() == shared.size();
            if (!sameLength) last.resize(shared.size());
            bool changed = !lastTakes || !sameLength;
            for (std::size_t index = 0; index < shared.size(); ++index) {
                if (sameLength && (*lastTakes)[index] == shared[index]) continue;
                LibraryRecording row = LibraryEnvironment::recording(*shared[index]);
                if (sameLength && row == last[index]) continue;
                last[index] = std::move(row);
                changed = true;
            }
            lastTakes = *list;
            // The list that ends a reading is told even unchanged: the library waits for it to say it is whole.
            if (wasReading && !listing->reading) changed = true;
            wasReading = listing->reading;
            // Saves broadcast the same list again: the library hears only changes.
            if (!changed) continue;
            if (continuation.yield(made(last, listing->reading)) == AsyncKit::YieldResult::terminated) break;
        }
        continuation.finish();
    });
    continuation.onTermination([task] { task.cancel(); });
    return std::move(stream);
}

// The folders the keeper could not read, named for the user; none when every folder was read.
std::optional<std::string> leftOutText(const std::vector<RodeDid::TakeLibrary::LeftOut>& leftOut)
{
    if (leftOut.empty()) return std::nullopt;
    // A corner notice holds a few names; the log holds every one with its reason.
    constexpr std::size_t named = 8;
    std::string names;
    for (std::size_t index = 0; index < leftOut.size() && index < named; ++index) {
        if (index > 0) names += ", ";
        names += "\"" + leftOut[index].folder.filename().string() + "\"";
    }
    if (leftOut.size() > named) names += " and " + std::to_string(leftOut.size() - named) + " more";
    if (leftOut.size() == 1)
        return "The folder " + names + " in the library could not be read, so it is not listed. It was left as it is.";
    return std::to_string(leftOut.size()) + " folders in the library could not be read, so they are not listed: " +
           names + ". They were left as they are.";
}

} // namespace

LibraryRecording LibraryEnvironment::recording(const RodeDid::Take& take)
{
    LibraryRecording made;
    made.id = take.id;
    made.name = take.name;
    const double length = take.length();
    made.seconds = length > 0 ? std::floor(length) : 0;
    made.kind = kindOf(take.source);
    made.sourceTitle = take.source.title;
    made.created = take.created;
    made.folderPath = take.folder.string();
    made.videoPath = take.videoURL().string();
    made.pictureMoment = std::min(take.duration / 2, 1.0);
    made.cameras = std::int64_t(take.angleList().size()) + 1;
    for (const auto& angle : take.angleList()) {
        if (angle.recording) made.madeOf.push_back(*angle.recording);
    }
    // The copy is named after the file brought in; a clash in the folder gave it another name.
    const std::filesystem::path own = take.original ? std::filesystem::path(*take.original) : take.videoURL();
    if (take.cloudCopy && *take.cloudCopy != own.filename().string()) made.copyName = take.cloudCopy;
    return made;
}

AsyncKit::AsyncStream<LibraryTrashed> LibraryEnvironment::trashed(std::shared_ptr<TakeKeeper> keeper)
{
    auto [stream, continuation] = AsyncKit::AsyncStream<LibraryTrashed>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // Taken now, so a receipt given before the reading task starts still counts.
    auto receipts = std::make_shared<AsyncKit::AsyncStream<TakeKeeperKit::TrashReceipt>>(keeper->receipts());
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), [receipts, continuation = continuation]() -> AsyncKit::Task<void> {
        while (auto receipt = co_await receipts->next()) continuation.yield(LibraryTrashed{receipt->id, receipt->name});
        continuation.finish();
    });
    continuation.onTermination([task] { task.cancel(); });
    return std::move(stream);
}

LibraryFeatureIntegration::Environment LibraryEnvironment::make(std::shared_ptr<TakeKeeper> keeper,
                                                                const std::shared_ptr<IntegrationKit::NoticeRelay>& notices)
{
    const Notice notice = notices->showNotice(IntegrationKit::NoticeRelay::Source::library);
    // Said once, as the library is first read (a large one once it is read in full): the relay keeps it until
    // the window listens.
    if (!keeper->isReading()) {
        if (auto text = leftOutText(keeper->leftOut())) notice(*text);
    } else {
        AsyncKit::spawn(AsyncKit::mainExecutor(), [keeper, notice, reading = keeper->readingStream()]() mutable -> AsyncKit::Task<void> {
            while (auto still = co_await reading.next()) {
                if (*still) continue;
                if (auto text = leftOutText(keeper->leftOut())) notice(*text);
                co_return;
            }
        });
    }
    LibraryFeatureIntegration::Environment made;
    made.libraryPath = keeper->root().string();
    made.recordings = [keeper] {
        return rowsOf<std::vector<LibraryRecording>>(keeper, [](const std::vector<LibraryRecording>& rows, bool) { return rows; });
    };
    made.listing = [keeper] {
        return rowsOf<LibraryListing>(keeper, [](const std::vector<LibraryRecording>& rows, bool reading) {
            return LibraryListing{rows, reading};
        });
    };
    made.rename = [keeper](FoundationKit::Uuid id, std::string name) { return renameTake(keeper, id, std::move(name)); };
    made.trash = [keeper, notice](FoundationKit::Uuid id) { return moveTake(keeper, notice, id, true); };
    made.putBack = [keeper, notice](FoundationKit::Uuid id) { return moveTake(keeper, notice, id, false); };
    made.trashed = [keeper] { return trashed(keeper); };
    return made;
}

} // namespace VantrelApp

/*
 * Passes the library's import requests out to closures and brings the queue of incoming files back
 * as the library's own values. The two ways of starting an import, given files and a chooser,
 * share one closure and differ only in the LibraryBringIn value they send. The queue comes in as a
 * stream of lists, and each list is converted item by item before a reader sees it.
 */
#include "LibraryFeature/Data/LocalDataSource/IncomingFilesLocalDataSource.h"

#include <MappingKit/StreamMapping.h>

namespace LibraryFeature {

using LibraryFeatureInterface::LibraryBringIn;
using LibraryFeatureInterface::LibraryIncomingFile;

namespace {

IncomingFile::Stage stageOf(const LibraryIncomingFile::Stage& stage)
{
    // Only this stage carries a value, the fraction, so it needs the pointer from get_if; for the
    // next one knowing the case is enough.
    if (const auto* bringingIn = std::get_if<LibraryIncomingFile::Stage::BringingIn>(&stage.value)) {
        return IncomingFile::Stage::bringingIn(bringingIn->fraction);
    }
    if (std::holds_alternative<LibraryIncomingFile::Stage::LiningUp>(stage.value)) return IncomingFile::Stage::liningUp();
    // Every other case lands here, so a stage newly added to the variant would read as waiting
    // without a compile error.
    return IncomingFile::Stage::waiting();
}

} // namespace

IncomingFilesLocalDataSource::IncomingFilesLocalDataSource(BringInClosure bringIn, IncomingClosure incoming,
                                                           GiveUpClosure giveUp)
    : bringInClosure_(std::move(bringIn)), incomingClosure_(std::move(incoming)), giveUpClosure_(std::move(giveUp))
{
}

IncomingFile IncomingFilesLocalDataSource::incomingFile(const LibraryIncomingFile& file)
{
    return IncomingFile{file.id, file.name, file.cameras, stageOf(file.stage), file.made, file.canGiveUp};
}

AsyncKit::Task<void> IncomingFilesLocalDataSource::bringIn(std::vector<std::filesystem::path> files) const
{
    // Not a coroutine: the closure runs during this call, and its task is returned as it is.
    return bringInClosure_(LibraryBringIn::files(std::move(files)));
}

AsyncKit::Task<void> IncomingFilesLocalDataSource::choose() const
{
    return bringInClosure_(LibraryBringIn::choosing());
}

AsyncKit::Task<AsyncKit::AsyncStream<std::vector<IncomingFile>>> IncomingFilesLocalDataSource::incoming() const
{
    auto source = co_await incomingClosure_();
    // Each list replaces the one before, so keeping one unread list is enough.
    co_return MappingKit::mapped(std::move(source), AsyncKit::BufferingPolicy::newest(1),
                                 [](const std::vector<LibraryIncomingFile>& list) {
                                     std::vector<IncomingFile> converted;
                                     converted.reserve(list.size());
                                     for (const auto& item : list) converted.push_back(incomingFile(item));
                                     return converted;
                                 });
}

AsyncKit::Task<void> IncomingFilesLocalDataSource::giveUp(FoundationKit::Uuid id) const
{
    return giveUpClosure_(id);
}

} // namespace LibraryFeature

#include "SettingsFeature/SettingsModule.h"

#include "SettingsFeature/Data/LocalDataSource/PermissionsLocalDataSource.h"
#include "SettingsFeature/Data/Mapper/CloudCopiesStatusMapper.h"
#include "SettingsFeature/Data/Repository/CloudCopiesRepository.h"
#include "SettingsFeature/SettingsStrings.h"
#include "SettingsFeature/UI/Window/SettingsCoordinator.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskGroup.h>
#include <DesignKit/SizeText.h>
#include <MappingKit/StreamMapping.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <utility>

namespace SettingsFeature {

using namespace SettingsFeatureInterface;
using AsyncKit::AsyncStream;
using AsyncKit::Task;

namespace {

// What the main window was last told, so a notice can follow the keeper's standing. GUI thread.
struct NoticeShown {
    std::optional<std::string> text;          // the settings' notice as last said; none once withdrawn
    std::optional<NoRoomNotice> withoutRoom;  // who has no copy for want of room, as the keeper last stood
};

using Revise = SettingsDependencies::ReviseNotice;

// Each notice is shown on the GUI thread, in the order the keeper found them.
// With a way to reword it, a new finding takes the place of the notice shown and counts every recording
// still without room, not only those it names for the first time.
Task<void> tellNotices(AsyncStream<NoRoomNotice> notices, std::function<void(std::string)> showNotice, Revise revise,
                       std::shared_ptr<NoticeShown> shown)
{
    while (auto notice = co_await notices.next()) {
        co_await AsyncKit::onMain();
        if (revise && shown->withoutRoom) {
            const auto& now = shown->withoutRoom->names;
            const bool covers = std::all_of(notice->names.begin(), notice->names.end(), [&](const std::string& name) {
                return std::find(now.begin(), now.end(), name) != now.end();
            });
            if (covers) notice->names = now;
        }
        std::string text = SettingsModule::noticeText(*notice);
        if (revise && shown->text) revise(*shown->text, text, true);
        else if (showNotice) showNotice(text);
        shown->text = std::move(text);
    }
}

// Keeps the notice shown true to the keeper's standing: reworded as the count changes, withdrawn once no
// recording waits for room (or copies are switched off). A notice the user dismissed stays dismissed.
Task<void> followStanding(AsyncStream<CloudCopies> standings, Revise revise, std::shared_ptr<NoticeShown> shown)
{
    while (auto standing = co_await standings.next()) {
        co_await AsyncKit::onMain();
        NoRoomNotice now{standing->isOn ? standing->withoutRoom : std::vector<std::string>{}, standing->roomLeft};
        shown->withoutRoom = now;
        if (!shown->text) continue;
        if (now.names.empty()) {
            revise(*std::exchange(shown->text, std::nullopt), std::nullopt, false);
            continue;
        }
        std::string text = SettingsModule::noticeText(now);
        if (text == *shown->text) continue;
        revise(*shown->text, text, false);
        shown->text = std::move(text);
    }
}

Task<void> runKeeper(std::shared_ptr<CloudCopiesRepositoring> repository)
{
    co_await repository->run();
}

std::atomic<std::size_t> tendingCount{0};

// Counts one tending task for as long as the task's frame lives.
struct TendingMark {
    TendingMark() { ++tendingCount; }
    ~TendingMark() { --tendingCount; }
    TendingMark(const TendingMark&) = delete;
    TendingMark& operator=(const TendingMark&) = delete;
};

// Listens before the keeper starts, so the first pass's findings are already heard.
Task<void> tend(std::shared_ptr<CloudCopiesRepositoring> repository, std::function<void(std::string)> showNotice, Revise revise,
                std::shared_ptr<TendingMark> mark)
{
    auto notices = co_await repository->notices();
    auto shown = std::make_shared<NoticeShown>();
    AsyncKit::TaskGroup<void> group;
    if (revise) group.add(followStanding(co_await repository->updates(), revise, shown));
    group.add(runKeeper(repository));
    group.add(tellNotices(std::move(notices), std::move(showNotice), revise, shown));
    co_await group.waitForAll();
}

Task<void> stopKeeper(std::shared_ptr<CloudCopiesRepositoring> repository)
{
    co_await repository->stop();
}

Task<AsyncStream<SettingsCloudCopiesStatus>> statusStream(StreamCloudCopiesUseCase streamCloudCopies)
{
    auto copies = co_await streamCloudCopies.execute();
    auto statuses = MappingKit::mapped(std::move(copies), AsyncKit::BufferingPolicy::newest(1),
                                       [](const CloudCopies& standing) { return CloudCopiesStatusMapper::map(standing); });
    co_return MappingKit::removingRepeats(std::move(statuses));
}

Task<AsyncStream<bool>> missingStream(StreamPermissionsUseCase streamPermissions)
{
    auto missing = MappingKit::mapped(streamPermissions.execute(), AsyncKit::BufferingPolicy::newest(1),
                                      [](const PermissionsStanding& standing) { return !standing.screenAllowed; });
    co_return MappingKit::removingRepeats(std::move(missing));
}

SettingsUseCases liveUseCases(const std::shared_ptr<CloudCopiesRepositoring>& repository, const SettingsDependencies& dependencies)
{
    auto permissions = std::make_shared<const PermissionsLocalDataSource>(dependencies.permissions(), dependencies.askForPermission(),
                                                                          dependencies.relaunch());
    return SettingsUseCases::live(repository, std::move(permissions));
}

} // namespace

SettingsModule::SettingsModule(std::shared_ptr<const SettingsDependencies> dependencies)
    : SettingsModule(
          [&] {
              std::shared_ptr<CloudCopiesRepositoring> repository = CloudCopiesRepository::buildDefault(*dependencies);
              return std::pair{liveUseCases(repository, *dependencies), repository};
          }(),
          dependencies->showNotice(), dependencies->reviseNotice())
{
}

SettingsModule::SettingsModule(std::pair<SettingsUseCases, std::shared_ptr<CloudCopiesRepositoring>> made,
                               std::function<void(std::string)> showNotice, Revise reviseNotice)
    : SettingsModule(std::move(made.first), std::move(made.second), std::move(showNotice), std::move(reviseNotice))
{
}

SettingsModule::SettingsModule(SettingsUseCases useCases, std::shared_ptr<CloudCopiesRepositoring> repository,
                               std::function<void(std::string)> showNotice, Revise reviseNotice)
    : useCases_(std::move(useCases)),
      repository_(repository),
      tending_(AsyncKit::spawn(AsyncKit::mainExecutor(),
                               tend(repository, std::move(showNotice), std::move(reviseNotice), std::make_shared<TendingMark>())))
{
    // The copy in flight stops within one block, before the launcher waits for the pools.
    if (auto* application = QCoreApplication::instance())
        quitting_ = QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                                     [repository] { AsyncKit::spawn(AsyncKit::mainExecutor(), stopKeeper(repository)); });
}

SettingsModule::~SettingsModule()
{
    QObject::disconnect(quitting_);
    tending_.cancel();
}

std::shared_ptr<SettingsCommandingCoordinator>
SettingsModule::getSettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot, SettingsSection section)
{
    AsyncKit::expectMainThread("SettingsModule::getSettingsCoordinator");
    return SettingsCoordinator::make(std::move(slot), section, useCases_, SettingsWorkspace::live());
}

StreamCloudCopiesStatusUseCase SettingsModule::getStreamCloudCopiesStatusUseCase()
{
    return [useCase = useCases_.streamCloudCopies] { return statusStream(useCase); };
}

StreamMissingPermissionUseCase SettingsModule::getStreamMissingPermissionUseCase()
{
    return [useCase = useCases_.streamPermissions] { return missingStream(useCase); };
}

std::size_t SettingsModule::tendingTasks()
{
    return tendingCount.load();
}

std::optional<std::size_t> SettingsModule::keeperReaders() const
{
    if (auto keeper = std::dynamic_pointer_cast<CloudCopiesRepository>(repository_)) return keeper->readerCount();
    return std::nullopt;
}

std::string SettingsModule::noticeText(const NoRoomNotice& notice)
{
    namespace C = SettingsStrings::Cloud;
    const auto size = notice.roomLeft ? std::optional(DesignKit::sizeText(*notice.roomLeft).toStdString()) : std::nullopt;
    const std::string room = C::noticeRoom(size);
    if (notice.names.size() == 1) return C::noticeForOne(notice.names.front(), room);
    return C::noticeForMany(std::int64_t(notice.names.size()), room);
}

} // namespace SettingsFeature

#include "ImportFeature/ImportModule.h"

#include <FoundationKit/Log.h>

#include <QLabel>

namespace ImportFeature {

using namespace ImportFeatureInterface;

namespace {

template <class T>
AsyncKit::Task<AsyncKit::AsyncStream<T>> ready(AsyncKit::AsyncStream<T> stream)
{
    co_return std::move(stream);
}

AsyncKit::Task<void> logBringingIn(ImportFiles files)
{
    if (const auto* given = std::get_if<ImportFiles::Given>(&files.value)) {
        qCInfo(FoundationKit::logCategory("import"), "bringing in %zu files is not built yet", given->files.size());
    } else {
        qCInfo(FoundationKit::logCategory("import"), "choosing files to bring in is not built yet");
    }
    co_return;
}

} // namespace

ImportModule::ImportModule(std::shared_ptr<const ImportDependencies> dependencies)
    : dependencies_(std::move(dependencies)),
      underWay_(std::make_shared<AsyncKit::Fanout<std::vector<ImportUnderWay>>>()),
      questionWaiting_(std::make_shared<AsyncKit::Fanout<bool>>()),
      broughtIn_(std::make_shared<AsyncKit::Fanout<ImportBroughtIn>>())
{
}

std::shared_ptr<CoordinatorsKit::Coordinator>
ImportModule::getImportQuestionCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot)
{
    CoordinatorsKit::HostedScene scene([] {
        auto* label = new QLabel("Bring In Videos");
        label->setObjectName("importQuestionStandIn");
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        return label;
    });
    return std::make_shared<CoordinatorsKit::ContainerCoordinator>(
        std::move(scene), CoordinatorsKit::SceneTransitionStyle::present(std::move(slot)));
}

BringInUseCase ImportModule::getBringInUseCase()
{
    return [](ImportFiles files) { return logBringingIn(std::move(files)); };
}

StreamFilesUnderWayUseCase ImportModule::getStreamFilesUnderWayUseCase()
{
    return [underWay = underWay_] {
        return ready(underWay->stream(AsyncKit::BufferingPolicy::unbounded(), std::vector<ImportUnderWay>{}));
    };
}

GiveUpFilesUseCase ImportModule::getGiveUpFilesUseCase()
{
    return [](FoundationKit::Uuid) -> AsyncKit::Task<void> { co_return; };
}

StreamQuestionWaitingUseCase ImportModule::getStreamQuestionWaitingUseCase()
{
    return [waiting = questionWaiting_] { return ready(waiting->stream(AsyncKit::BufferingPolicy::unbounded(), false)); };
}

StreamFilesBroughtInUseCase ImportModule::getStreamFilesBroughtInUseCase()
{
    return [broughtIn = broughtIn_] { return ready(broughtIn->stream(AsyncKit::BufferingPolicy::unbounded())); };
}

} // namespace ImportFeature

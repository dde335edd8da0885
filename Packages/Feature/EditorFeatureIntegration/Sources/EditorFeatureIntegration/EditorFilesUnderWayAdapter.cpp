/*
 * Translates the import feature's progress into the editor's own type, one import at a time in
 * map() and list by list in filesUnderWay().
 */
#include "EditorFeatureIntegration/EditorFilesUnderWayAdapter.h"

#include <IntegrationKit/Forwarded.h>

namespace EditorFeatureIntegration {

using EditorFeatureInterface::EditorFilesUnderWay;
using ImportFeatureInterface::ImportUnderWay;

EditorFilesUnderWay EditorFilesUnderWayAdapter::map(const ImportUnderWay& underWay)
{
    // Stays empty for any stage not handled below, which lets a reader tell waiting from a
    // fraction of 0.
    std::optional<double> fraction;
    if (const auto* bringingIn = std::get_if<ImportUnderWay::Stage::BringingIn>(&underWay.stage.value)) {
        fraction = bringingIn->fraction;
    } else if (std::holds_alternative<ImportUnderWay::Stage::LiningUp>(underWay.stage.value)) {
        fraction = 1.0;
    }
    return {underWay.name, fraction};
}

std::function<AsyncKit::AsyncStream<std::vector<EditorFilesUnderWay>>()>
EditorFilesUnderWayAdapter::filesUnderWay(ImportFeatureInterface::StreamFilesUnderWayUseCase importStream)
{
    // The closure owns the use case, so the maker can outlive this call and be invoked repeatedly.
    return [importStream = std::move(importStream)] {
        // The unbounded buffer keeps each list for a slow reader instead of dropping some.
        return IntegrationKit::forwarded<std::vector<ImportUnderWay>, std::vector<EditorFilesUnderWay>>(
            importStream, AsyncKit::BufferingPolicy::unbounded(), [](std::vector<ImportUnderWay> list) {
                std::vector<EditorFilesUnderWay> files;
                files.reserve(list.size());
                for (const auto& underWay : list) files.push_back(map(underWay));
                return files;
            });
    };
}

} // namespace EditorFeatureIntegration

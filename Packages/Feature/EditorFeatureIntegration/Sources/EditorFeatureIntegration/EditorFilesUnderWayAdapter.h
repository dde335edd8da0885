#pragma once

#include <EditorFeatureInterface/EditorFilesUnderWay.h>
#include <ImportFeatureInterface/ImportFeatureProtocol.h>

#include <functional>
#include <vector>

namespace EditorFeatureIntegration {

// The import feature's imports under way as the empty editor lists them.
class EditorFilesUnderWayAdapter {
public:
    EditorFilesUnderWayAdapter() = delete;

    // The import's name; the fraction brought in, exactly 1 while lining up, none while waiting.
    static EditorFeatureInterface::EditorFilesUnderWay map(const ImportFeatureInterface::ImportUnderWay& underWay);
    // A maker, callable from any thread, of the import feature's stream with every list mapped in order. Each
    // stream is fed by a pool task that ends with the import stream and stops when the reader stops.
    static std::function<AsyncKit::AsyncStream<std::vector<EditorFeatureInterface::EditorFilesUnderWay>>()>
    filesUnderWay(ImportFeatureInterface::StreamFilesUnderWayUseCase importStream);
};

} // namespace EditorFeatureIntegration

#pragma once

#include <EditorFeatureIntegration/EditorFeatureIntegration.h>
#include <IntegrationKit/NoticeRelay.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace CaptureKit {
class Permissions;
}

namespace VantrelApp {

// Makes the editor's environment: the keeper, the relay, the capture permissions, and the scripted opening
// of developer and self-check runs read from the process environment once, here.
class EditorEnvironment {
public:
    using Variables = std::map<std::string, std::string>;

    EditorEnvironment() = delete;

    // `permissions` absent: the process's own.
    static EditorFeatureIntegration::Environment make(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                      const std::shared_ptr<IntegrationKit::NoticeRelay>& notices,
                                                      const Variables& environment,
                                                      CaptureKit::Permissions* permissions = nullptr);

    // None when every scripted value is missing or off.
    static std::optional<EditorFeatureInterface::EditorScripted> scripted(const Variables& environment);
    // VANTREL_CARRY: a kind, x and y, and anything further to let go.
    static std::optional<EditorFeatureInterface::EditorScriptedCarry> carry(const Variables& environment);
    // VANTREL_EXPORT unchanged; else "exported.mp4" in the library folder for self-check and scripted
    // recording runs.
    static std::optional<std::string> exportsTo(const Variables& environment);
};

} // namespace VantrelApp

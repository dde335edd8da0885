#pragma once

#include <IntegrationKit/NoticeRelay.h>
#include <RecordingFeatureIntegration/RecordingFeatureIntegration.h>

#include <map>
#include <memory>
#include <string>

namespace VantrelApp {

// Makes the recording feature's environment: the keeper, the capture permissions and the scripted start of
// self-check runs, read once, here.
class RecordingEnvironment {
public:
    using Variables = std::map<std::string, std::string>;

    RecordingEnvironment() = delete;

    // `permissions` absent: the process's own.
    static RecordingFeatureIntegration::Environment make(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                         const std::shared_ptr<IntegrationKit::NoticeRelay>& notices,
                                                         const Variables& environment,
                                                         CaptureKit::Permissions* permissions = nullptr);
};

} // namespace VantrelApp

#pragma once

#include "RecordingFeature/Data/LocalDataSource/RememberedLooksLocalDataSourcing.h"

#include <FoundationKit/DefaultsSuite.h>

namespace RecordingFeature {

// The looks the take model remembers, in its defaults suite (another one in tests).
class RememberedLooksLocalDataSource : public RememberedLooksLocalDataSourcing {
public:
    explicit RememberedLooksLocalDataSource(FoundationKit::DefaultsSuite* suite = nullptr) : suite_(suite) {}

    RememberedLooksDataModel looks() override;
    void rememberWebcamLook(RodeDid::WebcamLook look) override;

private:
    FoundationKit::DefaultsSuite& suite() const;
    FoundationKit::DefaultsSuite* suite_;
};

} // namespace RecordingFeature

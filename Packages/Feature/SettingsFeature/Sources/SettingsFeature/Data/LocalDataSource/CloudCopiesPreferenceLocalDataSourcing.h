#pragma once

namespace SettingsFeature {

// The stored copies switch.
class CloudCopiesPreferenceLocalDataSourcing {
public:
    virtual ~CloudCopiesPreferenceLocalDataSourcing() = default;
    virtual bool isOn() const = 0;
    virtual void setOn(bool on) const = 0;
};

} // namespace SettingsFeature

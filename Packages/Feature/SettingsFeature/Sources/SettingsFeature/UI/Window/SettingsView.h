#pragma once

#include "SettingsFeature/UI/Window/SettingsReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

class QVBoxLayout;

namespace DesignKit {
class Chip;
}

namespace SettingsFeature {

using SettingsStore = StoreKit::ScopedStore<SettingsReducer::State, SettingsReducer::Action>;

// The settings window's content: the title, the two section chips and the chosen section, 480 wide for the
// permissions and 400 for the copies, padding included, on the canvas. Only the shown section's view exists; a
// switch builds it anew, so it says it appeared.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(SettingsStore store, QWidget* parent = nullptr);

    static int widthFor(SettingsFeatureInterface::SettingsSection section);

    DesignKit::Chip* chip(SettingsFeatureInterface::SettingsSection section) const;
    QWidget* section() const { return section_; }

    // As tall as the shown section needs at its width, so the wrapped texts are never cut short.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void showSection(SettingsFeatureInterface::SettingsSection section);

    SettingsStore store_;
    QVBoxLayout* column_ = nullptr;
    DesignKit::Chip* cloudChip_ = nullptr;
    DesignKit::Chip* permissionsChip_ = nullptr;
    QWidget* section_ = nullptr;
};

} // namespace SettingsFeature

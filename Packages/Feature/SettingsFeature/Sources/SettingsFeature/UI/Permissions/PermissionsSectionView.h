#pragma once

#include "SettingsFeature/UI/Permissions/PermissionsReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace SettingsFeature {

class PermissionRowView;

using PermissionsStore = StoreKit::ScopedStore<PermissionsReducer::State, PermissionsReducer::Action>;

// The permissions section: a dot progress row until the first standing arrives, then the introduction, the
// three rows with their steps, the settings button, the warning and the permissions never asked for. Each
// time it is put on screen it sends onAppear.
class PermissionsSectionView : public QWidget {
    Q_OBJECT
public:
    explicit PermissionsSectionView(PermissionsStore store, QWidget* parent = nullptr);

    // What is shown now: the progress row, or the content's items top to bottom.
    QWidget* progress() const { return progress_; }
    const std::vector<QWidget*>& items() const { return items_; }
    const std::vector<PermissionRowView*>& rows() const { return rows_; }
    QAbstractButton* settingsButton() const { return settingsButton_; }
    QWidget* warning() const { return warning_; }
    QWidget* rule() const { return rule_; }
    QWidget* notAskedLabel() const { return notAskedLabel_; }
    // The ring behind each shown step's number.
    std::vector<QWidget*> stepRings() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    PermissionsStore store_;
    QVBoxLayout* column_ = nullptr;
    QWidget* shown_ = nullptr;
    QWidget* progress_ = nullptr;
    std::vector<QWidget*> items_;
    std::vector<PermissionRowView*> rows_;
    QAbstractButton* settingsButton_ = nullptr;
    QWidget* warning_ = nullptr;
    QWidget* rule_ = nullptr;
    QWidget* notAskedLabel_ = nullptr;
};

} // namespace SettingsFeature

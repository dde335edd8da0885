#pragma once

#include <QWidget>

class QAbstractButton;
class QShortcut;

namespace VantrelApp {

class MainWindowCoordinator;
class StatusView;

// The strip along the top of the main window: the list button (Ctrl+Meta+S), the brand mark and name, the
// status line, Record or "Back to the editor", the permissions capsule while screen recording is not
// allowed, and the settings button whose popover shows the settings slot. It keeps no state: it follows the
// window's state and calls the coordinator.
class HeaderBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 52;

    explicit HeaderBar(MainWindowCoordinator& shell, QWidget* parent = nullptr);

    QAbstractButton* listButton() const { return listButton_; }
    StatusView* status() const { return status_; }
    // Shown beside the status while a put-in runs; stops it as Escape does.
    QAbstractButton* stopPutInButton() const { return stopPutInButton_; }
    QAbstractButton* recordButton() const { return recordButton_; }
    QAbstractButton* backButton() const { return backButton_; }
    QAbstractButton* permissionsButton() const { return permissionsButton_; }
    QAbstractButton* settingsButton() const { return settingsButton_; }
    QShortcut* listShortcut() const { return listShortcut_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void settingsPressed();

    MainWindowCoordinator& shell_;
    QAbstractButton* listButton_;
    StatusView* status_;
    QAbstractButton* stopPutInButton_;
    QAbstractButton* recordButton_;
    QAbstractButton* backButton_;
    QWidget* permissionsRoom_;
    QAbstractButton* permissionsButton_;
    QAbstractButton* settingsButton_;
    QShortcut* listShortcut_;
};

} // namespace VantrelApp

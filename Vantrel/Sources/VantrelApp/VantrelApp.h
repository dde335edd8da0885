#pragma once

#include "VantrelApp/AppDelegate.h"
#include "VantrelApp/MainWindow.h"

#include <EditorFeatureInterface/EditorCommand.h>

#include <QObject>

#include <memory>

class QAction;

namespace VantrelApp {

// The application: its one main window with the menus, carrying the delegate. Every menu action reaches
// the main window through the delegate's coordinator tree.
class VantrelApp : public QObject {
    Q_OBJECT

public:
    explicit VantrelApp(std::unique_ptr<AppDelegate> delegate, QObject* parent = nullptr);
    ~VantrelApp() override;

    AppDelegate& delegate() { return *delegate_; }
    MainWindow& window() { return *window_; }
    // The menu item with that title, for the tests.
    QAction* action(const QString& title) const;

    // Shows the window and does what finishing the launch does.
    void launch();

private:
    void buildMenus();
    void command(EditorFeatureInterface::EditorCommand command);

    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace VantrelApp

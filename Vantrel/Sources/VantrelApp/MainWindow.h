#pragma once

#include <QMainWindow>

#include <functional>

namespace VantrelApp {

// The one main window of the program. Closing it asks the application to quit; the window itself stays
// until the quit sequence ends the process.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Called instead of closing; unset, the window closes as any window does.
    void setOnCloseRequest(std::function<void()> onCloseRequest) { onCloseRequest_ = std::move(onCloseRequest); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> onCloseRequest_;
};

} // namespace VantrelApp

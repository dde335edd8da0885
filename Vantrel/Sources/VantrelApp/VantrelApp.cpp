/*
 * Builds the application's window, menus and shortcuts, and turns each menu choice into a call on
 * the delegate or on its main window coordinator. Quit and closing the window both lead to the
 * delegate's requestQuit, so neither ends the process from here. Undo and Redo pass through one
 * method that gives a focused text field the first claim, while the other commands go straight to
 * the coordinator. Construction wires all of this up unseen; launch then shows the window.
 */
#include "VantrelApp/VantrelApp.h"

#include "VantrelApp/MainWindowView.h"
#include "VantrelApp/ModulesConfigurator.h"
#include "VantrelApp/SelfTest/Drive.h"

#include <DesignKit/FileReveal.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace VantrelApp {

// The delegate must not be null, as its coordinators are used at once. Being declared before
// window_, delegate_ is destroyed after it, so the window and its view go while the coordinators
// are still held.
VantrelApp::VantrelApp(std::unique_ptr<AppDelegate> delegate, QObject* parent)
    : QObject(parent), delegate_(std::move(delegate)), window_(std::make_unique<MainWindow>())
{
    window_->setOnCloseRequest([this] { delegate_->requestQuit(); });
    const auto& shell = delegate_->app()->mainWindow();
    window_->setPalette(MainWindowView::darkPalette(window_->palette()));
    window_->setCentralWidget(new MainWindowView(shell, shell->defaults(), DesignKit::revealInFiles));
    buildMenus();
}

VantrelApp::~VantrelApp() = default;

void VantrelApp::buildMenus()
{
    auto* bar = window_->menuBar();
    // Asked for anew at each trigger, so no action holds a coordinator of its own.
    auto mainWindow = [this] { return delegate_->app()->mainWindow(); };
    auto add = [this](QMenu* menu, const QString& title, const QKeySequence& keys, auto action) {
        auto* item = menu->addAction(title);
        item->setShortcut(keys);
        // The shortcut works whichever of the application's windows is active.
        item->setShortcutContext(Qt::ApplicationShortcut);
        connect(item, &QAction::triggered, this, action);
        return item;
    };

    auto* file = bar->addMenu("File");
    add(file, "New Recording", QKeySequence(Qt::CTRL | Qt::Key_N), [mainWindow] { mainWindow()->handle(MainWindowSceneOutput::newRecording()); });
    add(file, "Add Videos…", QKeySequence(Qt::CTRL | Qt::Key_I), [mainWindow] {
        mainWindow()->handle(MainWindowSceneOutput::choosingFilesToBringIn());
    });
    file->addSeparator();
    add(file, "Export…", QKeySequence(Qt::CTRL | Qt::Key_E), [mainWindow] { mainWindow()->perform(EditorFeatureInterface::EditorCommand::exportVideo); });
    file->addSeparator();
    auto* quit = add(file, "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { delegate_->requestQuit(); });
    quit->setMenuRole(QAction::QuitRole);

    auto* edit = bar->addMenu("Edit");
    add(edit, "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { command(EditorFeatureInterface::EditorCommand::undo); });
    add(edit, "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { command(EditorFeatureInterface::EditorCommand::redo); });
    edit->addSeparator();
    add(edit, "Settings…", QKeySequence(Qt::CTRL | Qt::Key_Comma), [mainWindow] {
        // While the settings are up, the command leaves them as they are.
        if (mainWindow()->settingsSlot()->isEmpty()) mainWindow()->showSettings(SettingsFeatureInterface::SettingsSection::cloudCopies);
    });
}

// Takes undo or redo only: inside a text field anything but undo runs as redo, so exportVideo
// passed here would redo typing. With no focused widget the casts give null and the command goes
// on to the main window.
void VantrelApp::command(EditorFeatureInterface::EditorCommand command)
{
    // Inside a text field, undo and redo stay the text's own.
    QWidget* focus = QApplication::focusWidget();
    const bool undo = command == EditorFeatureInterface::EditorCommand::undo;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        undo ? line->undo() : line->redo();
        return;
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        undo ? text->undo() : text->redo();
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        undo ? plain->undo() : plain->redo();
        return;
    }
    delegate_->app()->mainWindow()->perform(command);
}

// The title must match exactly, the ellipsis character included; null when no item has it.
QAction* VantrelApp::action(const QString& title) const
{
    for (auto* menu : window_->menuBar()->findChildren<QMenu*>()) {
        for (auto* item : menu->actions()) {
            if (item->text() == title) return item;
        }
    }
    return nullptr;
}

void VantrelApp::launch()
{
    window_->placeOnScreen();
    window_->show();
    // A drive records the screen by itself: the window stays where it is, not in front.
    if (SelfTest::drive(ModulesConfigurator::processEnvironment(), *delegate_->app()->mainWindow())) return;
    window_->raise();
    window_->activateWindow();
}

} // namespace VantrelApp

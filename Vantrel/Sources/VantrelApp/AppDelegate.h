#pragma once

#include "VantrelApp/AppCoordinator.h"

#include <FoundationKit/Uuid.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VantrelApp {

// Owns the coordinator tree, prepares the process when launching has finished, rereads state when the
// application comes to the front, and runs the quit sequence: save every take, then let the recording and
// the editor finish, then end. The sequence runs once, whoever asks (Quit, closing the window, the session
// ending); a request while it runs is ignored.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // What quitting uses; the live forms are made by the application.
    struct Quitting {
        // Writes every take with unsaved changes; answers the names of those that could not be written.
        std::function<std::vector<std::string>()> saveNow;
        RecordingFeatureInterface::FinishBeforeQuittingUseCase finishRecording;
        EditorFeatureInterface::FinishBeforeQuittingUseCase finishEditor;
        // Tells the user which recordings were not saved; answers through the callback whether to quit anyway.
        std::function<void(const std::vector<std::string>& names, std::function<void(bool quit)>)> askAfterFailedSave;
        // Tells the user that finishing takes long; `quitAnyway` ends at once when called.
        std::function<void(std::function<void()> quitAnyway)> tellSlow;
        std::function<void()> end;
        int slowAfterMs = 10000;
    };

    AppDelegate(std::shared_ptr<AppCoordinator> app, Quitting quitting, QObject* parent = nullptr);

    const std::shared_ptr<AppCoordinator>& app() const { return app_; }
    bool isQuitting() const { return quitting_; }

    void requestQuit();
    // Quits as requestQuit() does and, once that quit has ended in order (takes saved, recording and editor
    // finished), runs `startAgain` just before the end: two instances never write one library at once. A quit
    // the person stops starts nothing.
    void requestRelaunch(std::function<void()> startAgain);
    // The application came to the front: permissions and the library folder are read again. Not the folder at the
    // first time, as the window first shows: the keeper read it moments before, and in a large library a second
    // read on the GUI thread only holds back the list's first paint.
    void becameActive(const std::function<void()>& refreshPermissions, const std::function<void()>& reread);

private:
    void finishThenEnd();
    void end();

    std::shared_ptr<AppCoordinator> app_;
    Quitting steps_;
    bool quitting_ = false;
    bool activeBefore_ = false;
    std::function<void()> startAgain_;
    bool ended_ = false;
};

} // namespace VantrelApp

/*
 * Lets a test drive the main window's coordinator by hand: build a World, call start() or make(),
 * push events in through change, trash, putBack or handle, and look at the outcome through state,
 * main and shows. Those pushes drain the main executor before they return, so what the coordinator
 * posted there has run by the time the test checks. The window pointer is null until make() has
 * run, so the accessors and the pushes need one of the two calls first.
 */
#pragma once

// The main window's coordinator over the five fake features, a fake library list, a relay, a test clock and
// a suite of defaults of its own, for the coordinator's tests.
#include "VantrelApp/MainWindowCoordinator.h"

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TestClock.h>
#include <FeatureFakes/FakeEditorFeature.h>
#include <FeatureFakes/FakeImportFeature.h>
#include <FeatureFakes/FakeLibraryFeature.h>
#include <FeatureFakes/FakeRecordingFeature.h>
#include <FeatureFakes/FakeSettingsFeature.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/Log.h>

#include <TestSupport.h>

#include <memory>
#include <string>
#include <vector>

namespace MainWindowWorld {

using FoundationKit::Uuid;
using namespace VantrelApp;

// Distinct in their first 8 characters too: id(1) is "01000000-…-000000000001".
inline Uuid id(std::uint8_t n)
{
    Uuid uuid;
    // Written in hex at both ends: id(18) begins and ends with "12".
    uuid.bytes[0] = n;
    uuid.bytes[15] = n;
    return uuid;
}

struct FakeRecordings : IntegrationKit::RecordingsProviding {
    std::vector<Uuid> listed;
    // Held weakly, so the fake never keeps its listener alive; listener() gives null once the
    // listener is gone.
    std::weak_ptr<IntegrationKit::RecordingsListening> listening;

    std::vector<Uuid> listedRecordings() const override { return listed; }
    std::shared_ptr<IntegrationKit::RecordingsListening> listener() const override { return listening.lock(); }
    void setListener(std::weak_ptr<IntegrationKit::RecordingsListening> listener) override { listening = std::move(listener); }
};

// A pointer to a member that the world owns.
template <class T>
std::shared_ptr<T> held(T& object)
{
    // The aliasing constructor with an empty owner: the pointer is usable but owns nothing, so
    // dropping the last copy deletes nothing. The object has to outlive every copy.
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

inline void drain()
{
    AsyncKit::MainExecutor::shared().drain();
}

struct World {
    FeatureFakes::FakeSettingsFeature settings;
    FeatureFakes::FakeLibraryFeature library;
    FeatureFakes::FakeImportFeature importer;
    FeatureFakes::FakeEditorFeature editor;
    FeatureFakes::FakeRecordingFeature recording;
    std::shared_ptr<FakeRecordings> recordings = std::make_shared<FakeRecordings>();
    std::shared_ptr<IntegrationKit::NoticeRelay> relay = std::make_shared<IntegrationKit::NoticeRelay>();
    FoundationKit::DefaultsSuite defaults{"window", TestSupport::makeTempFolder("defaults")};
    std::shared_ptr<AsyncKit::TestClock> clock = std::make_shared<AsyncKit::TestClock>();
    int refusals = 0;
    // Declared last and so destroyed first, because the features above are lent to it through
    // held() without ownership.
    std::shared_ptr<MainWindowCoordinator> window;

    // The list is filled before a coordinator exists, so make() hands over recordings that are
    // already listed.
    explicit World(std::vector<Uuid> listed = {}) { recordings->listed = std::move(listed); }
    ~World()
    {
        // A test may end without having made a window. Finishing and draining happen in the
        // destructor's body, while the fakes that leftover tasks may touch are still alive.
        if (window) window->finish(false);
        drain();
    }

    // Makes the coordinator (reading the defaults as they are now), starts it and lets its tasks read.
    MainWindowCoordinator& start()
    {
        make();
        window->start();
        drain();
        return *window;
    }
    // On its own this leaves the coordinator unstarted, for tests that look at it or change
    // something before start. The fakes and the defaults stay the world's, whichever coordinator
    // uses them.
    MainWindowCoordinator& make()
    {
        MainWindowCoordinator::Features features{held(importer), held(settings), held(library), held(editor),
                                                 held(recording)};
        window = std::make_shared<MainWindowCoordinator>(std::move(features), recordings, nullptr, relay, &defaults,
                                                         clock, [this] { ++refusals; });
        return *window;
    }

    MainWindowState& state() { return window->state(); }

    // The name of the fake whose scene stands in the place or slot, or "nothing".
    template <class Where>
    static std::string shows(const Where& where)
    {
        const auto occupant = where->occupant();
        if (!occupant) return "nothing";
        // Each kind of fake coordinator is tried in turn, and an occupant that is none of the
        // three reads as "another".
        if (auto fake = std::dynamic_pointer_cast<FeatureFakes::FakeCoordinator>(occupant)) return fake->name();
        if (auto fake = std::dynamic_pointer_cast<FeatureFakes::FakeEditorCoordinator>(occupant)) return fake->name();
        if (auto fake = std::dynamic_pointer_cast<FeatureFakes::FakeSettingsCoordinator>(occupant)) return fake->name();
        return "another";
    }
    std::string main() const { return shows(window->mainPlace()); }
    static std::string editorOf(const Uuid& recording) { return FeatureFakes::FakeEditorFeature::sceneName(recording); }

    void change(IntegrationKit::RecordingsChange change)
    {
        window->recordingsDidChange(change);
        drain();
    }
    void trash(const Uuid& trashed, int listedAt, std::vector<Uuid> leftListed)
    {
        // The list changes before the notice goes out, so a coordinator that reads it while
        // handling the notice finds the recording already gone. putBack keeps the same order.
        recordings->listed = std::move(leftListed);
        change({IntegrationKit::RecordingsChange::Trashed{trashed, listedAt}});
    }
    void putBack(const Uuid& back, std::vector<Uuid> nowListed)
    {
        recordings->listed = std::move(nowListed);
        change({IntegrationKit::RecordingsChange::PutBack{back}});
    }
    void handle(const MainWindowSceneOutput& output)
    {
        window->handle(output);
        drain();
    }
};

// The messages logged on "app.vantrel.Vantrel.<category>".
inline std::vector<std::string> messages(const FoundationKit::LogCapture& capture, const std::string& category)
{
    std::vector<std::string> found;
    for (const auto& line : capture.lines()) {
        // The whole category has to match: "main" finds "app.vantrel.Vantrel.main" and nothing
        // longer.
        if (line.category == "app.vantrel.Vantrel." + category) found.push_back(line.message);
    }
    return found;
}

} // namespace MainWindowWorld

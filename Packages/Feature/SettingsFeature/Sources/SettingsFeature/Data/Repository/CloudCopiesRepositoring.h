#pragma once

#include <SettingsFeature/Domain/CloudCopies.h>
#include <SettingsFeature/Domain/NoRoomNotice.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

namespace SettingsFeature {

// The copy keeper as the settings module and the use cases see it. Every call enters the keeper's own serial
// context; none blocks the caller's thread.
class CloudCopiesRepositoring {
public:
    virtual ~CloudCopiesRepositoring() = default;

    // Applies the launch switch, reads the recordings, starts the first pass, then a pass on every change of
    // the list; ends when the list's stream ends or the calling task is cancelled.
    virtual AsyncKit::Task<void> run() = 0;
    // A new reader of the standing (newest unread only), given the current one at once.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<CloudCopies>> updates() = 0;
    // A new reader of every notice of want of room from now on.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<NoRoomNotice>> notices() = 0;
    // Stores a changed switch; switching on starts a pass that makes vanished copies again, switching off stops
    // the copy in flight.
    virtual AsyncKit::Task<void> setOn(bool on) = 0;
    // A fresh room question, the recordings read again and their files weighed.
    virtual AsyncKit::Task<void> measure() = 0;
    // At quit: stops the copy in flight within one block (its partial file removed, nothing noted) and starts
    // no more work. Answers once nothing of the keeper runs.
    virtual AsyncKit::Task<void> stop() = 0;
};

} // namespace SettingsFeature

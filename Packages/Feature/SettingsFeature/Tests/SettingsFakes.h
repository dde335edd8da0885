/*
 * Replaces the permission source and the copy keeper with versions a test can steer and inspect.
 * Each request for a stream creates a new one and stores its feeding end in a vector, so a test
 * picks a reader by the order of requests and yields to it. Other calls only leave a count or an
 * entry behind. Nothing here is locked, so calls and the test's reads must not overlap.
 */
#pragma once

#include <SettingsFeature/Data/LocalDataSource/PermissionsLocalDataSource.h>
#include <SettingsFeature/Data/Repository/CloudCopiesRepositoring.h>

#include <AsyncKit/Executor.h>

#include <vector>

namespace SettingsTests {

// The application's permission closures, recorded; each permissions() call opens a stream the test feeds.
struct FakePermissionsSource : SettingsFeature::PermissionsLocalDataSourcing {
    using Permissions = SettingsFeatureInterface::SettingsPermissions;

    // Mutable because the overrides that record into these fields are const.
    mutable std::vector<AsyncKit::AsyncStream<Permissions>::Continuation> feeds;
    mutable std::vector<SettingsFeatureInterface::SettingsPermission> asked;
    mutable int relaunches = 0;
    mutable int relaunchesOffMain = 0;
    // Read when a stream is made, so a change affects only later permissions() calls.
    AsyncKit::BufferingPolicy policy = AsyncKit::BufferingPolicy::unbounded();

    AsyncKit::AsyncStream<Permissions> permissions() const override
    {
        auto [stream, feed] = AsyncKit::AsyncStream<Permissions>::makeStream(policy);
        feeds.push_back(feed);
        // A structured binding is not moved implicitly on return, so the move is spelled out.
        return std::move(stream);
    }
    AsyncKit::Task<void> askForPermission(SettingsFeatureInterface::SettingsPermission permission) const override
    {
        asked.push_back(permission);
        co_return;
    }
    void relaunchApp() const override
    {
        ++relaunches;
        if (!AsyncKit::isMainThread()) ++relaunchesOffMain;
    }
};

// The copy keeper, recorded: each updates() reader starts from `current` and is kept for the test to feed;
// run() lasts until stop() or its task's cancellation.
struct FakeCopiesRepository : SettingsFeature::CloudCopiesRepositoring {
    using CloudCopies = SettingsFeature::CloudCopies;
    using NoRoomNotice = SettingsFeature::NoRoomNotice;

    CloudCopies current;
    std::vector<AsyncKit::AsyncStream<CloudCopies>::Continuation> readers;
    std::vector<AsyncKit::AsyncStream<NoRoomNotice>::Continuation> noticeReaders;
    std::vector<bool> switched;
    int measures = 0;
    int runs = 0;
    int runsEnded = 0;
    int stops = 0;
    // Replaced on each run(), so wait until runs has gone up before yielding to it.
    AsyncKit::AsyncStream<int>::Continuation runGate;

    AsyncKit::Task<void> run() override
    {
        ++runs;
        auto [gate, opener] = AsyncKit::AsyncStream<int>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        runGate = opener;
        // Resumes on a value or on the gate's finish; either way the run is counted as ended.
        co_await gate.next();
        ++runsEnded;
    }
    AsyncKit::Task<AsyncKit::AsyncStream<CloudCopies>> updates() override
    {
        // Keeps only the newest unread standing, while notices() below keeps every one until it is
        // read.
        auto [stream, feed] = AsyncKit::AsyncStream<CloudCopies>::makeStream(AsyncKit::BufferingPolicy::newest(1));
        // Yielded before the stream is handed out, so the reader's first next() already has a
        // value.
        feed.yield(current);
        readers.push_back(feed);
        co_return std::move(stream);
    }
    AsyncKit::Task<AsyncKit::AsyncStream<NoRoomNotice>> notices() override
    {
        auto [stream, feed] = AsyncKit::AsyncStream<NoRoomNotice>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        noticeReaders.push_back(feed);
        co_return std::move(stream);
    }
    AsyncKit::Task<void> setOn(bool on) override
    {
        switched.push_back(on);
        co_return;
    }
    AsyncKit::Task<void> measure() override
    {
        ++measures;
        co_return;
    }
    AsyncKit::Task<void> stop() override
    {
        ++stops;
        // Finishing the gate lets a waiting run() return.
        runGate.finish();
        co_return;
    }
};

} // namespace SettingsTests

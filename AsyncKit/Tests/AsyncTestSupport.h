#pragma once

#include <AsyncKit/AsyncKit.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

// Runs the event loop until the task has finished; the task's value, or its error rethrown.
template <class T>
T finishOf(const AsyncKit::TaskHandle<T>& handle, int timeoutMs = 20000)
{
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, timeoutMs)) << "the task did not finish";
    return handle.result();
}

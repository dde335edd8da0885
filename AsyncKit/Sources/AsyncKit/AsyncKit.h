#pragma once

// Tasks, executors, cancellation, single-reader streams, their fan-out and clocks.
#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/CancellationError.h>
#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Cores.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/Fanout.h>
#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/PoolExecutor.h>
#include <AsyncKit/SerialExecutor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskGroup.h>
#include <AsyncKit/TaskHandle.h>
#include <AsyncKit/TestClock.h>

#include <CaptureKit/CaptureSource.h>

#include <gtest/gtest.h>

using namespace CaptureKit;

TEST(CaptureSource, Placeholder) { SUCCEED(); }

#include <DesignKit/AppColor.h>

#include <gtest/gtest.h>

TEST(Placeholder, Builds) { EXPECT_TRUE(DesignKit::AppColor::ink().isValid()); }

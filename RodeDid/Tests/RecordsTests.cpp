#include "RodeDid/Take.h"

#include <gtest/gtest.h>

using namespace RodeDid;
namespace Json = FoundationKit::Json;

TEST(Records, DefaultsAreThoseOfANewTake)
{
    EXPECT_EQ(Backdrop{}, Backdrop::fromJson(Json::parse("{}")));
    EXPECT_EQ(CursorStyle{}, CursorStyle::fromJson(Json::parse("{}")));
}

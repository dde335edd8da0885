/*
 * Feeds Take::fromJson a take whose duration varies and checks which values it accepts. A refusal
 * has to arrive as Json::Error, since another exception type would escape the loop.
 */
#include <RodeDid/Take.h>

#include <FoundationKit/Json.h>

#include <gtest/gtest.h>

#include <string>

using namespace RodeDid;

namespace {

// The duration is pasted in as raw JSON text, so a case can hold a quoted string or a number too
// large for a double.
std::string takeWithDuration(const std::string& duration)
{
    return R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Recording","created":"2024-05-01T09:30:00Z",)"
           R"("duration":)" +
           duration +
           R"(,"source":{"kind":"display","title":"Screen","width":1920,"height":1080,"pixelWidth":1920,)"
           R"("pixelHeight":1080},"fps":60,"style":{}})";
}

} // namespace

// The pointer path's grid is sized by the duration, so only plausible ones are read.
TEST(TakeDuration, OnlyDurationsFromNoneToADayAreRead)
{
    // Both ends are included: 86400 is 24 * 60 * 60 seconds, and 86400.001 is already refused.
    const std::pair<const char*, bool> cases[] = {
        {"0", true},        {"12.5", true},      {"86400", true},    {"86400.001", false},
        {"-0.5", false},    {"1e300", false},    {"1e400", false},   {"\"12\"", false},
    };
    for (auto [duration, reads] : cases) {
        bool read = false;
        try {
            const Take take = Take::fromJson(FoundationKit::Json::parse(takeWithDuration(duration)));
            read = true;
            EXPECT_EQ(take.duration, std::stod(duration)) << duration;
        } catch (const FoundationKit::Json::Error&) {
        }
        EXPECT_EQ(read, reads) << duration;
    }
}

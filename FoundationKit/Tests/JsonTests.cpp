/*
 * Checks typed reading from parsed JSON and the form of written JSON. Readers differ in
 * strictness: required throws on a missing or unsuitable member, optional lets absence through but
 * not a wrong type, and lenient falls back. Writing must give the same text for the same content.
 */
#include "FoundationKit/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace FoundationKit;
using Json::Error;

TEST(Json, IntegersAreToldApartFromDoubles)
{
    auto doc = Json::parse(R"({"fps": 60, "whole": 60.0, "half": 60.5, "text": "1920", "big": 1e300})");
    EXPECT_EQ(Json::required<std::int64_t>(doc, "fps"), 60);
    // A double without a fraction counts as whole, so 60.0 gives 60. 60.5 and 1e300, which is
    // beyond 64 bits, are refused instead of being cut.
    EXPECT_EQ(Json::required<std::int64_t>(doc, "whole"), 60);
    EXPECT_THROW(Json::required<std::int64_t>(doc, "half"), Error);
    EXPECT_THROW(Json::required<std::int64_t>(doc, "text"), Error);
    EXPECT_THROW(Json::required<std::int64_t>(doc, "big"), Error);
    EXPECT_EQ(Json::required<double>(doc, "fps"), 60.0);
    EXPECT_EQ(Json::required<double>(doc, "half"), 60.5);
    EXPECT_THROW(Json::required<double>(doc, "text"), Error);
}

TEST(Json, NullReadsAsAbsent)
{
    auto doc = Json::parse(R"({"trimStart": null, "trimEnd": 3.5, "name": 4})");
    EXPECT_EQ(Json::optional<double>(doc, "trimStart"), std::nullopt);
    EXPECT_EQ(Json::optional<double>(doc, "missing"), std::nullopt);
    EXPECT_EQ(Json::optional<double>(doc, "trimEnd"), 3.5);
    EXPECT_THROW(Json::optional<std::string>(doc, "name"), Error);
    try {
        Json::required<double>(doc, "trimStart");
        FAIL();
    } catch (const Error& e) {
        // A null member is reported as missing, not as a value of the wrong type.
        EXPECT_EQ(e.kind(), Error::Kind::missing);
    }
    EXPECT_EQ(Json::lenient<std::string>(doc, "name", "fallback"), "fallback");
    // Asking a list for a member is an error, not an absent value.
    EXPECT_THROW(Json::member(Json::parse("[1]"), "x"), Error);
}

TEST(Json, UuidsAndDatesAreReadStrictly)
{
    auto doc = Json::parse(R"({"id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "bad": "{E621E1F8}",
                               "created": "2024-05-01T09:30:00Z", "late": "2024-05-01T09:30:00.250Z"})");
    EXPECT_EQ(Json::required<Uuid>(doc, "id").toString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_THROW(Json::required<Uuid>(doc, "bad"), Error);
    EXPECT_EQ(Json::required<Date>(doc, "created"), Date{1714555800});
    // The fraction makes this date unacceptable although it is otherwise well formed.
    EXPECT_THROW(Json::required<Date>(doc, "late"), Error);
}

TEST(Json, WritingIsSortedDeterministicAndRefusesNonFinite)
{
    Json::Value doc = Json::Value::object();
    Json::put(doc, "zoom", 1.6);
    Json::put(doc, "angle", std::string("a"));
    Json::put(doc, "fps", std::int64_t{60});
    // An empty optional adds no member at all, so the text below has no "trimStart".
    Json::put(doc, "trimStart", std::optional<double>{});
    Json::put(doc, "list", std::vector<double>{0.1, 2});
    // Keys come out sorted, not in the order they were put. The 2 in the list is written as 2.0,
    // so it still reads as a double.
    EXPECT_EQ(Json::write(doc, Json::Style::compact), R"({"angle":"a","fps":60,"list":[0.1,2.0],"zoom":1.6})");
    EXPECT_EQ(Json::write(doc, Json::Style::pretty), Json::write(Json::parse(Json::write(doc, Json::Style::pretty)),
                                                                 Json::Style::pretty));
    EXPECT_NE(Json::write(doc, Json::Style::pretty).find("\n  \"fps\": 60"), std::string::npos);

    // The bad number sits one level down, so the check has to reach nested values and not just the
    // top level.
    doc["nested"] = Json::Value::object();
    doc["nested"]["bad"] = std::numeric_limits<double>::infinity();
    EXPECT_THROW(Json::write(doc, Json::Style::compact), Error);
    doc["nested"]["bad"] = std::nan("");
    EXPECT_THROW(Json::write(doc, Json::Style::pretty), Error);
}

TEST(Json, MalformedTextIsAnError)
{
    for (const char* bad : {"", "{", "{\"a\":}", "nul", "{\"a\":1,}"}) {
        EXPECT_THROW(Json::parse(bad), Error) << bad;
    }
}

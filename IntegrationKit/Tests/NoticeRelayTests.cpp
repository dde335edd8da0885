/*
 * Checks the relay from both ends: closures from showNotice speak, and a hearer that appends to a
 * vector records what arrives. Comparing whole vectors of Said checks the kind of notice, the text
 * and the order together. The cases differ in when the hearer comes, before or after the notices,
 * and in whether the relay still lives.
 */
#include <IntegrationKit/NoticeRelay.h>

#include <gtest/gtest.h>

using namespace IntegrationKit;
using Said = NoticeRelay::Said;
using Source = NoticeRelay::Source;

TEST(NoticeRelay, EachSourceSpeaksInItsOwnWay)
{
    struct Case {
        Source source;
        Said said;
    };
    const std::vector<Case> cases = {
        {Source::editor, {Said::AtOnce{"e"}}},
        {Source::library, {Said::AtOnce{"e"}}},
        {Source::recording, {Said::AtOnce{"e"}}},
        {Source::importer, {Said::UnlessAnotherIs{"e"}}},
        {Source::settings, {Said::UnlessAnotherIs{"e"}}},
    };
    for (const auto& c : cases) {
        // A new relay for each case, so the hearer, which refers to this round's vector, does not
        // outlive it.
        auto relay = std::make_shared<NoticeRelay>();
        std::vector<Said> heard;
        relay->hear([&](const Said& said) { heard.push_back(said); });
        relay->showNotice(c.source)("e");
        EXPECT_EQ(heard, std::vector<Said>{c.said}) << int(c.source);
    }
}

TEST(NoticeRelay, WhatIsSaidBeforeTheWindowHearsArrivesInOrderThenNoticesGoStraightThrough)
{
    auto relay = std::make_shared<NoticeRelay>();
    relay->showNotice(Source::editor)("Could not save.");
    relay->showNotice(Source::importer)("Still bringing in.");
    std::vector<Said> heard;
    relay->hear([&](const Said& said) { heard.push_back(said); });
    relay->showNotice(Source::library)("Moved to the Trash.");
    EXPECT_EQ(heard, (std::vector<Said>{{Said::AtOnce{"Could not save."}}, {Said::UnlessAnotherIs{"Still bringing in."}},
                                        {Said::AtOnce{"Moved to the Trash."}}}));
    // A new hearer replaces the first.
    std::vector<Said> second;
    relay->hear([&](const Said& said) { second.push_back(said); });
    relay->showNotice(Source::settings)("x");
    // The first list stays at 3, two from the backlog and one said live; the last notice reaches
    // only the new hearer.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(second.size(), 1u);
}

TEST(NoticeRelay, NothingPassesOnceLetGoOrGone)
{
    auto relay = std::make_shared<NoticeRelay>();
    // One closure is used through the relay's whole life: while notices wait, after letGo, after a
    // hearer was refused, and after the relay is destroyed.
    auto say = relay->showNotice(Source::recording);
    say("before");
    relay->letGo();
    say("after");
    std::vector<Said> heard;
    relay->hear([&](const Said& said) { heard.push_back(said); });
    say("later");
    EXPECT_TRUE(heard.empty());
    // Drops the last owner. The closure holds the relay weakly, so its lock now fails and the call
    // returns.
    relay.reset();
    say("released"); // does nothing, and does not crash
}

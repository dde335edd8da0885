/*
 * Checks StopHotKey against a fake key that counts calls in a log and saves the installed handler,
 * so a test can press the key itself. Each log is declared before its key, because the fake keeps
 * a reference to it.
 */
#include <CaptureKit/StopHotKey.h>

#include <TestSupport.h>

#include <gtest/gtest.h>


using namespace CaptureKit;

namespace {

struct KeyLog {
    int installs = 0;
    int grabs = 0;
    int ungrabs = 0;
    bool refuse = false;
    std::function<void()> pressed;
};

class FakeKey : public GlobalHotKey {
public:
    explicit FakeKey(KeyLog& log) : log_(log) {}
    void install(std::function<void()> pressed) override
    {
        ++log_.installs;
        log_.pressed = std::move(pressed);
    }
    bool grab() override
    {
        ++log_.grabs;
        return !log_.refuse;
    }
    void ungrab() override { ++log_.ungrabs; }

private:
    KeyLog& log_;
};

} // namespace

TEST(StopHotKey, RegistersOnceAndInstallsItsHandlerOnce)
{
    KeyLog log;
    StopHotKey key(std::make_unique<FakeKey>(log));
    key.disable();  // before any enable: nothing
    EXPECT_EQ(log.ungrabs, 0);
    key.enable();
    // Enabling while already on must not grab again.
    key.enable();
    EXPECT_TRUE(key.isEnabled());
    EXPECT_EQ(log.grabs, 1);
    key.disable();
    EXPECT_FALSE(key.isEnabled());
    EXPECT_EQ(log.ungrabs, 1);
    key.enable();
    // Turning it back on grabs anew but keeps the first handler.
    EXPECT_EQ(log.installs, 1);
    EXPECT_EQ(log.grabs, 2);
}

TEST(StopHotKey, ARefusedGrabLeavesItOffAndAPressRunsTheActionLater)
{
    KeyLog log;
    log.refuse = true;
    StopHotKey key(std::make_unique<FakeKey>(log));
    key.enable();
    EXPECT_FALSE(key.isEnabled());
    log.refuse = false;
    key.enable();
    EXPECT_TRUE(key.isEnabled());

    log.pressed();  // no action set: nothing happens
    // Drains the press made without an action. Left queued, it could run after the action below is
    // set and count as a second press.
    QCoreApplication::processEvents();
    int presses = 0;
    key.action = [&] { ++presses; };
    log.pressed();
    EXPECT_EQ(presses, 0);  // never on the key's own stack
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presses == 1; }));
}

TEST(StopHotKey, LabelUsesTheLinuxKeyWords)
{
    EXPECT_EQ(StopHotKey::label(), QString("Ctrl+Alt+Meta+R"));
}

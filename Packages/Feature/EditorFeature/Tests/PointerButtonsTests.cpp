/*
 * Reads the real state of the primary button and Escape through the X server, with xdotool making
 * the presses. Waiting is needed because a press reaches the server from another process.
 */
#include <EditorFeature/Data/LocalDataSource/PointerButtonsLocalDataSource.h>

#include <CaptureKit/X11PointerSource.h>

#include <TestSupport.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace EditorFeature;

namespace {

void xdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
}

} // namespace

TEST(PointerButtons, WithoutADisplayEverythingReadsAsUp)
{
    std::optional<std::string> display;
    // Copied into a string, because unsetenv may leave the returned pointer dangling.
    if (const char* value = std::getenv("DISPLAY")) display = value;
    ::unsetenv("DISPLAY");
    PointerButtonsLocalDataSource buttons;
    // DISPLAY is put back before the reads, so it is the state at construction that decides.
    if (display) ::setenv("DISPLAY", display->c_str(), 1);
    EXPECT_FALSE(buttons.isPrimaryDown());
    EXPECT_FALSE(buttons.isEscapeDown());
    EXPECT_EQ(buttons.escapePresses(), 0);
}

TEST(X11_PointerButtons, ThePrimaryButtonAloneAndEscapeAsTheServerSeesThem)
{
    PointerButtonsLocalDataSource buttons;
    EXPECT_FALSE(buttons.isPrimaryDown());
    EXPECT_FALSE(buttons.isEscapeDown());

    xdotool({"mousedown", "1"});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return buttons.isPrimaryDown(); }));
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !buttons.isPrimaryDown(); }));

    xdotool({"mousedown", "3"});
    // A second source confirms that the server already sees the right button. Without it, the
    // primary button reading as up could simply mean the press had not arrived yet.
    CaptureKit::X11PointerSource probe;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        auto state = probe.state();
        return state && state->right;
    }));
    EXPECT_FALSE(buttons.isPrimaryDown()) << "the right button is not the primary one";
    xdotool({"mouseup", "3"});

    // A tap made while nobody reads is counted once, though the keymap never showed it.
    const int before = buttons.escapePresses();
    xdotool({"key", "Escape"});
    // The tap is already over, so only the count can tell of it.
    EXPECT_FALSE(buttons.isEscapeDown());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return buttons.escapePresses() == before + 1; }));

    xdotool({"keydown", "Escape"});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return buttons.isEscapeDown(); }));
    xdotool({"keyup", "Escape"});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !buttons.isEscapeDown(); }));
}

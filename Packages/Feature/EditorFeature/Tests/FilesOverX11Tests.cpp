#include <EditorFeature/Data/LocalDataSource/PointerButtonsLocalDataSource.h>
#include <EditorFeature/Domain/UseCase/EditorUseCases.h>
#include <EditorFeature/UI/Carrying/FilesOverReducer.h>

#include <StoreKit/TestStore.h>

#include <TestSupport.h>

#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace EditorFeature;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Files = FilesOverReducer;

namespace files_over_x11_tests {

// A fatal assertion leaves just the function it stands in, so after a failed call the test itself
// goes on to its next line.
void xdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
}

// Lets the button go however the test ends, so the tests after it find it up.
struct FilesOverButtonHeld {
    ~FilesOverButtonHeld() { QProcess::execute("xdotool", {"mouseup", "1"}); }
};

} // namespace files_over_x11_tests

using namespace files_over_x11_tests;

// The button as the X server reports it, asked every 0.03 s of real time: held, nothing is let go; up, the
// file over the tracks is let go once.
TEST(X11_FilesOver, TheRealButtonHeldAndLetGo)
{
    auto buttons = std::make_shared<PointerButtonsLocalDataSource>();
    // The other sources can be null because the button's use case is the single one taken from
    // this set.
    const EditorUseCases live = EditorUseCases::live(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, buttons, nullptr, nullptr, nullptr, nullptr, {},
                                                     std::nullopt);
    // Declared before the press, so that the button is released even if the assertion below ends
    // the test early.
    FilesOverButtonHeld letGoAtTheEnd;
    xdotool({"mousedown", "1"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return buttons->isPrimaryDown(); }));

    const std::filesystem::path file = "/home/me/Videos/take.mov";
    const FoundationKit::Point point{200, 60};
    {
        TestStore<Files> store(Files::State{}, Files{}, [&](DependencyValues& values) {
            // Puts real time in place of the test clock; otherwise the watch would wait for a
            // clock that nobody advances.
            values.set(StoreKit::EffectClock::liveValue());
            values.set(live.isMouseDown);
        });
        store.send(Files::Internal{Files::Over{point, {file}, 1, false}}, [&](auto& state) {
            state.isWatchingFiles = true;
            state.filesOver = FilesOverViewModel{{file}, {Carried::FileKind::video}};
        });
        store.receive(Files::Delegate{Files::CarryingChanged{}});
        store.receive(Files::Delegate{Files::OverPoint{point}});

        QDeadlineTimer held(500);
        // Ends as soon as any action arrives, or after half a second, which leaves room for about
        // sixteen askings with the button held.
        TestSupport::waitUntil([&] { return held.hasExpired() || !store.pending().empty(); }, 2000);
        EXPECT_TRUE(store.pending().empty()) << "let go while the button was held";

        xdotool({"mouseup", "1"});
        store.receive(Files::Internal{Files::MouseUp{}}, [](auto& state) {
            state.isWatchingFiles = false;
            state.filesOver.reset();
        });
        store.receive(Files::Delegate{Files::MouseLetGo{{file}}});
    }
    EXPECT_FALSE(buttons->isPrimaryDown());
}

#include "TakeRunSupport.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/DefaultsSuite.h>

#include <TestSupport.h>

#include <QLabel>

using namespace TakeRun;

namespace damaged_settings_run_tests {

const std::string damagedSettingsRun = "damaged-settings";

QString cornerText()
{
    auto* label = findShown<QLabel>([](QLabel* label) { return label->objectName() == "problemText"; });
    return label ? label->text() : QString();
}

// The chips of the new-recording screen with these titles that read as chosen.
int chosenAmong(std::initializer_list<const char*> titles)
{
    int chosen = 0;
    for (const char* title : titles)
        if (auto* found = chip(title); found && found->isChosen()) ++chosen;
    return chosen;
}

struct Damage {
    const char* name;
    std::string text;
    // What the notice says of it.
    const char* why;
    std::optional<std::int64_t> countdownAfter;
    std::optional<std::int64_t> fpsAfter;
};

const std::string whole = R"({"countdown": {"integer": 0}, "fps": {"integer": 30}})";

const std::vector<Damage>& damages()
{
    static const std::vector<Damage> all{
        {"CutShort", whole.substr(0, 20), "could not be read (it is cut short or damaged)", std::nullopt, std::nullopt},
        {"Empty", "", "could not be read (it is empty)", std::nullopt, std::nullopt},
        {"RandomBytes", std::string("\x8f\x01\xfe{\x00\x9c\xff\x7f", 8), "could not be read (it is cut short or damaged)",
         std::nullopt, std::nullopt},
        {"AList", R"([{"countdown": {"integer": 0}}])", "could not be read (it does not hold a set of settings)",
         std::nullopt, std::nullopt},
        {"WrongTypeTags", R"({"countdown": {"number": 0}, "fps": {"integer": "thirty"}})",
         R"(could not be read (the value of "countdown", "fps" is not one that can be read))", std::nullopt, std::nullopt},
        {"TheLargestCountdown", R"({"countdown": {"integer": 9223372036854775807}})",
         "set to the nearest one: a countdown of 9223372036854775807 seconds is now 3 seconds", 3, std::nullopt},
        {"TheLowestCountdown", R"({"countdown": {"integer": -2147483648}})",
         "set to the nearest one: a countdown of -2147483648 seconds is now none", 0, std::nullopt},
        // Both at once: the copy kept is the file as it was, not the one written back after the first mend.
        {"AWrongTagAndARateNotOffered", R"({"fps": {"integer": 50}, "countdown": {"integr": 3}})",
         R"(could not be read (the value of "countdown" is not one that can be read), so the choices in it were )"
         "reset. They held a choice that the program does not offer, so it was set to the nearest one: a frame rate "
         "of 50 fps is now 60 fps",
         std::nullopt, 60},
    };
    return all;
}

class DamagedSettings : public ::testing::TestWithParam<std::size_t> {};

// Each way a settings file is found damaged, one program start each: the program starts, keeps the damaged
// file beside it, says once that the choices were reset, or set to the nearest one offered, and why, and the
// new-recording screen shows one choice of each row, one that exists. What was set is written back.
TEST_P(DamagedSettings, StartsKeepsACopySaysItOnceAndShowsOnlyChoicesThatExist)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const Damage& c = damages().at(GetParam());
    freshUser();
    const auto file = fs::path(std::getenv("XDG_CONFIG_HOME")) / "vantrel" / "app.vantrel.Vantrel.tests.json";
    fs::create_directories(file.parent_path());
    FoundationKit::writeFileAtomically(file, c.text);
    keepLog();
    {
        auto running = launchShown();
        ASSERT_TRUE(running->window->isVisible());
        const QString said = "Your settings ";
        ASSERT_TRUE(TestSupport::waitUntil([&] { return cornerText().contains(said); }, 20000)) << log();
        grabScreen(damagedSettingsRun, std::string(c.name) + "-1-said");
        EXPECT_TRUE(cornerText().contains(QString::fromUtf8(c.why))) << cornerText().toStdString();
        EXPECT_TRUE(cornerText().contains(QString::fromStdString(file.string() + ".damaged"))) << cornerText().toStdString();
        EXPECT_EQ(FoundationKit::readFile(file.string() + ".damaged"), c.text);
        click(shownNamed("closeNotice"));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !cornerText().contains(said); }, 10000));
        press("ctrl+n");
        ASSERT_TRUE(TestSupport::waitUntil([] {
            auto* start = shownNamed("startRecording");
            return start && start->isEnabled() && chip("3 seconds") && chip("30 fps");
        }, 20000)) << log();
        pause(300);
        grabScreen(damagedSettingsRun, std::string(c.name) + "-2-choices");
        EXPECT_EQ(chosenAmong({"None", "3 seconds"}), 1);
        EXPECT_EQ(chosenAmong({"30 fps", "60 fps"}), 1);
        EXPECT_FALSE(cornerText().contains(said)) << "said twice";
        FoundationKit::DefaultsSuite reread("app.vantrel.Vantrel.tests", file.parent_path());
        if (c.countdownAfter) EXPECT_EQ(reread.integer("countdown"), c.countdownAfter);
        if (c.fpsAfter) EXPECT_EQ(reread.integer("fps"), c.fpsAfter);
        EXPECT_EQ(reread.takeDamage(), std::nullopt) << "written back whole";
    }
    stopKeepingLog();
}

INSTANTIATE_TEST_SUITE_P(X11_Damages, DamagedSettings, ::testing::Range<std::size_t>(0, damages().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(damages()[info.param].name); });

} // namespace damaged_settings_run_tests

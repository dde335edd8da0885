#include <TestSupport.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(Program, ExportsTheIconWithoutAWindowAndReportsToolsNotBuilt)
{
    const auto folder = TestSupport::makeTempFolder("icon");
    QProcess icon;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_EXPORT_ICON", QString::fromStdString((folder / "icon.png").string()));
    icon.setProcessEnvironment(environment);
    icon.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(icon.waitForFinished(60000));
    EXPECT_EQ(icon.exitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "icon.png"));

    QProcess tool;
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_MATCH", "a.mov,b.mov");
    tool.setProcessEnvironment(environment);
    tool.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 2);
    EXPECT_TRUE(tool.readAllStandardError().contains("not built yet"));
}

TEST(X11_Program, StartsShowsItsWindowAndQuitsThroughCtrlQInOrder)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    const auto library = TestSupport::makeTempFolder("library");
    QProcess vantrel;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_LIBRARY", QString::fromStdString(library.string()));
    environment.insert("QT_LOGGING_RULES", "app.vantrel.Vantrel.*=true");
    environment.remove("QT_QPA_PLATFORM");
    vantrel.setProcessEnvironment(environment);
    vantrel.setProcessChannelMode(QProcess::SeparateChannels);
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForStarted(20000));
    const QString pid = QString::number(vantrel.processId());

    QString window;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        window = run(xdotool, {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
        return !window.isEmpty();
    }, 60000)) << vantrel.readAllStandardError().toStdString();

    // Other tests share the display and may take the focus: activate and press until the program ends.
    bool ended = false;
    for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
        run(xdotool, {"windowactivate", "--sync", window});
        run(xdotool, {"key", "--clearmodifiers", "ctrl+q"});
        ended = vantrel.waitForFinished(3000);
    }
    if (!ended) {
        vantrel.kill();
        vantrel.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << vantrel.readAllStandardError().toStdString();
    EXPECT_EQ(vantrel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vantrel.exitCode(), 0);

    const QString log = QString::fromUtf8(vantrel.readAllStandardError());
    QStringList steps;
    for (const QString& line : log.split('\n')) {
        if (line.contains("quit:")) steps << line.section("quit:", 1).trimmed();
    }
    EXPECT_EQ(steps, (QStringList{"saving takes", "finishing the recording and the editor", "the recording has finished",
                                  "the editor has finished", "ending"}))
        << log.toStdString();
}

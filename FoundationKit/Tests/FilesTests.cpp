/*
 * Exercises atomic file replacement, the typed settings store, log capture and the process's
 * temporary folder against real files. Most tests work in a fresh folder, so counting its entries
 * shows whether anything was left behind. What was saved is checked through a second DefaultsSuite
 * or a separate process, because the instance that wrote a value may answer from memory. The probe
 * programs are started from paths given as macros, and their standard output is compared word for
 * word or read as a path.
 */
#include "FoundationKit/AtomicFile.h"
#include "FoundationKit/DefaultsSuite.h"
#include "FoundationKit/Log.h"
#include "FoundationKit/TemporaryFolder.h"

#include "TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <thread>

using namespace FoundationKit;

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaries)
{
    auto folder = TestSupport::makeTempFolder();
    auto target = folder / "take.json";
    // The first text is the longer one, so that a write over the old bytes without cutting the
    // file would leave a visible tail after "second".
    writeFileAtomically(target, "first version, longer than the second");
    writeFileAtomically(target, "second");
    EXPECT_EQ(readFile(target), "second");
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, AFailedWriteKeepsWhatWasThere)
{
    auto folder = TestSupport::makeTempFolder();
    // The target's folder is missing: nothing can be created.
    EXPECT_THROW(writeFileAtomically(folder / "missing" / "take.json", "x"), FileError);

    // The target is a non-empty folder: the rename fails and the folder and its file survive.
    auto occupied = folder / "occupied";
    std::filesystem::create_directories(occupied);
    writeFileAtomically(occupied / "inside", "kept");
    try {
        writeFileAtomically(occupied, "new");
        // FAIL returns from the test, so the checks after the catch run only once the expected
        // error was thrown.
        FAIL() << "replacing a folder must fail";
    } catch (const FileError& error) {
        // The kind is checked as well, so that an earlier failure, such as the missing folder
        // above, cannot stand in for a failed rename.
        EXPECT_EQ(error.kind(), FileError::Kind::cannotReplace);
        EXPECT_FALSE(error.message().empty());
    }
    EXPECT_EQ(readFile(occupied / "inside"), "kept");
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    // The one entry is "occupied" itself. The iterator does not descend, so "inside" is not
    // counted, and a temporary beside the target would make it 2.
    EXPECT_EQ(entries, 1) << "no temporary file may be left behind";
}

TEST(DefaultsSuite, SuiteNameFollowsTheEnvironment)
{
    using Env = std::map<std::string, std::string>;
    // The environment is passed in as a map, so these cases neither depend on the variables of the
    // test run nor change them.
    EXPECT_EQ(DefaultsSuite::tavroSuiteName(Env{}), std::nullopt);
    EXPECT_EQ(DefaultsSuite::tavroSuiteName(Env{{"HOME", "/root"}}), std::nullopt);
    // Presence decides, not content: a variable set to an empty text still selects the test suite.
    EXPECT_EQ(DefaultsSuite::tavroSuiteName(Env{{"VANTREL_SELFTEST", ""}}), "app.vantrel.Vantrel.tests");
    EXPECT_EQ(DefaultsSuite::tavroSuiteName(Env{{"VANTREL_LIBRARY", "/x"}}), "app.vantrel.Vantrel.tests");
}

TEST(DefaultsSuite, ValuesKeepTheirTypesAcrossProcesses)
{
    auto folder = TestSupport::makeTempFolder();
    {
        // The inner block ends this instance before the probe starts, so the probe can only see
        // what reached the disk.
        DefaultsSuite suite("app.vantrel.Vantrel.tests", folder);
        EXPECT_TRUE(suite.set("flag", true));
        EXPECT_TRUE(suite.set("count", std::int64_t{42}));
        // A whole-valued double is the hard case: written as a bare 1 it could come back as an
        // integer. The probe must still report it as a double.
        EXPECT_TRUE(suite.set("ratio", 1.0));
        EXPECT_TRUE(suite.set("name", std::string("Entwurf 2")));
        // The length is given because the first byte is zero, where a constructor that looks for a
        // terminator would stop. The three bytes come back from the probe as 00ff7b.
        EXPECT_TRUE(suite.set("blob", QByteArray("\x00\xff{", 3)));

        // A value of another type reads as absent.
        EXPECT_EQ(suite.integer("ratio"), std::nullopt);
        // Even a lossless conversion is refused: 42 fits a double exactly, yet the integer reads
        // as absent here.
        EXPECT_EQ(suite.doubleValue("count"), std::nullopt);
        EXPECT_EQ(suite.data("name"), std::nullopt);
        EXPECT_EQ(suite.string("blob"), std::nullopt);
        EXPECT_EQ(suite.boolValue("count"), std::nullopt);
        EXPECT_EQ(suite.doubleValue("ratio"), 1.0);
    }

    QProcess probe;
    // The probe takes the suite name, the folder and then the keys, and answers one line per key
    // in this order. "missing" was not set above, so its line must say absent.
    probe.start(DEFAULTS_PROBE, {"app.vantrel.Vantrel.tests", QString::fromStdString(folder.string()), "flag",
                                 "count", "ratio", "name", "blob", "missing"});
    ASSERT_TRUE(probe.waitForFinished(10000));
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(),
              "flag bool true\ncount integer 42\nratio double 1\nname string Entwurf 2\nblob data 00ff7b\n"
              "missing absent\n");
}

TEST(DefaultsSuite, RemovingAndRereading)
{
    auto folder = TestSupport::makeTempFolder();
    DefaultsSuite first("suite", folder);
    first.set("a", std::int64_t{1});
    first.set("b", std::int64_t{2});
    first.remove("a");
    DefaultsSuite second("suite", folder);
    EXPECT_EQ(second.integer("a"), std::nullopt);
    EXPECT_EQ(second.integer("b"), 2);
    first.set("b", std::int64_t{3});
    // The second instance loaded the file while "b" was still 2. reload() reads it again, so the
    // check does not depend on instances noticing each other's writes.
    second.reload();
    EXPECT_EQ(second.integer("b"), 3);
}

TEST(DefaultsSuite, ADamagedFileReadsEmptyAndIsReplacedOnWrite)
{
    auto folder = TestSupport::makeTempFolder();
    writeFileAtomically(folder / "suite.json", "{not json");
    DefaultsSuite suite("suite", folder);
    EXPECT_EQ(suite.value("anything"), std::nullopt);
    // Damage must not block saving: the write succeeds and leaves a file that a new instance can
    // read.
    EXPECT_TRUE(suite.set("k", std::string("v")));
    EXPECT_EQ(DefaultsSuite("suite", folder).string("k"), "v");
}

// A file that cannot be read whole is kept beside it (one copy, the latest), what could be read of it stays and
// is written back, and why is told once.
TEST(DefaultsSuite, ADamagedFileIsKeptBesideItAndWhyIsToldOnce)
{
    // Half of these 58 characters ends just after the comma behind the first entry, so the "cut
    // short" case never reaches "webcam".
    const std::string whole = R"({"countdown": {"integer": 0}, "webcam": {"string": "cam"}})";
    // `text` is what lies on disk, `why` the exact reason expected, and `webcamAfter` what is left
    // of one setting; it is empty where nothing could be recovered.
    struct Case {
        const char* name;
        std::string text;
        const char* why;
        std::optional<std::string> webcamAfter;
    };
    // Only the last case is valid JSON holding an object, so its entries are judged one by one.
    // One has an unknown tag and one a text under "double"; both are named in the reason, while
    // "webcam" survives.
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2), "it is cut short or damaged", std::nullopt},
        {"empty", "", "it is empty", std::nullopt},
        {"random bytes", std::string("\x8f\x01\xfe{\x00\x9c\xff\x7f", 8), "it is cut short or damaged", std::nullopt},
        {"a list", R"([{"countdown": {"integer": 0}}])", "it does not hold a set of settings", std::nullopt},
        {"wrong type tags", R"({"countdown": {"integr": 0}, "fps": {"double": "sixty"}, "webcam": {"string": "cam"}})",
         R"(the value of "countdown", "fps" is not one that can be read)", "cam"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = TestSupport::makeTempFolder();
        writeFileAtomically(folder / "suite.json", "an older damage");
        // A copy from earlier damage is already there, so the checks below show that new damage
        // replaces it instead of adding another.
        writeFileAtomically(folder / "suite.json.damaged", "an older damage");
        writeFileAtomically(folder / "suite.json", c.text);
        DefaultsSuite suite("suite", folder);
        EXPECT_EQ(suite.takeDamage(), std::optional<std::string>(c.why));
        // Taking the reason also clears it, so a second call on the same instance answers nothing.
        EXPECT_EQ(suite.takeDamage(), std::nullopt) << "told once";
        EXPECT_EQ(suite.string("webcam"), c.webcamAfter);
        EXPECT_EQ(suite.damagedPath(), folder / "suite.json.damaged");
        // The copy must match byte for byte, including the zero byte in the random case.
        EXPECT_EQ(readFile(folder / "suite.json.damaged"), c.text);
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            copies += entry.path().filename().string().find("damaged") != std::string::npos;
        EXPECT_EQ(copies, 1);
        // Written back: the next start reads it whole and says nothing.
        DefaultsSuite next("suite", folder);
        EXPECT_EQ(next.takeDamage(), std::nullopt);
        EXPECT_EQ(next.string("webcam"), c.webcamAfter);
    }
    auto folder = TestSupport::makeTempFolder();
    writeFileAtomically(folder / "suite.json", whole);
    // A sound file is the counterpart: no reason is given and no copy is made.
    DefaultsSuite sound("suite", folder);
    EXPECT_EQ(sound.takeDamage(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder / "suite.json.damaged"));
}

TEST(DefaultsSuite, OneInstancePerNameSoNoWriterUndoesAnother)
{
    auto& window = DefaultsSuite::named("app.vantrel.Vantrel.tests.shared");
    auto& editor = DefaultsSuite::named("app.vantrel.Vantrel.tests.shared");
    EXPECT_EQ(&window, &editor);
    // The shared suite is reached by its own accessor or by its name, and both must lead to the
    // same object.
    EXPECT_EQ(&DefaultsSuite::named(DefaultsSuite::tavro().name()), &DefaultsSuite::tavro());
    EXPECT_NE(&DefaultsSuite::named("app.vantrel.Vantrel.tests.other"), &window);

    // Two settings are written through the two references. Separate instances with their own
    // snapshots could let the second save drop the first value.
    editor.set("tracksHeight", 220.0);
    window.set("sideWidth", 300.0);
    // Constructed directly and not through named(), so this is a separate object that has to read
    // the saved file.
    DefaultsSuite reread("app.vantrel.Vantrel.tests.shared");
    EXPECT_EQ(reread.doubleValue("tracksHeight"), 220.0);
    EXPECT_EQ(reread.doubleValue("sideWidth"), 300.0);
}

TEST(DefaultsSuite, WritersOnManyThreadsLoseNothing)
{
    auto folder = TestSupport::makeTempFolder();
    DefaultsSuite suite("suite", folder);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop changes it while the thread runs. `suite` is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            // Every thread writes keys of its own, 100 in all, so a save based on an outdated
            // state would show up as an absent key.
            for (int i = 0; i < 25; ++i) suite.set("k" + std::to_string(t) + "_" + std::to_string(i), std::int64_t{i});
        });
    }
    for (auto& thread : threads) thread.join();
    DefaultsSuite reread("suite", folder);
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i) EXPECT_EQ(reread.integer("k" + std::to_string(t) + "_" + std::to_string(i)), i);
    }
}

TEST(Log, CategoriesAreNamedAfterTheBundleAndCanBeCaptured)
{
    // The capture has to exist before the message is logged, or there would be nothing to find.
    LogCapture capture;
    qCInfo(logCategory("window")) << "Window placed";
    EXPECT_STREQ(logCategory("window").categoryName(), "app.vantrel.Vantrel.window");
    EXPECT_TRUE(capture.contains("app.vantrel.Vantrel.window", "Window placed"));
    EXPECT_FALSE(capture.contains("app.vantrel.Vantrel.layout", "Window placed"));
}

TEST(TemporaryFolder, OneFolderOfTheUsersOwnGoneWithItsFilesAtANormalExit)
{
    const auto folder = temporaryFolder();
    EXPECT_EQ(temporaryFolder(), folder) << "made once";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The mask drops the set-id and sticky bits, so only the read, write and execute bits are
    // compared: all for the owner, none for anyone else.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // Another process, under a temporary folder of the test's own.
    auto base = TestSupport::makeTempFolder("tmpdir");
    QProcess probe;
    // The probe inherits the whole environment with only TMPDIR changed, so it still finds
    // whatever else it needs to start.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", QString::fromStdString(base.string()));
    probe.setProcessEnvironment(environment);
    probe.start(TEMPORARY_FOLDER_PROBE, {});
    ASSERT_TRUE(probe.waitForFinished(10000));
    // The folder is removed at a normal exit, so the last check means something only if the probe
    // ended that way.
    ASSERT_EQ(probe.exitCode(), 0);
    const std::filesystem::path made = probe.readAllStandardOutput().trimmed().toStdString();
    EXPECT_EQ(made.parent_path(), base);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(made.filename().string().rfind("vantrel-", 0), 0u) << made;
    EXPECT_FALSE(std::filesystem::exists(made)) << "removed, with the file in it";
}

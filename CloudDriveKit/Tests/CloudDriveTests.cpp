/*
 * Runs CloudDrive on real files in temporary folders and compares both the outcome it returns and
 * what is left on disk. The copy tests put the source beside the target folder, so a listing of
 * that folder shows just the standing files and whatever the copy added, hidden leftovers
 * included. Two things reach beyond a single call: the hook set before a name is taken belongs to
 * the class and has to be cleared again, and the file size limit belongs to a process, so that
 * test runs a separate probe program. The remaining tests feed tables of errors, quota texts and
 * paths to the functions that judge them.
 */
#include <CloudDriveKit/CloudDrive.h>

#include <TestSupport.h>

#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using CloudDriveKit::CloudDrive;
namespace fs = std::filesystem;

namespace {

using Outcome = CloudDrive::CopyOutcome;

// Replaces the file's whole content if it exists already. The stream closes on return, so the size
// and bytes can be looked at right after the call.
void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so a comparison with non-empty bytes also
// proves that the file is there.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name in the folder, hidden ones included.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    // Iterating a missing folder would throw. An empty set therefore stands for a missing folder
    // as well as an empty one.
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The same seed gives the same bytes on each run; the cast keeps the low eight bits of each number
// drawn.
std::string noise(std::size_t bytes, unsigned seed)
{
    std::mt19937 random(seed);
    std::string text(bytes, '\0');
    for (auto& c : text) c = char(random());
    return text;
}

// Builds the expected outcome of a successful copy. `made` is true when a new file was written and
// false when an equal file already stood there and was taken as the copy.
Outcome kept(const std::string& name, std::int64_t bytes, bool made)
{
    return Outcome::kept(name, CloudDrive::Seen{CloudDrive::Standing::kept(), bytes}, made);
}

} // namespace

TEST(CloudCopy, FindsAFreeNameAnEqualFileOrNoRoom)
{
    struct Case {
        const char* what;
        std::string source;                               // the file copied, as "clip.mov"
        std::vector<std::pair<std::string, std::string>> standing; // files in the folder before
        // Bytes free in the cloud folder. Without a value the copy goes ahead unchecked, while 0
        // leaves no room for a new file but still lets an equal one be found.
        std::optional<std::int64_t> room;
        Outcome expected;
        std::set<std::string> after; // the folder's names after
    };
    // Ten bytes, which is the 10 in the outcomes below. "9876543210" has the same length, so only
    // a comparison of the bytes can tell the two apart.
    const std::string clip = "0123456789";
    // In the first case the standing files hold 5 and 1 bytes, neither equal to the source's 10,
    // so the search passes "clip.mov" and "clip 2.mov" and ends at "clip 3.mov". The number goes
    // before the extension, or at the end of a name that has none. Room of exactly 10 is enough; 9
    // is not, and the folder stays empty.
    const std::vector<Case> cases = {
        {"taken names of other sizes", "clip.mov", {{"clip.mov", "12345"}, {"clip 2.mov", "1"}}, std::nullopt,
         kept("clip 3.mov", 10, true), {"clip.mov", "clip 2.mov", "clip 3.mov"}},
        {"a name without an extension", "notes", {{"notes", "12345"}}, std::nullopt, kept("notes 2", 10, true),
         {"notes", "notes 2"}},
        {"an equal file needs no room", "clip.mov", {{"clip.mov", clip}}, 0, kept("clip.mov", 10, false), {"clip.mov"}},
        {"an equal size with other bytes", "clip.mov", {{"clip.mov", "9876543210"}}, 0, Outcome::noRoom(10),
         {"clip.mov"}},
        {"same size, other bytes, copied on", "clip.mov", {{"clip.mov", "9876543210"}}, std::nullopt,
         kept("clip 2.mov", 10, true), {"clip.mov", "clip 2.mov"}},
        {"room equal to the size", "clip.mov", {}, 10, kept("clip.mov", 10, true), {"clip.mov"}},
        {"one byte short", "clip.mov", {}, 9, Outcome::noRoom(10), {}},
        {"no room figure", "clip.mov", {}, std::nullopt, kept("clip.mov", 10, true), {"clip.mov"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto root = TestSupport::makeTempFolder("copy");
        const auto source = root / c.source;
        writeFile(source, clip);
        const auto folder = root / "copies";
        fs::create_directories(folder);
        for (const auto& [name, bytes] : c.standing) writeFile(folder / name, bytes);
        // Taken after the last standing file is written and before the copy, so that a file
        // rewritten with its own bytes can show as a changed time.
        std::map<std::string, fs::file_time_type> before;
        for (const auto& [name, bytes] : c.standing) before[name] = fs::last_write_time(folder / name);

        EXPECT_EQ(CloudDrive::copy(source, c.source, folder, c.room), c.expected);
        EXPECT_EQ(namesIn(folder), c.after);
        for (const auto& [name, bytes] : c.standing) {
            EXPECT_EQ(readFile(folder / name), bytes) << name;
            EXPECT_EQ(fs::last_write_time(folder / name), before[name]) << name;
        }
        // A noRoom case names no file and skips this check. Where nothing new was made, the name
        // is that of the standing equal file, which must hold the source's bytes too.
        if (const auto* made = std::get_if<Outcome::Kept>(&c.expected.value))
            EXPECT_EQ(readFile(folder / made->name), clip);
        EXPECT_EQ(readFile(source), clip);
    }
}

TEST(CloudCopy, MissingSourceFailsBeforeTheFolderIsMadeAndAMissingFolderIsMade)
{
    const auto root = TestSupport::makeTempFolder("copy");
    const auto folder = root / "deep" / "er" / "copies";
    EXPECT_EQ(CloudDrive::copy(root / "gone.mov", "gone.mov", folder, std::nullopt),
              Outcome::failed("gone.mov can no longer be read."));
    // Looks at the topmost missing parent, so not even a part of the path may have been made for a
    // source that cannot be read.
    EXPECT_FALSE(fs::exists(root / "deep"));

    writeFile(root / "here.mov", "abc");
    // The copy takes its name from the second argument, not from the source's path, and makes all
    // three missing folder levels.
    EXPECT_EQ(CloudDrive::copy(root / "here.mov", "Named.mov", folder, std::nullopt), kept("Named.mov", 3, true));
    EXPECT_EQ(readFile(folder / "Named.mov"), "abc");

    // A pipe under the source's name would hold the copy for ever: it is not read at all.
    ASSERT_EQ(::mkfifo((root / "pipe.mov").c_str(), 0644), 0);
    EXPECT_EQ(CloudDrive::copy(root / "pipe.mov", "pipe.mov", folder, std::nullopt),
              Outcome::failed("pipe.mov can no longer be read."));
    // The one name is left from the copy above; the pipe added neither a file nor a partial one.
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"Named.mov"});
}

TEST(CloudCopy, ANameTakenJustBeforeTheCopyTakesItIsLeftAlone)
{
    const auto root = TestSupport::makeTempFolder("copy");
    writeFile(root / "clip.mov", "the copy");
    const auto folder = root / "copies";
    int calls = 0;
    // The hook gets the path about to be taken. Only the first call puts a file there, so
    // "clip.mov" is lost to it and the next candidate, "clip 2.mov", stays free. The folder must
    // exist by then, or the hook's write would come to nothing.
    CloudDrive::setBeforeTakingName([&calls](const fs::path& path) {
        if (calls++ == 0) writeFile(path, "someone else's");
    });
    const auto outcome = CloudDrive::copy(root / "clip.mov", "clip.mov", folder, std::nullopt);
    // The hook outlives this test and refers to its local counter, so it is cleared before
    // anything else can copy.
    CloudDrive::setBeforeTakingName({});
    EXPECT_EQ(outcome, kept("clip 2.mov", 8, true));
    EXPECT_EQ(readFile(folder / "clip.mov"), "someone else's");
    EXPECT_EQ(readFile(folder / "clip 2.mov"), "the copy");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"clip.mov", "clip 2.mov"}));
}

TEST(CloudCopy, AStopAfterTheFirstBlockLeavesOnlyTheSource)
{
    const auto root = TestSupport::makeTempFolder("copy");
    // Three full blocks and five bytes more, so plenty is still unwritten when the stop comes
    // after the first block.
    const std::string bytes = noise(3 * CloudDrive::blockBytes + 5, 7);
    writeFile(root / "big.mov", bytes);
    const auto folder = root / "copies";
    fs::create_directories(folder);
    // Asked at the name, then before each block: the third question comes after the first block was written.
    int asked = 0;
    const auto outcome = CloudDrive::copy(root / "big.mov", "big.mov", folder, std::nullopt, [&asked] { return ++asked >= 3; });
    // Exactly three also shows that no further question follows the one answered with a stop.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(outcome, Outcome::failed("The copy was stopped."));
    // Hidden names count as well, so a temporary file left by the stopped copy would fail here.
    EXPECT_TRUE(namesIn(folder).empty());
    EXPECT_EQ(readFile(root / "big.mov"), bytes);
}

TEST(CloudCopy, AWriteFailingMidwayLeavesOnlyTheSource)
{
    const auto root = TestSupport::makeTempFolder("copy");
    const std::string bytes = noise(2 * CloudDrive::blockBytes, 9);
    writeFile(root / "big.mov", bytes);
    const auto folder = root / "copies";
    fs::create_directories(folder);
    // The size limit holds for a whole process. Set here, it would also hit the files written by
    // the other tests.
    QProcess probe;
    // The last argument is the limit in bytes. The file is two blocks long and the limit one block
    // plus 100, so the first block fits and the second runs past it.
    probe.start(CLOUD_COPY_PROBE, {QString::fromStdString((root / "big.mov").string()), "big.mov",
                                   QString::fromStdString(folder.string()), QString::number(CloudDrive::blockBytes + 100)});
    // Without a finished probe its exit code and output mean nothing, so the test ends here.
    ASSERT_TRUE(probe.waitForFinished(30000));
    // The probe exits with 0 whatever the copy's outcome, and with 2 or 3 when its arguments or
    // the limit fail. The outcome itself is in the printed line.
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(), "failed the file is too large for the disk of the cloud folder.");
    EXPECT_TRUE(namesIn(folder).empty());
    EXPECT_EQ(readFile(root / "big.mov"), bytes);
}

TEST(CloudDrive, TellsRefusalsFromOtherErrorsThroughNestedCauses)
{
    // Wraps a cause in a plain runtime_error. The cause has to be thrown and caught first, since
    // throw_with_nested picks up the exception being handled at that moment. Feeding a result back
    // in adds another level.
    const auto nestedIn = [](std::exception_ptr cause) -> std::exception_ptr {
        try {
            try {
                std::rethrow_exception(cause);
            } catch (...) {
                std::throw_with_nested(std::runtime_error("could not copy"));
            }
        } catch (...) {
            return std::current_exception();
        }
        // Not reached, as the block above throws on every path; it only gives the lambda a return
        // at its end.
        return nullptr;
    };
    const auto systemError = [](int code) {
        return std::make_exception_ptr(std::system_error(code, std::generic_category(), "open"));
    };
    // The number alone does not decide: 13 is EACCES on Linux, yet in the iostream category it is
    // no refusal. A wrapper's own text does not matter either, only the causes below it.
    const struct {
        const char* what;
        std::exception_ptr error;
        bool refusal;
    } cases[] = {
        {"permission denied", systemError(EACCES), true},
        {"operation not permitted", systemError(EPERM), true},
        {"a file system error", std::make_exception_ptr(fs::filesystem_error("x", std::error_code(EACCES, std::system_category()))), true},
        {"no such file", systemError(ENOENT), false},
        {"a full disk", systemError(ENOSPC), false},
        {"refusal as a cause", nestedIn(systemError(EACCES)), true},
        {"refusal two causes down", nestedIn(nestedIn(systemError(EPERM))), true},
        {"another cause", nestedIn(systemError(EIO)), false},
        {"no cause", std::make_exception_ptr(std::runtime_error("plain")), false},
        {"code 13 of another category", std::make_exception_ptr(std::system_error(13, std::iostream_category())), false},
    };
    for (const auto& c : cases) {
        try {
            // Rethrown to get at the live exception with its real type and nested cause, which a
            // bare exception_ptr does not offer.
            std::rethrow_exception(c.error);
        } catch (const std::exception& error) {
            EXPECT_EQ(CloudDrive::isRefusal(error), c.refusal) << c.what;
        }
    }

    // 42 is the size handed to writeFailure and returns only in the noRoom outcomes, here for a
    // full disk and an exceeded quota. EXDEV stands for codes without wording of their own, which
    // show the system's text.
    const struct {
        int code;
        Outcome expected;
    } writes[] = {
        {ENOSPC, Outcome::noRoom(42)},
        {EDQUOT, Outcome::noRoom(42)},
        {EACCES, Outcome::refused()},
        {EPERM, Outcome::refused()},
        // What a person reads in the copy's tooltip: no raw system text for what a folder of copies meets.
        {EROFS, Outcome::failed("the cloud folder is on a disk that can only be read, so nothing can be written into it.")},
        {EIO, Outcome::failed("the disk of the cloud folder could not be read or written.")},
        {EFBIG, Outcome::failed("the file is too large for the disk of the cloud folder.")},
        {ENOTDIR, Outcome::failed("the cloud folder is no longer there.")},
        {EXDEV, Outcome::failed("Invalid cross-device link")},
    };
    for (const auto& w : writes) EXPECT_EQ(CloudDrive::writeFailure(w.code, 42), w.expected) << w.code;
}

TEST(CloudDrive, ReadsTheFirstNumberOfAQuotaText)
{
    const struct {
        std::string text;
        std::optional<std::int64_t> bytes;
    } cases[] = {
        {"512 bytes of quota remaining", 512},
        {"quota remaining: 7", 7},
        {"quota remaining", std::nullopt},
        {"512 bytes left", std::nullopt},
        {"account 3: 900 bytes of quota remaining", 3},
        {"99999999999999999999 quota remaining", std::nullopt},
        {"Quota Remaining 5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CloudDrive::bytes(c.text), c.bytes) << c.text;
    EXPECT_EQ(CloudDrive::roomLeft(), std::nullopt);
    EXPECT_EQ(CloudDrive::folder("Vantrel"), std::nullopt);
}

TEST(CloudDrive, LooksAtACopyAfreshAndReachesAFolder)
{
    const auto root = TestSupport::makeTempFolder("look");
    const auto file = root / "copy.mov";
    using Seen = CloudDrive::Seen;
    EXPECT_EQ(CloudDrive::look(file), (Seen{CloudDrive::Standing::gone(), 0}));
    writeFile(file, "12345");
    EXPECT_EQ(CloudDrive::look(file), (Seen{CloudDrive::Standing::kept(), 5}));
    writeFile(file, "1234567");
    // The same path went from 5 to 7 bytes, so a size remembered from the earlier look would show
    // here.
    EXPECT_EQ(CloudDrive::look(file), (Seen{CloudDrive::Standing::kept(), 7}));
    fs::remove(file);
    EXPECT_EQ(CloudDrive::look(file), (Seen{CloudDrive::Standing::gone(), 0}));

    // The last row is a path that exists but is a file, which counts as not there.
    const struct {
        fs::path folder;
        CloudDrive::Reach reach;
    } cases[] = {
        {root, CloudDrive::Reach::there},
        {root / "missing", CloudDrive::Reach::notThere},
        {root / "missing" / "deeper", CloudDrive::Reach::notThere},
        {file, CloudDrive::Reach::notThere},
    };
    for (const auto& c : cases) EXPECT_EQ(CloudDrive::reach(c.folder), c.reach) << c.folder;
}

/*
 * Checks that projects and their assignments survive a trip through projects.json, and which texts
 * the reader accepts or refuses. Each test works on real files in a temporary folder. Reading
 * tests plant raw JSON through fileWith, so they don't depend on the writer. Writing tests go
 * through write, then look at the parsed contents and, in one case, the raw text.
 */
#include "RodeDid/TakeProjectsFile.h"

#include "TestSupport.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Json.h>

#include <gtest/gtest.h>

using namespace RodeDid;
namespace fs = std::filesystem;
using FoundationKit::Uuid;
using Contents = TakeProjectsFile::Contents;

namespace {

// The hex letters matter: they make upper and lower case spellings differ, which AcceptedForms
// relies on.
const Uuid takeA = *Uuid::parse("0A0A0A0A-0000-4000-8000-00000000000A");
const Uuid takeB = *Uuid::parse("0B0B0B0B-0000-4000-8000-00000000000B");
const Uuid projectP = *Uuid::parse("ABCDEF01-0000-4000-8000-0000000000EE");

TakeProjectsFile fileWith(const std::string& text)
{
    const fs::path folder = TestSupport::makeTempFolder("projects");
    FoundationKit::writeFileAtomically(folder / "projects.json", text);
    return TakeProjectsFile(folder);
}

} // namespace

TEST(TakeProjectsFile, NoFileMeansNoProjects)
{
    const fs::path folder = TestSupport::makeTempFolder("projects");
    EXPECT_EQ(TakeProjectsFile(folder).read(), Contents{});
    // A folder that doesn't exist counts as no projects too, not as an error.
    EXPECT_EQ(TakeProjectsFile(folder / "missing" / "deeper").read(), Contents{});
}

TEST(TakeProjectsFile, WrittenContentsReadBackInOrder)
{
    const fs::path folder = TestSupport::makeTempFolder("projects") / "new" / "Vantrel";
    // Neither the names nor the ids are in sorted order, so sorting the projects on the way out or
    // in would fail the comparison.
    const Contents contents{{{projectP, "Zebra"}, {takeA, "Álbum 2"}, {takeB, "alpha"}},
                            {{takeA, projectP}, {takeB, projectP}}};
    TakeProjectsFile file(folder);
    file.write(contents);
    EXPECT_EQ(file.read(), contents);

    const std::string text = FoundationKit::readFile(folder / "projects.json");
    EXPECT_LT(text.find("\"assignments\""), text.find("\"projects\""));
    EXPECT_LT(text.find("\"id\""), text.find("\"name\""));
    // Ids are written in upper case, and assignments as an object, not as the array form that
    // reading also takes.
    EXPECT_NE(text.find("\"0A0A0A0A-0000-4000-8000-00000000000A\": \"ABCDEF01-0000-4000-8000-0000000000EE\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find('\n'), std::string::npos) << "pretty printed";
}

TEST(TakeProjectsFile, AcceptedForms)
{
    // Lower-case ids parse to the same Uuid values, and the unknown key "other" is ignored.
    const Contents lowerCase = fileWith(R"({"projects":[{"id":"abcdef01-0000-4000-8000-0000000000ee","name":"P"}],
        "assignments":{"0a0a0a0a-0000-4000-8000-00000000000a":"abcdef01-0000-4000-8000-0000000000ee"},
        "other": 1})")
                                   .read();
    EXPECT_EQ(lowerCase, (Contents{{{projectP, "P"}}, {{takeA, projectP}}}));

    // A flat array of alternating keys and values is accepted as well: these four strings make two
    // entries.
    const Contents pairs = fileWith(R"({"projects":[],"assignments":[
        "0A0A0A0A-0000-4000-8000-00000000000A","ABCDEF01-0000-4000-8000-0000000000EE",
        "0B0B0B0B-0000-4000-8000-00000000000B","ABCDEF01-0000-4000-8000-0000000000EE"]})")
                               .read();
    EXPECT_EQ(pairs.assignments, (std::map<Uuid, Uuid>{{takeA, projectP}, {takeB, projectP}}));

    EXPECT_EQ(fileWith(R"({"projects":[],"assignments":{}})").read(), Contents{});
}

TEST(TakeProjectsFile, UnreadableFiles)
{
    // Both keys must be present even when they hold nothing, and an existing but empty file is an
    // error where an absent one is not. In the odd pairs case the single string is a key without a
    // value.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"empty object", "{}"},
        {"not JSON", "projects"},
        {"no projects", R"({"assignments":{}})"},
        {"no assignments", R"({"projects":[]})"},
        {"project without name", R"({"projects":[{"id":"ABCDEF01-0000-4000-8000-0000000000EE"}],"assignments":{}})"},
        {"project id not UUID", R"({"projects":[{"id":"P1","name":"P"}],"assignments":{}})"},
        {"odd pairs", R"({"projects":[],"assignments":["0A0A0A0A-0000-4000-8000-00000000000A"]})"},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_THROW(fileWith(text).read(), FoundationKit::Json::Error) << name;
    }

    try {
        // The message is compared as well as the type, which EXPECT_THROW alone can't do.
        fileWith(R"({"projects":[],"assignments":{"take-1":"ABCDEF01-0000-4000-8000-0000000000EE"}})").read();
        FAIL() << "an assignment that is not a UUID";
    } catch (const FoundationKit::Json::Error& error) {
        EXPECT_EQ(error.message(), "Invalid UUID in project assignments.");
    }
}

TEST(TakeProjectsFile, AFailedWriteKeepsTheOldFile)
{
    const fs::path folder = TestSupport::makeTempFolder("projects");
    TakeProjectsFile file(folder);
    const Contents contents{{{projectP, "P"}}, {}};
    file.write(contents);
    // A folder in the way of the file: the write fails and the old file is untouched.
    TakeProjectsFile blocked(folder / "projects.json");
    // blocked takes the written file for its folder, so its own projects.json would have to lie
    // beneath a regular file, which the file system refuses.
    EXPECT_ANY_THROW(blocked.write(contents));
    EXPECT_EQ(file.read(), contents);
}

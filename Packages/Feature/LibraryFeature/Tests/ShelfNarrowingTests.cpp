#include "ShelfFixtures.h"

#include <LibraryFeature/Domain/FoldedText.h>

#include <QLocale>

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

using Layout = std::vector<std::vector<int>>;

// 3 lists 1 and 2 under it; 4 and 5 stand alone.
Shelf narrowingShelf()
{
    const std::vector<Recording> recordings{
        recording(1, "Démo camera"), recording(2, "Intro"), recording(3, "Team call", 9, {id(1), id(2)}),
        recording(4, "Demo day"), recording(5, "Écran")};
    const std::vector<IncomingFile> incoming{
        IncomingFile{id(200), "nothing alike.mov", 1, IncomingFile::Stage::waiting(), {}, true}};
    ProjectCatalog catalog{{{id(100), "P"}}, {{id(3), id(100)}}};
    return Shelf(recordings, incoming, std::nullopt, {}, catalog, false);
}


} // namespace

TEST(ShelfNarrowing, KeepsMatchingEntriesAndOnlyTheMatchingRowsUnderOthers)
{
    struct Case {
        const char* text;
        Layout expected;
        std::string search;
    };
    const std::vector<Case> cases{
        {"", {{3, 1, 2}, {4}, {5}}, ""},
        {" \n\t \r\n", {{3, 1, 2}, {4}, {5}}, ""},
        {"team", {{3, 1, 2}}, "team"},                 // the main row matches: the entry stays whole
        {"  intro\n", {{3, 2}}, "intro"},               // only a row under matches: it alone stays under
        {"demo", {{3, 1}, {4}}, "demo"},                // accents do not count
        {"ÉCRAN", {{5}}, "ÉCRAN"},
        {"nothing", {}, "nothing"},                     // incoming files are never searched
    };
    const Shelf whole = narrowingShelf();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const Shelf narrowed = whole.narrowed(testCase.text);
        EXPECT_EQ(layout(narrowed), testCase.expected);
        EXPECT_EQ(narrowed.search, testCase.search);
        EXPECT_EQ(narrowed.incoming, whole.incoming);
        EXPECT_EQ(narrowed.counts, whole.counts);
        EXPECT_EQ(narrowed.catalog, whole.catalog);
    }
    EXPECT_EQ(layout(whole), (Layout{{3, 1, 2}, {4}, {5}}));
    EXPECT_EQ(whole.search, "");
}

TEST(ShelfNarrowing, ABlankTextKeepsTheEntriesGivenAndClearsTheSearch)
{
    const Shelf narrowed = narrowingShelf().narrowed("demo");
    auto whole = narrowed.narrowed("   ");
    EXPECT_EQ(whole.search, "");
    whole.search = "demo";
    EXPECT_EQ(whole, narrowed); // narrowing works on what it is given, it does not restore entries
}

TEST(TextFolding, ContainsIgnoringCaseAccentsAndCompatibilityForms)
{
    struct Case {
        const char* name;
        const char* text;
        bool contains;
    };
    const std::vector<Case> cases{
        {"Démo", "demo", true},
        {"demo", "Démo", true},
        {"ÉCRAN", "écran", true},
        {"ﬁlm", "fi", true},
        {"Ｒｅｃ 1", "rec", true},
        {"Rec", "Ｒｅｃ", true},
        {"Ärger", "ÄRGER", true},
        {"Straße", "STRASSE", false}, // plain folding: no expansion of ß
        {"Recording", "", true},
        {"", "", true},
        {"Take 2", " ", true}, // a blank text is a text like any other here; narrowing trims it first
        {"Demo", " ", false},
        {"", "a", false},
        {"Demo", "demos", false},
        {"Take 2", "take 2", true},
        {"Take 2", "take  2", false},
    };
    const auto check = [&] {
        for (const auto& testCase : cases) {
            SCOPED_TRACE(std::string(testCase.name) + " / " + testCase.text);
            EXPECT_EQ(FoldedText(testCase.text).isContainedIn(testCase.name), testCase.contains);
        }
    };
    check();
    // German as the process's locale, to show matching does not follow it.
    const TestSupport::ScopedLocale german("de_DE.UTF-8");
    check();
}

TEST(TextFolding, TrimsUnicodeWhiteSpaceAndLineBreaks)
{
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const std::vector<Case> cases{
        {"", ""},
        {" \t\n\r ", ""},
        {"\u00A0\u2003Demo\u2028\u3000", "Demo"},
        {"  two words  ", "two words"},
        {"\u00A0", ""},
        {"é ", "é"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(trimmedText(testCase.text), testCase.trimmed);
    }
}

/*
 * Compares the editor's texts, word for word, with what the user should read, and repeats each
 * test under two locales. Most tests hand a table of made and expected texts to one helper; the
 * fixture switches the process to the locale named by the test parameter and puts the old one back
 * afterwards. The tables go through the branches of a text: one or many, matched or not, showing
 * or not, with or without a name. The last test gathers constant and made texts and searches them
 * for key symbols that do not belong on this platform.
 */
#include <EditorFeature/EditorStrings.h>

#include <RodeDid/CaseList.h>

#include <QKeySequence>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

using namespace EditorFeature;
namespace S = EditorFeature::EditorStrings;
using N = EditNotice;
using R = DropRefusal;
using T = DropTarget;
using O = TrackDrop::Offers;

namespace {

struct Case {
    std::string actual;
    std::string expected;
};

// Expects rather than asserts, so one wrong text does not hide the ones after it. The index is
// printed because the rows have no names.
void expectAll(const std::vector<Case>& cases)
{
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

// Every text test runs in the C locale and in German, for Qt and for the C library (where the machine has
// it): no number in a text may follow the user's locale (no "1.920", no "1,5").
class EditorStringsTest : public testing::TestWithParam<const char*> {
protected:
    // Both locales are global to the process, so the old ones are kept before anything changes. Qt
    // and the C library hold theirs separately, and a number can be written through either, which
    // is why both are switched.
    void SetUp() override
    {
        previous_ = QLocale();
        // With a null name setlocale only answers what is set. The text it returns may be
        // overwritten by the next call, so it is copied into a string here rather than kept as a
        // pointer.
        previousC_ = std::setlocale(LC_ALL, nullptr);
        const std::string name = GetParam();
        // A parameter other than "C" means German here, whatever its text, so a third locale in
        // the list at the end would need a branch of its own.
        QLocale::setDefault(name == "C" ? QLocale::c() : QLocale(QLocale::German, QLocale::Germany));
        // Where the machine lacks the locale, the call returns null and changes nothing; the test
        // then still runs with Qt in German.
        std::setlocale(LC_ALL, name.c_str());
    }
    // Without this, tests that run later in the same process would inherit German number formats.
    void TearDown() override
    {
        QLocale::setDefault(previous_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }

private:
    QLocale previous_;
    std::string previousC_;
};

} // namespace

// Where a notice has a reason, it follows the colon exactly as given, with no full stop added;
// NotMade is the reason and nothing else. CameraNotAttached changes its subject by the optional
// name: without one it speaks of the recorded camera clip, with "Face" it says that Face was not
// added as an angle. In both cases the path where the clip is kept is told.
TEST_P(EditorStringsTest, NoticesInTheirWords)
{
    expectAll({
        {S::Notice::words({N::NotASound{"beep.txt"}}),
         "beep.txt could not be added: it is not a sound Vantrel can read."},
        {S::Notice::words({N::SoundNotAdded{"voice.wav", "the disk is full"}}),
         "voice.wav could not be added: the disk is full"},
        {S::Notice::words({N::NotMade{"The take could not be read."}}), "The take could not be read."},
        {S::Notice::words({N::NotPutIn{"Intro", "it has no picture"}}), "Intro could not be added: it has no picture"},
        {S::Notice::words({N::NotAVideo{"cat.png"}}),
         "cat.png is not a video: an angle is another video of the same moment."},
        {S::Notice::words({N::AngleNotCopied{"side.mov", "no room"}}),
         "side.mov could not be added as an angle: no room"},
        {S::Notice::words({N::AnglesFull{"top.mov"}}),
         "top.mov was not added: the recording has all the angles it can have."},
        {S::Notice::words({N::NotLinedUp{"top.mov"}}),
         "The sound of top.mov could not be matched with the recording's. Move it by hand until both show the same "
         "moment."},
        {S::Notice::words({N::NotTrashed{"the Trash is full"}}),
         "The recording could not be moved to the Trash: the Trash is full"},
        {S::Notice::words({N::CameraNotSaved{"the file went away"}}),
         "The recorded camera clip could not be saved: the file went away"},
        {S::Notice::words({N::VideoNotShown{}}), "The new video could not be shown: the editor keeps the one it had."},
        {S::Notice::words({N::CameraNotAttached{"/tmp/cam.mov", std::nullopt}}),
         "The recorded camera clip was not attached: its recording is no longer there. The clip is kept at "
         "/tmp/cam.mov."},
        {S::Notice::words({N::CameraNotAttached{"/tmp/cam.mov", "Face"}}),
         "Face was not added as an angle: its recording is no longer there. The clip is kept at /tmp/cam.mov."},
        {S::Notice::words({N::VoiceLeftOut{"/tmp/mic.m4a"}}),
         "The camera clip's voice was not added: it is too short to hear. It is kept at /tmp/mic.m4a."},
        // An empty reason leaves the sentence as it is, with nothing after the colon.
        {S::Notice::words({N::SoundNotAdded{"voice.wav", ""}}), "voice.wav could not be added: "},
        {S::Notice::words({N::NotMade{""}}), ""},
        {S::Notice::words({N::NotTrashed{""}}), "The recording could not be moved to the Trash: "},
        // Names are words, never formats.
        {S::Notice::words({N::NotPutIn{"100% %s", "%d"}}), "100% %s could not be added: %d"},
    });
}

// The order is part of the expectation, and the next test finds lines by their place in it. The
// stop key is the one caption passed in from outside; without it the line stays, with an empty
// caption, so the list keeps its length of thirteen.
TEST_P(EditorStringsTest, KeyboardHelpListsThirteenKeysEndingWithTheStopKey)
{
    // The modifiers are spelled out, as Qt's native text does away from macOS, where it draws
    // symbols instead.
    const std::vector<S::Keys::Line> expected{
        {"Space", "Play or pause"},
        {"← →", "Move the playhead by a frame"},
        {"Shift+← →", "Move it by a second"},
        {"I  O", "Trim: start or end the recording at the playhead"},
        {"C", "Cut in two at the playhead: the sound or angle picked out, or the recording"},
        {"Z", "Add a zoom at the playhead"},
        {"T", "Fold the tracks away, or bring them back"},
        {"F  Esc", "The picture alone in the window; F again or Esc brings everything back"},
        {"1  2  3…", "With angles: show the recording (1) or an angle (2, 3…) from the playhead on"},
        {"Backspace", "Remove what is picked out: a piece, a zoom or a sound"},
        {"Ctrl+Z  Ctrl+Shift+Z", "Undo and redo"},
        {"Ctrl+N", "New recording"},
        {"Ctrl+Alt+Meta+R", "Stop recording, from anywhere"},
    };
    EXPECT_EQ(S::Keys::lines("Ctrl+Alt+Meta+R"), expected);

    const auto withoutStopKey = S::Keys::lines("");
    // Asserted, because back() and the comparison below need the lines to be there: std::equal
    // with three iterators does not check the length of the second range.
    ASSERT_EQ(withoutStopKey.size(), 13u);
    EXPECT_EQ(withoutStopKey.back(), (S::Keys::Line{"", "Stop recording, from anywhere"}));
    // Leaves out the last expected line, the stop key, so the twelve before it must be the same
    // with and without one.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end() - 1, withoutStopKey.begin()));
}

// The captions read as the application's menus show the same keys.
TEST_P(EditorStringsTest, KeyCaptionsAreQtsNativeTextOfTheMenusKeys)
{
    // Asks Qt for the caption at run time, so the expectation follows whatever form Qt gives these
    // keys instead of a copy written here.
    const auto native = [](QKeyCombination keys) {
        return QKeySequence(keys).toString(QKeySequence::NativeText).toStdString();
    };
    // The indices below are places in the list of the test above: a line put in before them moves
    // them all. The stop key plays no part here and is left empty.
    const auto lines = S::Keys::lines("");
    // Two keys on one line are joined by two spaces, undo first and redo after.
    EXPECT_EQ(lines[10].key, native(Qt::CTRL | Qt::Key_Z) + "  " + native(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(lines[11].key, native(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(lines[9].key, native(QKeyCombination(Qt::Key_Backspace)));
    // "Shift+" is six characters long, so the cut keeps the modifier and drops Qt's own name for
    // the left arrow.
    EXPECT_EQ(lines[2].key, native(Qt::SHIFT | Qt::Key_Left).substr(0, 6) + "← →"); // the arrows as drawn
    // These helps name their key inside the sentence, so a shortcut changed in the menu has to
    // change the text too.
    EXPECT_EQ(std::string(S::Empty::addVideosHelp), "Choose videos or pictures to bring in (" + native(Qt::CTRL | Qt::Key_I) + ")");
    EXPECT_EQ(std::string(S::Empty::recordHelp), "Choose what to record, and start (" + native(Qt::CTRL | Qt::Key_N) + ")");
}

// The count passed to bringing includes the file that is named, so 1235 files give "1234 more",
// and 1 gives the bare name. The number stays ungrouped in German as well. The export size is
// written as it comes, even a negative one: nothing is clamped or hidden at this level.
TEST_P(EditorStringsTest, LinesOfTheEmptyEditorAndTheExportSheet)
{
    expectAll({
        {S::Empty::bringing("screen.mov", 1), "screen.mov"},
        {S::Empty::bringing("screen.mov", 2), "screen.mov, and 1 more after it"},
        {S::Empty::bringing("screen.mov", 1235), "screen.mov, and 1234 more after it"},
        {S::Export::goesOut(1920, 1080), "The video will be 1920 × 1080."},
        {S::Export::goesOut(3840, 2160), "The video will be 3840 × 2160."},
        {S::Export::goesOut(-2, 0), "The video will be -2 × 0."},
    });
}

// The kind decides the name only while there is no origin. Going through the case list instead of
// naming the kinds means a kind added later is checked against both origins without a change here.
TEST_P(EditorStringsTest, NamesOfKindsOfRecording)
{
    using K = RecordingSourceKind;
    expectAll({
        {S::Names::label(K::display, std::nullopt), "Screen"},
        {S::Names::label(K::window, std::nullopt), "Window"},
        {S::Names::label(K::region, std::nullopt), "Area"},
        {S::Names::label(K::camera, std::nullopt), "Camera"},
    });
    // A brought-in recording is named by where it came from, whatever its kind.
    for (const K kind : RodeDid::CaseList<K>::values) {
        EXPECT_EQ(S::Names::label(kind, RecordingOrigin::video), "Video");
        EXPECT_EQ(S::Names::label(kind, RecordingOrigin::picture), "Picture");
    }
}

// Three forms: none has a sentence of its own that points to adding zooms by hand, 1 is followed
// by "time", and larger counts by "times". The count of 12345 would show a grouping mark if the
// number followed the locale.
TEST_P(EditorStringsTest, ZoomsCountClicksInWholeNumbers)
{
    expectAll({
        {S::Zooms::clicksDetail(0),
         "There are no clicks in this recording to zoom in on. Add zooms of your own below."},
        {S::Zooms::clicksDetail(1), "Vantrel zooms in by itself where you clicked: 1 time in this recording."},
        {S::Zooms::clicksDetail(2), "Vantrel zooms in by itself where you clicked: 2 times in this recording."},
        {S::Zooms::clicksDetail(12345), "Vantrel zooms in by itself where you clicked: 12345 times in this recording."},
    });
}

// The menu and shelf helps are built from the same name and description, and the shelf adds how to
// place the transition. The help on a block keeps the name alone and tells how to change, move,
// stretch or remove it.
TEST_P(EditorStringsTest, EveryTransitionKindHasItsThreeHelps)
{
    using K = TransitionKind;
    struct Row {
        K kind;
        std::string name;
        std::string description;
    };
    const Row rows[] = {
        {K::dissolve, "Dissolve", "The piece before fades smoothly into the next one."},
        {K::blurDissolve, "Blur", "Softly blurs while dissolving from one piece into the next."},
        {K::fade, "Fade", "Dips smoothly to black and comes back on the next piece."},
        {K::fadeWhite, "White", "Dips smoothly to white and comes back on the next piece."},
        {K::slide, "Slide", "The next piece slides in and pushes the one before out."},
        {K::wipe, "Wipe", "A clean directional wipe reveals the next piece underneath."},
        {K::zoom, "Zoom", "The piece before scales out while the next settles into frame."},
    };
    // A kind added to the enum fails here until it gets a row, before the loop could pass without
    // it.
    ASSERT_EQ(std::size(rows), RodeDid::CaseList<K>::values.size());
    for (const Row& row : rows) {
        EXPECT_EQ(S::Transitions::menuHelp(row.kind), row.name + ": " + row.description);
        EXPECT_EQ(S::Transitions::shelfHelp(row.kind),
                  row.name + ": " + row.description +
                      " Drag it onto a cut, or click to put it on the cut nearest the playhead.");
        EXPECT_EQ(S::Transitions::blockHelp(row.kind),
                  row.name + ": a transition on this cut. Click to change it, drag it to another cut, drag its end to "
                             "make it longer or shorter; Delete takes it off.");
    }
}

// The flag says whether the sound was matched. The angle's number is used only in the unmatched
// note, as the key to press: 3 gives "press 3". In the adding text the flag picks the stage: while
// the file is brought in the percentage shows, and during the lining up the 40 passed in is left
// out. The visibility flag is the state now, so a hidden track is offered to be shown.
TEST_P(EditorStringsTest, AngleTextsMatchedAndNot)
{
    expectAll({
        {S::Angles::optionsNote(3, true),
         "Lined up with the recording by what both heard. If the two do not show the same moment, move it here."},
        {S::Angles::optionsNote(3, false),
         "Its sound could not be matched with the recording's, so it starts where the recording does. Show it (press "
         "3) at a moment you can tell in both, a clap or a word, and move it until it shows that moment too."},
        {S::Angles::adding("side.mov", true, 40), "Bringing side.mov in 40%"},
        {S::Angles::adding("side.mov", true, 100), "Bringing side.mov in 100%"},
        {S::Angles::adding("side.mov", false, 40), "Lining side.mov up with the recording by its sound…"},
        {S::Angles::settingsHelp("Top", true),
         "Top: lined up with the recording by its sound. Click to move it, or to take it away."},
        {S::Angles::settingsHelp("Top", false),
         "Top: its sound could not be matched with the recording's. Click to line it up by hand."},
        {S::Angles::visibilityHelp("Top", false), "Hide Top track to reveal tracks underneath"},
        {S::Angles::visibilityHelp("Top", true), "Show Top track again"},
    });
}

// The first flag tells the recording from an angle, the second whether that picture is showing,
// and the number is the key to press. For an angle that is already showing, the key told is 1, the
// way back to the recording, and not its own 4.
TEST_P(EditorStringsTest, ThePlayheadsPictureButtonOverItsFourRows)
{
    expectAll({
        {S::Bar::eyeHelp(true, true, 1), "The recording's own picture is the one showing here."},
        {S::Bar::eyeHelp(true, false, 1), "Click, or press 1, to show the recording's own picture from the playhead on."},
        {S::Bar::eyeHelp(false, true, 4),
         "This angle is the one showing here. Click, or press 1, to go back to the recording from the playhead on."},
        {S::Bar::eyeHelp(false, false, 4), "Click, or press 4, to show this angle from the playhead on."},
    });
}

// The count of files and the number of the track go into the text as plain digits, so 1200 has no
// grouping mark. The refusal for too many tracks takes no number: its "Six" is part of the wording
// and does not follow a limit kept elsewhere.
TEST_P(EditorStringsTest, EveryDropRefusal)
{
    expectAll({
        {S::Drop::refusal(R::several(3)), "3 files · drop videos on + Add video track, or drop on the list"},
        {S::Drop::refusal(R::several(1200)), "1200 files · drop videos on + Add video track, or drop on the list"},
        {S::Drop::refusal(R::alreadyAngle(2)), "Already video track 2"},
        {S::Drop::refusal(R::unreadable()), "Vantrel cannot read this file"},
        {S::Drop::refusal(R::pictureAsAngle()), "A picture cannot be a video track"},
        {S::Drop::refusal(R::ownAngle()), "Not a video track of itself"},
        {S::Drop::refusal(R::anglesFull()), "Six video tracks already · the most"},
        {S::Drop::refusal(R::puttingIn()), "Wait · another is being put in"},
        {S::Drop::refusal(R::angling()), "Wait · a video track is being added"},
    });
}

// For a drop between pieces the second number counts the gaps, one more than the pieces: of 4 gaps
// around 3 pieces, gap 0 is before the first, gap 1 between pieces 1 and 2, gap 3 after the last.
// With one piece there are 2 gaps, called the start and the end; with a single gap it is the
// start.
TEST_P(EditorStringsTest, DropChipsWhereADropWouldLand)
{
    struct ChipCase {
        T target;
        std::optional<std::string> soundFrom;
        std::optional<std::string> expected;
    };
    // An angle whose sound is not yet known, the empty optional, reads like one with sound; a
    // definite false is what gives "placed where dropped". The time of a sound drop does not
    // appear in its chip.
    const ChipCase cases[] = {
        {T::between(0, 2), std::nullopt, "Put in at the start"},
        {T::between(1, 2), std::nullopt, "Put in at the end"},
        {T::between(0, 1), std::nullopt, "Put in at the start"},
        {T::between(0, 4), std::nullopt, "Put in before the first piece"},
        {T::between(1, 4), std::nullopt, "Put in between pieces 1 and 2"},
        {T::between(2, 4), std::nullopt, "Put in between pieces 2 and 3"},
        {T::between(3, 4), std::nullopt, "Put in after the last piece"},
        {T::angle(2, true), std::nullopt, "As video track 2 · lined up by sound or drop point"},
        {T::angle(3, std::nullopt), std::nullopt, "As video track 3 · lined up by sound or drop point"},
        {T::angle(2, false), std::nullopt, "As video track 2 · placed where dropped"},
        {T::angles(3), std::nullopt, "Add 3 video tracks"},
        {T::sound(1234.5), std::nullopt, "As a sound"},
        {T::sound(10), std::string("Voice memo.m4a"), "As a sound · from Voice memo.m4a"},
        {T::refused(R::anglesFull()), std::nullopt, "Six video tracks already · the most"},
        {T::toBeSeen(), std::nullopt, "Looking at what it is…"},
        // Off the tracks there is no chip at all, not an empty one.
        {T::off(), std::nullopt, std::nullopt},
        {T::off(), std::string("Voice memo.m4a"), std::nullopt},
    };
    // The target's own log text is printed on failure, since many rows differ only in their
    // numbers.
    for (const ChipCase& c : cases) EXPECT_EQ(S::Drop::chip(c.target, c.soundFrom), c.expected) << c.target.logged();
}

// The second argument says whether the tracks are open. When they are, a refusal is shown in the
// same words as on a chip and each offer names its places; when they are folded, one sentence
// replaces them all.
TEST_P(EditorStringsTest, DropHintsForEveryOfferAndFoldedTracks)
{
    expectAll({
        {S::Drop::hint(O::none(R::puttingIn()), true), "Wait · another is being put in"},
        {S::Drop::hint(O::none(R::several(4)), true), "4 files · drop videos on + Add video track, or drop on the list"},
        {S::Drop::hint(O::between(), true), "Let go on the tracks · between two pieces"},
        {S::Drop::hint(O::betweenOrAngle(), true), "Let go on the tracks · between two pieces, or as a video track above"},
        {S::Drop::hint(O::anglesOnly(), true), "Let go on + Add video track to stack them as video tracks"},
        {S::Drop::hint(O::sound(), true), "Let go on the tracks · as a sound"},
    });
    // Folded tracks take nothing, whatever is offered, a refusal too.
    for (const O& offers : {O::none(R::unreadable()), O::between(), O::betweenOrAngle(), O::anglesOnly(), O::sound()}) {
        EXPECT_EQ(S::Drop::hint(offers, false), "The tracks are folded away · bring them back to let go on them");
    }
}

// Every text the editor shows, constant or made: none keeps a key symbol of the other platform.
TEST_P(EditorStringsTest, NoTextKeepsTheOtherPlatformsKeySymbols)
{
    // This list is kept by hand: a constant added to the strings is searched only once it is added
    // here. Texts made from values are called with arguments that bring out the branches naming a
    // key, such as the unmatched angle note.
    std::vector<std::string> texts{
        std::string(S::Bar::cutHelp), std::string(S::Bar::endHelp), std::string(S::Bar::fitHelp),
        std::string(S::Bar::keysHelp), std::string(S::Bar::narrowHelp), std::string(S::Bar::startHelp),
        std::string(S::Bar::trimResetHelp), std::string(S::Bar::widenHelp), std::string(S::Empty::addVideosHelp),
        std::string(S::Empty::exportHelp), std::string(S::Empty::progressLabel), std::string(S::Empty::recordHelp),
        std::string(S::Empty::tabsHelp), std::string(S::Export::progressLabel), std::string(S::Export::saveHelp),
        std::string(S::Looks::Cursor::anchorHelp), std::string(S::Looks::Preview::accessibilityLabel),
        std::string(S::Looks::Preview::help), std::string(S::Pieces::cutMarkHelp), std::string(S::Sounds::lineHelp),
        std::string(S::Transitions::applyToAllHelp), std::string(S::Transitions::previewHelp),
        std::string(S::Transitions::takeOffHelp), std::string(S::Transitions::title),
        std::string(S::Zooms::nextZoomHelp), std::string(S::Zooms::previousZoomHelp),
        std::string(S::Zooms::trackAddHelp), std::string(S::Zooms::trackHelp),
        S::Angles::optionsNote(2, false), S::Angles::optionsNote(2, true), S::Bar::eyeHelp(false, false, 2),
        S::Bar::eyeHelp(true, false, 1), S::Zooms::clicksDetail(2), S::Export::goesOut(1, 1),
    };
    // The stop key's caption comes from the caller, so it is given here in its spelled-out form;
    // the other captions are what is really tested.
    for (const auto& line : S::Keys::lines("Ctrl+Alt+Meta+R")) {
        texts.push_back(line.key);
        texts.push_back(line.does);
    }
    for (const TransitionKind kind : RodeDid::CaseList<TransitionKind>::values) {
        texts.push_back(S::Transitions::shelfHelp(kind));
        texts.push_back(S::Transitions::menuHelp(kind));
        texts.push_back(S::Transitions::blockHelp(kind));
    }
    for (const O& offers : {O::none(R::angling()), O::between(), O::betweenOrAngle(), O::anglesOnly(), O::sound()}) {
        texts.push_back(S::Drop::hint(offers, true));
    }
    for (const T& target : {T::between(1, 4), T::angle(2, true), T::angle(2, false), T::angles(2), T::sound(0),
                            T::refused(R::several(2)), T::toBeSeen()}) {
        // The chip is dereferenced at once, so a target off the tracks, which has none, must stay
        // out of the list above. The name "x" brings in the longer form of the sound chip.
        texts.push_back(*S::Drop::chip(target, "x"));
    }
    for (const std::string& text : texts) {
        // Each symbol takes several bytes in UTF-8, so it is searched for as a string and not as a
        // single character.
        for (const char* symbol : {"⌘", "⇧", "⌫", "⌃", "⌥"}) {
            EXPECT_EQ(text.find(symbol), std::string::npos) << symbol << " in: " << text;
        }
    }
}

// Gives each test above two runs, one per name; SetUp reads the name through GetParam.
INSTANTIATE_TEST_SUITE_P(Locales, EditorStringsTest, testing::Values("C", "de_DE.UTF-8"));

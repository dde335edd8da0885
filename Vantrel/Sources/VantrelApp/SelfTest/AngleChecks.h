#pragma once

#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Task.h>
#include <EditorFeatureInterface/EditorAngleOutcome.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/Angle.h>
#include <RodeDid/Take.h>
#include <TakeKeeperKit/TrashReceipt.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// 14 s of tone bursts at 48 kHz, one after another, from one seeded generator: the sound every angle take is
// cut from. Made once.
const std::vector<float>& room();
// How many bursts room() holds (the last one cut at its end).
int roomBursts();

// The recording's angles as the keeper has them now; none when it does not list the recording.
std::vector<RodeDid::Angle> angles(const FoundationKit::Uuid& recording);
// Stores the angles on the recording in the keeper (none for an empty list) and writes its file.
void setAngles(const std::vector<RodeDid::Angle>& list, const FoundationKit::Uuid& recording);

std::string outcomeName(EditorFeatureInterface::EditorAngleOutcome outcome);

struct ReadTwiceMeasures {
    std::vector<float> first, second;
};
Finding judgeReadTwice(const ReadTwiceMeasures& measures);

struct DelayMeasures {
    double plainClick = -1, otherClick = -1;  // seconds, -1 when none was heard
    double delay = 0;                         // what the other file's edit list no longer leaves out
    bool plainCopied = false, otherCopied = false;
};
Finding judgeDelay(const DelayMeasures& measures);

struct AddedMeasures {
    EditorFeatureInterface::EditorAngleOutcome outcome = EditorFeatureInterface::EditorAngleOutcome::notAdded;
    std::vector<RodeDid::Angle> angles;
    std::optional<std::string> problem;
    bool fileThere = false;  // the angle's video in the recording's folder
    double seconds = 0;
};
Finding judgeAdded(const AddedMeasures& measures);

struct KeptMeasures {
    std::optional<FoundationKit::Uuid> made, written;
    FoundationKit::Uuid angleTake;
    bool listed = false;
};
Finding judgeKept(const KeptMeasures& measures);

struct TrashMeasures {
    FoundationKit::Uuid id;
    std::string name;
    std::optional<TakeKeeperKit::TrashReceipt> receipt;
    bool folderThere = true, stillListed = true;
    int listedAgain = 0;
    std::optional<RodeDid::Take> readBack;
    bool linked = false;
    std::optional<std::string> trouble;
};
Finding judgeTrash(const TrashMeasures& measures);
// The trash line's trouble: the put back's when it threw (it replaces the trash's), else the trash's.
std::optional<std::string> trashTrouble(const std::optional<std::string>& notMoved,
                                        const std::optional<std::string>& notTakenBack);

// A list of numbers as printed: "[1, 4, 1]".
std::string numbersText(const std::vector<int>& numbers);
// The shown pieces of an angle, "1.50…2.20 2.20…3.20"; empty without pieces.
std::string text(const RodeDid::Angle& angle);

// What an export read back: the screen number at each sample time, and the brightest side point beside the
// angle (-1 when none was read).
struct Screens {
    std::vector<int> shown;
    int beside = -1;
};
Finding judgeExported(const Screens& screens);
Finding judgeAcrossCut(const Screens& screens);

struct JoinedMeasures {
    std::optional<RodeDid::Angle> angle;  // the spliced take's first angle
    Screens screens;                      // at 1.8 and 4.5 s
    int atThree = 0;                      // the whole frame's number at 3 s
};
Finding judgeJoined(const JoinedMeasures& measures);

struct ThreeMeasures {
    EditorFeatureInterface::EditorAngleOutcome outcome = EditorFeatureInterface::EditorAngleOutcome::notAdded;
    RodeDid::Angle added;
    bool changed = false;
    std::vector<RodeDid::Angle> list;
    Screens screens;
};
Finding judgeThree(const ThreeMeasures& measures);

// More than one strip holds more than 5 pictures.
bool stripsReady(const std::vector<std::size_t>& pictures);

struct StillMeasures {
    std::size_t players = 0;
    double gap = 9;
    std::vector<std::size_t> pictures;  // of each strip, in the player's order
};
Finding judgeStill(const StillMeasures& measures);

struct PlayingMeasures {
    bool playing = false;
    std::vector<double> rates, ratesAfter;
    double playingGap = 9, stoppedGap = 9;
    double time = 0;
};
Finding judgePlaying(const PlayingMeasures& measures);

struct UnheardMeasures {
    EditorFeatureInterface::EditorAngleOutcome outcome = EditorFeatureInterface::EditorAngleOutcome::notAdded;
    RodeDid::Angle added;
    bool changed = false;
    std::vector<RodeDid::Angle> list;
    Screens screens;
};
Finding judgeUnheard(const UnheardMeasures& measures);

Finding judgeUndo(const std::vector<RodeDid::Angle>& before, const std::vector<RodeDid::Angle>& between,
                  const std::vector<RodeDid::Angle>& after);

// Angles lined up by sound, kept through the Trash, exported, played and undone, on drawn takes in the folder.
// Result lines; throws what making, copying, importing and exporting throw.
AsyncKit::Task<void> checkAngle(std::filesystem::path folder);

// The group "angles": "Drawn twin" made first, as the camera checks leave it, then checkAngle.
AsyncKit::Task<void> runAnglesGroup(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest

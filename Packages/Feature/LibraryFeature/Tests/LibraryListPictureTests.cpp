/*
 * Paints the list and its foot in many states and saves them as PNG files for a person to look at.
 * One sample shelf is mapped in several ways, by date, folded and by project, and shown in a fresh
 * view each time; the row states and the pointer are set before the view is rendered. The test
 * itself checks just that the files could be saved, so a changed look does not make it fail.
 */
#include "ListViewFixtures.h"

#include <LibraryFeature/UI/List/CopyMarkView.h>

#include <DesignKit/AppColor.h>

#include <TestSupport.h>

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

const auto pictureNow = LibraryViewModelMapper::previewReferenceDate();

// Every look a row can have, for a person to judge: plain, hovered, marked, carried, renaming, an expanded
// entry with three cameras, incoming rows, each copy mark, long names, project labels.
Shelf pictureShelf()
{
    // Three cameras in all, matching the two rows placed under this entry below. Its own length of
    // 1834 seconds is left alone by the loop that follows.
    auto team = madeAt(1, plus(pictureNow, -3600), "Team call with the design group");
    team.cameras = 3;
    team.seconds = 1834;
    std::vector<ShelfEntry> entries{
        entry(team, {madeAt(11, plus(pictureNow, -3700), "Team call · camera 2"), madeAt(12, plus(pictureNow, -3800), "Team call · camera 3")}),
        entry(madeAt(2, plus(pictureNow, -7200), "Hovered recording")),
        entry(madeAt(3, plus(pictureNow, -9000), "Marked: open in the editor")),
        entry(madeAt(4, plus(pictureNow, -10000), "Carried onto the tracks")),
        entry(madeAt(5, plus(pictureNow, -11000), "Being renamed")),
        entry(madeAt(6, plus(pictureNow, -86400), "A recording with a name so long that it cannot possibly fit on two lines of "
                                           "the list, however wide the panel is made")),
        entry(madeAt(7, plus(pictureNow, -86400 * 2), "Kept in iCloud")),
        entry(madeAt(8, plus(pictureNow, -86400 * 3), "On its way up")),
        entry(madeAt(9, plus(pictureNow, -86400 * 4), "Stuck in the folder")),
        entry(madeAt(10, plus(pictureNow, -86400 * 5), "Not copied")),
        entry(madeAt(13, plus(pictureNow, -86400 * 20), "No room left")),
        entry(madeAt(14, plus(pictureNow, -86400 * 40), "Copy gone")),
        entry(madeAt(15, plus(pictureNow, -86400 * 400), "R&D <b>x</b>")),
    };
    // Runs on through main rows and the rows under them, so neighbouring pictures get different
    // colours.
    int hue = 0;
    for (auto& e : entries) {
        e.main.picture = gradientPicture(hue += 27);
        // Recordings that still have a length of 10 seconds get one that varies. The second entry
        // comes at hue 136, after 27, two steps of 41 and 27 more, so it lasts 59.96 + 952 =
        // 1011.96 seconds. The fraction stays at .96, just under a full second.
        e.main.recording.seconds = e.main.recording.seconds == 10 ? 59.96 + hue * 7 : e.main.recording.seconds;
        for (auto& u : e.under) u.picture = gradientPicture(hue += 41, 90, 160);
    }
    // Marks and kinds are set by position, not by id: index 6 is recording 7 and index 10 is
    // recording 13. Adding or moving an entry above means changing these numbers, or the names no
    // longer fit the looks.
    entries[0].main.mark = CopyMark::kept();
    entries[6].main.mark = CopyMark::kept();
    entries[7].main.mark = CopyMark::onItsWay();
    entries[8].main.mark = CopyMark::stuck("it is busy");
    entries[9].main.mark = CopyMark::failed("no access");
    entries[10].main.mark = CopyMark::noRoom();
    entries[11].main.mark = CopyMark::gone();
    entries[1].main.recording.kind = RecordingKind::window;
    entries[2].main.recording.kind = RecordingKind::area;
    entries[3].main.recording.kind = RecordingKind::camera;
    entries[6].main.recording.kind = RecordingKind::video;
    entries[7].main.recording.kind = RecordingKind::picture;
    // Two recordings in each project, one project with a long title; the remaining recordings have
    // no project and so fill the unassigned group.
    ProjectCatalog catalog{{{id(100), "Design reviews"}, {id(101), "Onboarding videos for the whole company"}},
                           {{id(1), id(100)}, {id(2), id(100)}, {id(6), id(101)}, {id(9), id(101)}}};
    auto shelf = shelfOf(entries, catalog);
    // One file in each stage, a name too long for its row, and a last one that cannot be given up.
    shelf.incoming = {IncomingFile{id(200), "interview-wide.mov", 1, IncomingFile::Stage::waiting(), {}, true},
                      IncomingFile{id(201), "a-very-long-file-name-from-a-camera-card-0001.mov", 1,
                                   IncomingFile::Stage::bringingIn(0.5), {}, true},
                      IncomingFile{id(202), "three angles.mov", 3, IncomingFile::Stage::liningUp(), {}, false}};
    return shelf;
}

void save(QWidget& widget, const QString& name)
{
    // Does nothing when the folder is already there. Pictures of the same name from an earlier run
    // are written over.
    QDir().mkpath(LIBRARY_LIST_PICTURES);
    const QString path = QString(LIBRARY_LIST_PICTURES) + "/" + name;
    // Twice the size, as on a sharp display.
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    // Set before rendering, so the widget still draws in its own coordinates: a view of 300 × 1180
    // fills an image of 600 × 2360 pixels.
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, so places the widget does not paint would otherwise
    // show garbage.
    image.fill(DesignKit::AppColor::canvas());
    widget.render(&image);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

} // namespace

TEST(LibraryListPictures, WritesTheListForAPersonToJudge)
{
    const auto shelf = pictureShelf();
    {
        // The first entry is opened to show its two cameras, and the view is made tall so that
        // many rows fit in one picture.
        ListHarness harness(mapList(shelf, LibraryScope::all(), LibraryGrouping::byDate, pictureNow, {}, {id(1)}), {300, 1180});
        // In this order: 3 is marked, 4 is carried, and 5 is being renamed with the text typed so
        // far.
        harness.view.setRowStates({id(3), id(4), id(5), "Being renamed, now with"});
        // The row is looked up after the states are set, since marking a row can move the others.
        harness.move(harness.view.rowRect(id(2)).center());
        save(harness.view, "rows-by-date.png");
    }
    {
        ListHarness harness(mapList(shelf, LibraryScope::all(), LibraryGrouping::byDate, pictureNow, {"date.week", "date.earlier"}, {}),
                            {300, 520});
        save(harness.view, "groups-by-date-folded.png");
    }
    {
        // The folded key ends in 65, hexadecimal for 101, so the project with the long title shows
        // its header alone.
        ListHarness harness(
            mapList(shelf, LibraryScope::all(), LibraryGrouping::byProject, pictureNow,
                    {"project.00000000-0000-0000-0000-000000000065"}, {id(1)}),
            {300, 900});
        harness.view.setRowStates({id(1), std::nullopt, std::nullopt, {}});
        save(harness.view, "groups-by-project.png");
    }
    {
        ListHarness harness(mapList(shelfOf({})), {300, 200});
        save(harness.view, "empty-library.png");
    }
    {
        // Each foot is given as plain counts and trouble and goes through the mapper, so the
        // pictures show the texts the mapper makes.
        std::vector<std::pair<const char*, CopiesFoot>> feet{
            {"foot-going-up.png", {2'500'000'000, std::nullopt, 3, 0, 0}},
            {"foot-no-room.png", {12'000'000, std::nullopt, 1, 2, 0}},
            {"foot-refused.png", {std::nullopt, CopiesTrouble::refused, 0, 0, 0}},
        };
        for (const auto& [name, copies] : feet) {
            // Nothing is clicked here, so the foot gets an empty action handler.
            CloudCopiesFootView foot({});
            foot.resize(300, 26);
            foot.setFoot(CloudCopiesFootViewModelMapper{}.map(copies));
            save(foot, name);
        }
    }
}

// The recordings list with 5,000 entries (20 projects, 500 entries with two rows under them, every row with a
// picture and a copy mark) in the side panel of a 1280 × 820 window (the list 320 × 780), offscreen. Prints,
// all measured in this run, GUI-thread CPU time ÷ one 60 Hz frame:
// (a) painting a full view, goal at most 0.1;
// (b) a new list of one scope (one recording renamed), laid out and painted, goal at most 0.15;
// (c) scrolling one page and painting, goal at most 0.1;
// (d) the hover moving to the next row, with the two rows painted again, goal at most 0.02.
// Medians of the rounds. Usage: LibraryListViewBench [rounds, default 31]

#include "BenchGoals.h"

#include <LibraryFeature/UI/List/LibraryRecordingsView.h>
#include <LibraryFeature/UI/List/LibraryViewModelMapper.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace LibraryFeature;
using FoundationKit::Uuid;

namespace {

constexpr double frameSeconds = 1.0 / 60.0;

// The kind goes in the first byte and n, high byte first, in the last four: n = 258 gives
// bytes[14] = 1 and bytes[15] = 2. Recordings use kind 1 and projects kind 2, so equal numbers
// never clash.
Uuid numbered(std::uint32_t kind, std::uint32_t n)
{
    Uuid id;
    id.bytes[0] = std::uint8_t(kind);
    for (int i = 0; i < 4; ++i) id.bytes[15 - i] = std::uint8_t(n >> (8 * i));
    return id;
}

// Returns the recordings and fills the other three arguments with matching entries: pictures by
// video path, copy marks and project assignments by recording id.
std::vector<Recording> recordings(double now, std::unordered_map<std::string, Thumbnail>& pictures,
                                  CloudCopiesSnapshot& copies, ProjectCatalog& catalog)
{
    std::vector<Recording> all;
    for (std::uint32_t p = 0; p < 20; ++p) catalog.projects.push_back({numbered(2, p), "Project " + std::to_string(p)});
    std::vector<std::shared_ptr<const QImage>> images;
    for (int i = 0; i < 16; ++i) {
        QImage image(160, 90, QImage::Format_ARGB32_Premultiplied);
        // A hue must stay below 360; the last image gets 15 * 22 = 330.
        image.fill(QColor::fromHsv(i * 22, 120, 180));
        images.push_back(std::make_shared<const QImage>(std::move(image)));
    }
    // Counts ids apart from n, because camera rows take ids too: entry 9 gets id 9, its cameras 10
    // and 11, and entry 10 gets 12.
    std::uint32_t next = 0;
    // all.size() is the index the recording is about to get, so it must be read before the push.
    // The move comes last because the path and id are still needed as keys.
    const auto add = [&](Recording recording) {
        pictures.emplace(recording.video.path, Thumbnail{images[all.size() % images.size()]});
        copies.marks.emplace(recording.id, all.size() % 3 ? CopyMark::kept() : CopyMark::onItsWay());
        all.push_back(std::move(recording));
    };
    for (std::uint32_t n = 0; n < 5000; ++n) {
        Recording recording;
        recording.id = numbered(1, next++);
        recording.name = n % 7 ? "Recording " + std::to_string(n)
                               : "A longer recording name that takes two lines " + std::to_string(n);
        recording.seconds = 30 + n % 600;
        recording.sourceTitle = "Display 1";
        // The factor is a double, so the product is not held to 32 bits. The oldest entry lies
        // 4999 * 1037 s back, about 60 days, which spreads the list over many dates.
        recording.created = FoundationKit::Date{now - n * 1037.0};
        recording.folderPath = "/home/someone/Videos/Vantrel/Recording " + std::to_string(n);
        recording.video = {recording.folderPath + "/screen.mov", 1.0};
        if (n % 10 == 9) {
            for (int u = 0; u < 2; ++u) {
                Recording under = recording;
                // The copy for the second camera would otherwise carry the first camera's id,
                // pushed onto recording.madeOf in the round before.
                under.madeOf.clear();
                under.id = numbered(1, next++);
                under.name += " camera " + std::to_string(u + 1);
                // Each camera needs a path of its own: emplace keeps the first value of a key, so
                // a shared path would leave one picture for several rows.
                under.video.path = recording.folderPath + " camera" + std::to_string(u) + "/screen.mov";
                recording.madeOf.push_back(under.id);
                add(std::move(under));
            }
            // Set after the copies are made, so the camera rows keep the default count.
            recording.cameras = 3;
        }
        // Only odd n are assigned, so only the odd-numbered projects receive entries, 250 each;
        // the even-numbered ones stay empty.
        if (n % 2) catalog.assignments.emplace(recording.id, numbered(2, n % 20));
        add(std::move(recording));
    }
    return all;
}

// Counts only the calling thread's processor time: waiting and work on other threads are left out,
// so what is measured must run synchronously here.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

template <class Work>
double timed(Work&& work)
{
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

// Takes a copy, so the caller's order survives the sort. The vector must not be empty; an even
// count gives the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and becomes one round, so the medians always have a
    // value.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const FoundationKit::Date now{1.7e9};

    std::unordered_map<std::string, Thumbnail> pictures;
    CloudCopiesSnapshot copies{true, 5'000'000'000, std::nullopt, {}, 3, 0, 1};
    ProjectCatalog catalog;
    auto all = recordings(now.secondsSince1970, pictures, copies, catalog);
    const Shelf shelf(all, {}, copies, pictures, catalog, false);
    const LibraryViewModelMapper mapper;
    std::unordered_set<Uuid> expanded;
    for (std::size_t i = 9; i < shelf.entries.size(); i += 40) expanded.insert(shelf.entries[i].main.recording.id);
    const auto list = mapper.map(shelf, LibraryScope::all(), LibraryGrouping::byDate, now, {}, expanded);
    // The same list with one recording renamed, as the next shelf would bring it.
    all[3].name += " (renamed)";
    const auto renamed = mapper.map(Shelf(all, {}, copies, pictures, catalog, false), LibraryScope::all(),
                                    LibraryGrouping::byDate, now, {}, expanded);

    LibraryRecordingsView view([](const LibraryListAction&) {});
    view.resize(320, 780);
    view.show();
    view.setList(list);
    // Handles the events still pending from showing and filling the view, so that they do not fall
    // into the first measured step.
    app.processEvents();
    QWidget* viewport = view.viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);

    // The last two have no goal; they are printed to show what part of a new list's cost is layout
    // and comparison.
    std::vector<double> fullPaint, newList, pageScroll, hover, layoutOnly, compareOnly;
    LibraryListMetrics metrics;
    LibraryListLayout::make(list, 320, metrics, std::nullopt);
    for (int round = 0; round < rounds; ++round) {
        layoutOnly.push_back(timed([&] { LibraryListLayout::make(round % 2 ? list : renamed, 320, metrics, std::nullopt); }));
        bool same = false;
        compareOnly.push_back(timed([&] { same = list == renamed; }));
        // Back to the top outside the timer, so the full paint and the new list are measured at
        // the same position every round.
        view.verticalScrollBar()->setValue(0);
        fullPaint.push_back(timed([&] { viewport->render(&image); }));

        newList.push_back(timed([&] {
            // The view starts with list, so round 0 must bring renamed and round 1 list again;
            // each call then differs from what is shown.
            view.setList(round % 2 ? list : renamed);
            viewport->render(&image);
        }));

        const int page = view.verticalScrollBar()->pageStep();
        // The untimed jump picks a start from page 1 to 20, and the timed step goes one further:
        // round 0 scrolls from page 1 to page 2.
        view.verticalScrollBar()->setValue(page * (1 + round % 20));
        pageScroll.push_back(timed([&] {
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + page);
            viewport->render(&image);
        }));

        // Read after the scroll, as the rectangles belong to the current position. At least three
        // rows must be in view.
        const auto rows = view.rowsInView();
        const QPoint from = rows[1].second.center();
        const QPoint to = rows[2].second.center();
        QMouseEvent first(QEvent::MouseMove, QPointF(from), QPointF(viewport->mapToGlobal(from)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        // Puts the hover on the first of the two rows untimed, so the timed move has one row to
        // leave and one to enter. sendEvent returns once the event is handled, whereas a posted
        // one would wait for the event loop.
        QApplication::sendEvent(viewport, &first);
        hover.push_back(timed([&] {
            QMouseEvent next(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &next);
            // The offset is where the painted region's top left corner lands in the image, so both
            // rows keep their place there.
            viewport->render(&image, rows[1].second.topLeft(), QRegion(rows[1].second.united(rows[2].second)));
        }));
    }

    // A median of 1.5 ms, for example, gives 0.0015 * 60 = 0.09.
    const double a = median(fullPaint) / frameSeconds;
    const double b = median(newList) / frameSeconds;
    const double c = median(pageScroll) / frameSeconds;
    const double d = median(hover) / frameSeconds;
    std::printf("list of %zu entries, %zu rows in view: full paint %.3f ms, new list %.3f ms, page %.3f ms, hover %.3f ms\n",
                list.entries->size(), view.rowsInView().size(), median(fullPaint) * 1e3, median(newList) * 1e3,
                median(pageScroll) * 1e3, median(hover) * 1e3);
    std::printf("layout alone %.3f ms, comparing %.3f ms\n", median(layoutOnly) * 1e3, median(compareOnly) * 1e3);
    BenchGoals goals("LibraryListViewBench");
    std::printf("(a) painting a full view / frame    %.3f (goal <= 0.1)\n", a);
    // The goal gets the unrounded ratio: 0.1004 prints as 0.100 yet is above 0.1.
    goals.atMost("(a) painting a full view / frame", a, 0.1);
    std::printf("(b) a new list, laid out / frame    %.3f (goal <= 0.15)\n", b);
    goals.atMost("(b) a new list, laid out / frame", b, 0.15);
    std::printf("(c) scrolling one page / frame      %.3f (goal <= 0.1)\n", c);
    goals.atMost("(c) scrolling one page / frame", c, 0.1);
    std::printf("(d) hover to the next row / frame   %.3f (goal <= 0.02)\n", d);
    goals.atMost("(d) hover to the next row / frame", d, 0.02);
    return goals.end();
}

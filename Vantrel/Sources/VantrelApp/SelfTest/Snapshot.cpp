/*
 * Puts the main window, or a sample view in its place, on the screen, writes it as a PNG and ends
 * the process. picture() insists on VANTREL_LIBRARY and spawns pictureRun(), which arranges the
 * shell, picks the content from the variables, lets it settle and calls snapshot(). That finds the
 * window among the top-level ones and takes it from the screen if allowed, or else has the widget
 * paint itself. The exit status is 0 with a picture written, 1 without one and 2 when the library
 * is not named.
 */
#include "VantrelApp/SelfTest/Snapshot.h"

#include "VantrelApp/AppCoordinator.h"
#include "VantrelApp/MainWindow.h"
#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/MainWindowView.h"
#include "VantrelApp/SelfTest/Arrange.h"
#include "VantrelApp/SelfTest/Film.h"
#include "VantrelApp/SelfTest/Measure.h"
#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Shell.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <CaptureKit/HUDModel.h>
#include <CaptureKit/HUDView.h>
#include <CaptureKit/RecordingOutline.h>
#include <CaptureKit/RegionPicker.h>
#include <CaptureKit/SelfTestWatch.h>
#include <CoordinatorsKit/HostedScene.h>
#include <CoordinatorsKit/Popover.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <DesignKit/AppColor.h>
#include <EditorFeatureInterface/EditorCommand.h>
#include <SettingsFeatureInterface/SettingsSection.h>
#include <DesignKit/FileReveal.h>
#include <RodeDid/Take.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace VantrelApp::SelfTest {

namespace fs = std::filesystem;
using ScriptedVariables::has;
using ScriptedVariables::value;

namespace {

// A whole text as one decimal number, in the C locale's form.
std::optional<double> decimal(const std::string& text)
{
    // from_chars ignores the locale and takes no leading space or plus sign. It stops at the first
    // character it cannot use, so "12px" ends early and gives none. It does read "inf" and "nan",
    // which is why the callers test for finite numbers.
    double read = 0;
    const char* end = text.data() + text.size();
    auto [stop, failed] = std::from_chars(text.data(), end, read);
    if (failed != std::errc() || stop != end || text.empty()) return std::nullopt;
    return read;
}

} // namespace

namespace {

// Two decimal numbers joined by "x", finite, positive and not absurd; none otherwise.
std::optional<QSize> readSize(const std::string& text)
{
    std::vector<double> numbers;
    for (const auto& piece : ScriptedVariables::parts(text, 'x'))
        if (auto number = decimal(piece)) numbers.push_back(*number);
    if (numbers.size() != 2) return std::nullopt;
    // isfinite() is needed beside the range, as a NaN fails both comparisons and would get
    // through. The upper bound keeps the rounded value well inside an int. "1440.5x900" gives 1441
    // × 900.
    for (double number : numbers)
        if (!std::isfinite(number) || number <= 0 || number > 100000) return std::nullopt;
    return QSize(int(std::lround(numbers[0])), int(std::lround(numbers[1])));
}

} // namespace

// Falls back without a message; snapshotRefusal() is the one that words the complaint. The least
// size is not applied here but in window().
QSize snapshotSize(const std::optional<std::string>& text)
{
    const QSize otherwise(1280, 820);
    if (!text) return otherwise;
    return readSize(*text).value_or(otherwise);
}

namespace {

// The one list snapshotRefusal() and shownContent() both go by. A word added here also needs its
// branch in pictureRun(), or the main window is shown for it.
const std::vector<std::string>& shownWords()
{
    static const std::vector<std::string> words{"countdown", "starting", "bar", "export", "settings",
                                                "settings-permissions", "dots", "dots-on", "area"};
    return words;
}

} // namespace

// Answers with the first problem found, size before content. An empty value counts as unset.
std::optional<std::string> snapshotRefusal(const ScriptedVariables::Variables& environment)
{
    if (auto text = value(environment, "VANTREL_SIZE"); text && !text->empty()) {
        const auto size = readSize(*text);
        const QSize least = MainWindow::leastSize;
        if (!size)
            return "VANTREL_SIZE is \"" + *text + "\": give the width and the height in points joined by a "
                   "lower-case x, for example 1440x900.";
        if (size->width() < least.width() || size->height() < least.height())
            return "VANTREL_SIZE is \"" + *text + "\": the window is at least " + std::to_string(least.width()) + "x" +
                std::to_string(least.height()) + ".";
    }
    if (auto shown = value(environment, "VANTREL_SHOW"); shown && !shown->empty()) {
        const auto& words = shownWords();
        if (std::find(words.begin(), words.end(), *shown) == words.end()) {
            std::string list;
            for (const auto& word : words) list += (list.empty() ? "" : ", ") + word;
            return "VANTREL_SHOW is \"" + *shown + "\", which shows nothing: give one of " + list +
                ", or leave it unset for the main window.";
        }
    }
    return std::nullopt;
}

fs::path sheetPath(const fs::path& picture)
{
    fs::path sheet = picture;
    // Only the last extension goes: "take.png" gives "take-sheet.png" and "a.b.png" gives
    // "a.b-sheet.png". += adds to the file name, where /= would start a new path part.
    sheet.replace_extension();
    sheet += "-sheet.png";
    return sheet;
}

std::string shownContent(const ScriptedVariables::Variables& environment)
{
    const auto& words = shownWords();
    const std::string shown = value(environment, "VANTREL_SHOW").value_or("");
    return std::find(words.begin(), words.end(), shown) != words.end() ? shown : "";
}

// Reading the text and writing it out again lets only names of known kinds through; anything else
// becomes the display's.
std::string outlineKind(const ScriptedVariables::Variables& environment)
{
    const auto kind = fromString(FoundationKit::EnumTag<RodeDid::Take::Source::Kind>{},
                                 value(environment, "VANTREL_KIND").value_or(""));
    return std::string(toString(kind.value_or(RodeDid::Take::Source::Kind::display)));
}

// None and 0 differ for pictureRun(): unset or unreadable text gives none and the step is left
// out, while "-3" or "inf" gives 0 and the step is still called, with 0 seconds.
std::optional<double> secondsFrom(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    auto seconds = decimal(*text);
    if (!seconds) return std::nullopt;
    return std::isfinite(*seconds) && *seconds > 0 ? *seconds : 0;
}

// The share of warm pixels in one row of the image, from 0 to 1: 3 of 12 give 0.25. A null picture
// or a row outside it gives 0.
double warmth(int row, const QImage& picture)
{
    if (picture.isNull() || row < 0 || row >= picture.height()) return 0;
    // This format lays the bytes out as red, green, blue, alpha on every machine, which the loop
    // relies on. Copying the row first limits the conversion to it.
    const QImage line = picture.copy(0, row, picture.width(), 1).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (line.isNull()) return 0;
    const uchar* pixel = line.constScanLine(0);
    int warm = 0;
    for (int x = 0; x < line.width(); ++x, pixel += 4) {
        const int red = pixel[0], green = pixel[1], blue = pixel[2];
        // (230, 120, 50) counts: 230 is over 170, 230 − 50 = 180 is over 70 and 120 lies within 51
        // to 179. White does not, its red and blue being equal.
        if (red > 170 && red - blue > 70 && green >= 51 && green <= 179) ++warm;
    }
    return double(warm) / double(std::max(line.width(), 1));
}

namespace {

std::optional<QByteArray> png(const QImage& image)
{
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    return bytes;
}

} // namespace

// grab() has the widget paint itself, so this needs no access to the screen and works while the
// widget is covered.
std::optional<QByteArray> drawn(QWidget* widget)
{
    if (!widget) return std::nullopt;
    const QPixmap pixmap = widget->grab();
    if (pixmap.isNull()) return std::nullopt;
    return png(pixmap.toImage());
}

// Even with permission shot() can come back empty, for one when the window is not among the
// shareable ones; then the widget is painted instead.
std::optional<QByteArray> pictureOf(QWidget* window)
{
    if (!window) return std::nullopt;
    if (CaptureKit::SelfTest::mayRecordScreen())
        if (auto picture = shot(window)) return png(*picture);
    return drawn(window);
}

namespace {

bool isPlainWindow(QWidget* widget)
{
    // The type is compared under the mask because Qt's window types share bits: Dialog is 3 and
    // contains Window, which is 1, so a test of that bit alone would let dialogs in.
    const Qt::WindowFlags flags = widget->windowFlags();
    return widget->isVisible() && (flags & Qt::WindowType_Mask) == Qt::Window &&
        !flags.testFlag(Qt::X11BypassWindowManagerHint) && !flags.testFlag(Qt::FramelessWindowHint) &&
        !widget->windowTitle().isEmpty();
}

// The dialog's parent may be a widget inside the window, so the parent's own window() is compared.
QWidget* sheetOf(QWidget* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->windowModality() == Qt::WindowModal && dialog->parentWidget() &&
            dialog->parentWidget()->window() == window)
            return dialog;
    }
    return nullptr;
}

bool write(const fs::path& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The bytes may still be in QFile's buffer at this point. close() sends them out, so the error
    // is read after it.
    const bool whole = file.write(bytes) == bytes.size();
    file.close();
    return whole && file.error() == QFileDevice::NoError;
}

// A plain ground of one grey for the samples.
QWidget* ground(int white, QSize size)
{
    auto* widget = new QWidget;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(white, white, white));
    widget->setPalette(palette);
    widget->resize(size);
    return widget;
}

// The widget filling `holder` edge to edge, or in its middle at its own size.
void fill(QWidget* holder, QWidget* content, Qt::Alignment alignment = {})
{
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, alignment);
}

// The scene's content out of its popover, on the canvas.
QWidget* takenOut(const std::shared_ptr<CoordinatorsKit::PresentationSlot>& slot, QSize size,
                  Qt::Alignment alignment = {})
{
    if (!slot || slot->isEmpty() || !slot->scene()) return nullptr;
    QWidget* content = slot->scene()->content();
    if (!content) return nullptr;
    // Stops at the nearest popover above the content. The content is taken out before dismiss(),
    // so it no longer belongs to the popover when that closes.
    for (QWidget* up = content->parentWidget(); up; up = up->parentWidget())
        if (auto* popover = dynamic_cast<CoordinatorsKit::Popover*>(up)) {
            if (popover->content() == content) {
                popover->takeContent();
                popover->dismiss();
            }
            break;
        }
    const QColor canvas = DesignKit::AppColor::canvas();
    QWidget* holder = ground(canvas.red(), size);
    QPalette palette = holder->palette();
    palette.setColor(QPalette::Window, canvas);
    holder->setPalette(palette);
    fill(holder, content, alignment);
    // Qt hides a widget when its parent changes, so the content has to be shown again.
    content->show();
    return holder;
}

} // namespace

AsyncKit::Task<bool> snapshot(fs::path path)
{
    QWidget* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isPlainWindow(widget)) {
            window = widget;
            break;
        }
    if (!window) co_return false;
    const auto picture = pictureOf(window);
    const bool written = picture && write(path, *picture);
    // The sheet goes into a file of its own beside the picture, and whether that works does not
    // change the answer.
    if (QWidget* sheet = sheetOf(window))
        if (auto sheetPicture = pictureOf(sheet)) write(sheetPath(path), *sheetPicture);
    co_return written;
}

namespace {

AsyncKit::Task<void> pictureRun(fs::path path, ScriptedVariables::Variables environment)
{
    co_await pause(0.3);
    MainWindowCoordinator& coordinator = shell();
    arrange(coordinator, environment);

    const QSize size = snapshotSize(value(environment, "VANTREL_SIZE"));
    const std::string shown = shownContent(environment);
    MainWindow* window = &SelfTest::window(size);
    // The cast holds because window() makes the central widget a QStackedWidget; the two must
    // change together.
    auto* pages = static_cast<QStackedWidget*>(window->centralWidget());
    window->show();

    QWidget* other = nullptr;
    if (shown == "countdown" || shown == "starting" || shown == "bar") {
        using CaptureKit::RecordingPhase;
        // Set 7 s back, so the bar stands for a recording under way. The 2.5 s pause below makes
        // that about 9.5 s by the time of the picture.
        FoundationKit::Date since = FoundationKit::Date::now();
        since.secondsSince1970 -= 7;
        const RecordingPhase phase = shown == "countdown" ? RecordingPhase::countdown(3)
            : shown == "starting"                         ? RecordingPhase{RecordingPhase::Starting{}}
                                                          : RecordingPhase::recording(since);
        other = ground(107, size);
        fill(other, new CaptureKit::HUDView(phase, std::make_shared<CaptureKit::HUDModel>()), Qt::AlignCenter);
    } else if (shown == "export") {
        coordinator.perform(EditorFeatureInterface::EditorCommand::exportVideo);
        // Looks up to 40 times, 0.05 s apart, so waits about 2 s at most. If the slot stays empty,
        // takenOut() gives null and the main window is pictured.
        for (int look = 0; look < 40 && coordinator.exportSlot()->isEmpty(); ++look) co_await pause(0.05);
        other = takenOut(coordinator.exportSlot(), size);
    } else if (shown == "settings" || shown == "settings-permissions") {
        coordinator.showSettings(shown == "settings" ? SettingsFeatureInterface::SettingsSection::cloudCopies
                                                     : SettingsFeatureInterface::SettingsSection::permissions);
        // The settings keep their own size, as their sheet has it.
        other = takenOut(coordinator.settingsSlot(), size, Qt::AlignCenter);
    } else if (shown == "dots" || shown == "dots-on") {
        other = ground(41, size);
        // A light left half over the dark ground shows the outline against both. The sample gets
        // its parent later and so lies on top.
        QWidget* left = ground(237, QSize(size.width() / 2, size.height()));
        left->setParent(other);
        const auto kind = fromString(FoundationKit::EnumTag<RodeDid::Take::Source::Kind>{}, outlineKind(environment));
        auto outline = CaptureKit::RecordingOutline::sample(FoundationKit::Size{double(size.width()), double(size.height())},
                                                            kind.value_or(RodeDid::Take::Source::Kind::display),
                                                            shown == "dots-on");
        // release() gives up ownership, and the parent set next takes it over.
        QWidget* sample = outline.release();
        sample->setParent(other);
        sample->setGeometry(0, 0, size.width(), size.height());
        sample->show();
    } else if (shown == "area") {
        other = ground(140, size);
        QWidget* sample = CaptureKit::RegionPicker::sample(size).release();
        sample->setParent(other);
        sample->setGeometry(0, 0, size.width(), size.height());
        sample->show();
    }
    if (other) pages->setCurrentIndex(pages->addWidget(other));
    window->resize(size.expandedTo(MainWindow::leastSize));
    co_await pause(2.5);

    // Added to the pause above: a value of 1.5 makes about 4 s in all.
    if (auto wait = secondsFrom(value(environment, "VANTREL_WAIT"))) co_await pause(*wait);
    if (value(environment, "VANTREL_FILM") == std::optional<std::string>("sidebar"))
        co_await filmSidebar(window, coordinator);
    if (auto seconds = secondsFrom(value(environment, "VANTREL_MEASURE"))) co_await measure(window, *seconds);
    // Comes after the film and the measuring, so the picture shows the state they leave.
    const bool written = co_await snapshot(path);
    std::fflush(stdout);
    if (!written) {
        std::fprintf(stderr, "vantrel: no picture was written to %s\n", path.c_str());
        std::fflush(stderr);
        ::_exit(1);
    }
    std::fflush(stderr);
    ::_exit(0);
}

} // namespace

void picture(const fs::path& path, const ScriptedVariables::Variables& environment)
{
    // The arrangement may bring files in and the film stores the list's state: never in the user's library.
    if (!has(environment, "VANTREL_LIBRARY")) {
        std::fputs("vantrel: VANTREL_SNAPSHOT needs VANTREL_LIBRARY: a scripted run never writes into your library.\n",
                   stderr);
        std::fflush(stderr);
        ::_exit(2);
    }
    // pictureRun() takes its arguments by value, so its frame holds its own copies. exec() then
    // turns the loop the task runs on, and the task ends the process from there.
    AsyncKit::spawn(AsyncKit::mainExecutor(), pictureRun(path, environment));
    QApplication::exec();
    std::fflush(stdout);
    ::_exit(0);
}

} // namespace VantrelApp::SelfTest

/*
 * Turns recordings and files coming in into the texts of their list rows, in the system locale. A
 * recording's moment is first matched to a calendar day, whose bounds and wording are cached;
 * today's rows then read as a clock time and other days as day and month. What counts as today is
 * fixed at construction, so an object kept past midnight still words rows by the old date. The
 * caches are filled while rows are built, so calls on one object must not overlap between threads.
 */
#include "LibraryRowTexts.h"

#include <LibraryFeature/UI/LibraryStrings.h>

#include <DesignKit/ClockText.h>
#include <FoundationKit/NumberText.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace LibraryFeature {

namespace {

// Rounds down to whole milliseconds, also before 1970: -0.0005 s becomes -1 ms, not 0. A value
// that is not finite falls back to the epoch, as casting it to an integer would be undefined.
QDateTime localTime(FoundationKit::Date date)
{
    const double ms = date.secondsSince1970 * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(std::isfinite(ms) ? static_cast<qint64>(std::floor(ms)) : 0, Qt::LocalTime);
}

const QString& kindLabel(RecordingKind kind)
{
    namespace Texts = LibraryStrings::Row;
    switch (kind) {
    case RecordingKind::screen: return Texts::screen;
    case RecordingKind::window: return Texts::window;
    case RecordingKind::area: return Texts::area;
    case RecordingKind::camera: return Texts::camera;
    case RecordingKind::video: return Texts::video;
    case RecordingKind::picture: return Texts::picture;
    }
    return Texts::screen;
}

// Whether the locale's short date writes the day before the month ("dd.MM.yy", not "M/d/yy").
bool putsDayFirst(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const auto day = format.indexOf(QLatin1Char('d'));
    const auto month = format.indexOf(QLatin1Char('M'));
    // When the format lacks either letter, the month goes first.
    return day >= 0 && month >= 0 && day < month;
}

} // namespace

LibraryRowTexts::LibraryRowTexts(FoundationKit::Date now)
    : locale_(QLocale::system())
    , today_(localTime(now).date())
    , dayFirst_(putsDayFirst(locale_))
{
}

std::optional<qint64> LibraryRowTexts::midnight(const QDate& date)
{
    // One day's end is the next day's start, so neighbouring days share an entry and the time zone
    // is asked once per date.
    const auto [found, added] = midnights_.try_emplace(date.toJulianDay());
    if (added) {
        const QDateTime start = date.startOfDay();
        if (start.isValid()) found->second = start.toMSecsSinceEpoch();
    }
    return found->second;
}

LibraryRowTexts::Day& LibraryRowTexts::day(const QDate& date)
{
    Day& day = days_[date.toJulianDay()];
    // An invalid date marks an entry that the lookup has just created.
    if (!day.date.isValid()) {
        day.date = date;
        const auto start = midnight(date);
        const auto end = midnight(date.addDays(1));
        // Without both midnights the day has no usable bounds: dayOf never matches it by range and
        // timeOfDay asks the zone instead.
        day.spanned = start && end;
        if (day.spanned) {
            day.startMs = *start;
            day.start = static_cast<double>(*start) / 1000.0;
            day.end = static_cast<double>(*end) / 1000.0;
        }
        // Today's entry keeps no wording, because its rows show the time.
        if (date != today_) {
            const QString month = locale_.monthName(date.month(), QLocale::ShortFormat);
            const QString number = locale_.toString(date.day());
            day.when = dayFirst_ ? number + QLatin1Char(' ') + month : month + QLatin1Char(' ') + number;
        }
    }
    return day;
}

// Tries the day used last, then the one next to it, and only then converts through the time zone,
// which suits rows sorted by date. After 10 March, a moment on 9 March is found next door, while
// one on 1 March needs the conversion. lastDay_ points into days_, so that container must not move
// its entries when it grows.
LibraryRowTexts::Day& LibraryRowTexts::dayOf(double seconds)
{
    // The end is excluded: midnight itself belongs to the day it starts.
    const auto holds = [seconds](const Day& day) { return day.spanned && seconds >= day.start && seconds < day.end; };
    if (lastDay_ && holds(*lastDay_)) return *lastDay_;
    if (lastDay_ && lastDay_->spanned) {
        Day& beside = day(lastDay_->date.addDays(seconds < lastDay_->start ? -1 : 1));
        if (holds(beside)) return *(lastDay_ = &beside);
    }
    return *(lastDay_ = &day(localTime({seconds}).date()));
}

QTime LibraryRowTexts::timeOfDay(const Day& day, FoundationKit::Date date) const
{
    // On a day of 24 hours the clock runs evenly from midnight, so the zone need not be asked again.
    const double ms = std::floor(date.secondsSince1970 * 1000.0);
    if (day.spanned && day.end - day.start == 86400 && std::isfinite(ms)) {
        const double sinceMidnight = ms - static_cast<double>(day.startMs);
        // Keeps the cast within a day's range; 3,600,500 ms after midnight gives 01:00:00.500.
        if (sinceMidnight >= 0 && sinceMidnight < 86'400'000)
            return QTime::fromMSecsSinceStartOfDay(static_cast<int>(sinceMidnight));
    }
    return localTime(date).time();
}

// Texts are cached by whole seconds: 65.37 gives 653 tenths and key 65. Negative and non-finite
// lengths share key 0.
const QString& LibraryRowTexts::duration(double seconds)
{
    // The clock text reads only the whole seconds of its count of tenths.
    const double tenths = std::floor(seconds * 10 + 0.0001);
    // Lengths this large bypass the cache and the integer cast. The result lives in scratch_, so
    // the next such call overwrites it.
    if (std::isfinite(tenths) && tenths >= 9e17) return scratch_ = DesignKit::clockText(seconds);
    const std::int64_t whole = std::isfinite(tenths) && tenths > 0 ? std::int64_t(tenths) / 10 : 0;
    auto found = durations_.find(whole);
    if (found == durations_.end()) found = durations_.emplace(whole, DesignKit::clockText(seconds)).first;
    return found->second;
}

const QString& LibraryRowTexts::sourceTitle(const std::string& title)
{
    // Remembers just one title, which is enough for runs of rows with the same source. The
    // returned reference changes with the next different title, so callers copy it.
    if (title != lastSourceTitle_) {
        lastSourceTitle_ = title;
        lastSourceTitleText_ = QString::fromStdString(title);
    }
    return lastSourceTitleText_;
}

QString LibraryRowTexts::when(FoundationKit::Date date)
{
    const Day& day = dayOf(date.secondsSince1970);
    if (day.date != today_) return day.when;
    return locale_.toString(timeOfDay(day, date), QLocale::ShortFormat);
}

QString LibraryRowTexts::subtitle(RecordingKind kind, FoundationKit::Date date)
{
    Day& day = dayOf(date.secondsSince1970);
    // Today's subtitle holds a clock time that differs from row to row, so it is not cached; other
    // days need one text per kind.
    if (day.date == today_) return kindLabel(kind) + LibraryStrings::separator + when(date);
    // The kind is used as an index, so a new RecordingKind needs a slot in this array too.
    QString& text = day.subtitles[static_cast<std::size_t>(kind)];
    if (text.isEmpty()) text = kindLabel(kind) + LibraryStrings::separator + day.when;
    return text;
}

RecordingRowViewModel LibraryRowTexts::row(const ShelfRecording& shelfRecording,
                                           std::optional<QString> visibleProjectName,
                                           const CopyMarkViewModelMapper& markMapper)
{
    const Recording& recording = shelfRecording.recording;
    RecordingRowViewModel row;
    row.id = recording.id;
    row.name = QString::fromStdString(recording.name);
    row.durationText = duration(recording.seconds);
    row.subtitle = subtitle(recording.kind, recording.created);
    row.visibleProjectName = std::move(visibleProjectName);
    row.sourceTitle = sourceTitle(recording.sourceTitle);
    if (shelfRecording.picture) row.picture = PictureViewModel{shelfRecording.picture->image};
    if (shelfRecording.mark) {
        row.mark = markMapper.map(*shelfRecording.mark);
        const auto& held = shelfRecording.mark->value;
        // The copy's own name is added to the help only in these three states, and only if the
        // recording has one.
        const bool copyIsThere = std::holds_alternative<CopyMark::Kept>(held) || std::holds_alternative<CopyMark::OnItsWay>(held) ||
                                 std::holds_alternative<CopyMark::Stuck>(held);
        if (recording.copyName && copyIsThere)
            row.mark->help += LibraryStrings::Copies::calledThere(QString::fromStdString(*recording.copyName));
    }
    row.folderPath = QString::fromStdString(recording.folderPath);
    return row;
}

std::optional<QString> LibraryRowTexts::camerasShort(const Recording& recording)
{
    // A single camera is not worth a mention, so the count starts at two.
    if (recording.cameras < 2) return std::nullopt;
    return LibraryStrings::Row::camerasShort(LibraryStrings::count(recording.cameras));
}

IncomingRowViewModel LibraryRowTexts::incoming(const IncomingFile& file)
{
    namespace Texts = LibraryStrings::Incoming;
    // Progress starts out unset and stays so while lining up, which keeps that stage distinct from
    // waiting at 0.
    IncomingRowViewModel row{file.id, QString::fromStdString(file.name), {}, std::nullopt, file.canGiveUp};
    if (std::holds_alternative<IncomingFile::Stage::Waiting>(file.stage.value)) {
        row.line = Texts::waiting;
        row.progress = 0.0;
    } else if (std::holds_alternative<IncomingFile::Stage::LiningUp>(file.stage.value)) {
        row.line = Texts::liningUp;
    } else {
        // Any stage other than the two above must be BringingIn, or std::get throws.
        const double p = std::get<IncomingFile::Stage::BringingIn>(file.stage.value).fraction;
        // Not a number counts as nothing done.
        const bool started = p > 0;
        row.progress = started ? std::min(p, 1.0) : 0.0;
        const QString percent =
            started ? LibraryStrings::count(FoundationKit::wholePercent(p)) : QString();
        if (file.cameras >= 2) {
            // Counts the camera being worked on: with 1 of 3 made it is 2, and with all 3 made it
            // stays 3 instead of 4.
            const auto index = std::min<std::int64_t>(static_cast<std::int64_t>(file.made.size()) + 1, file.cameras);
            row.line = Texts::importing(percent, LibraryStrings::count(index), LibraryStrings::count(file.cameras));
        } else {
            // With one camera and nothing done yet, the row still reads as waiting.
            row.line = started ? Texts::importing(percent, {}, {}) : Texts::waiting;
        }
    }
    return row;
}

} // namespace LibraryFeature

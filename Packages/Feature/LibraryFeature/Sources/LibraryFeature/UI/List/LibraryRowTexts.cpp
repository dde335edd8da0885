#include "LibraryRowTexts.h"

#include <LibraryFeature/UI/LibraryStrings.h>

#include <DesignKit/ClockText.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace LibraryFeature {

namespace {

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
    return day >= 0 && month >= 0 && day < month;
}

} // namespace

LibraryRowTexts::LibraryRowTexts(FoundationKit::Date now)
    : locale_(QLocale::system())
    , today_(localTime(now).date())
    , dayFirst_(putsDayFirst(locale_))
{
}

LibraryRowTexts::Day& LibraryRowTexts::dayOf(double seconds)
{
    if (lastDay_ && seconds >= lastDay_->start && seconds < lastDay_->end) return *lastDay_;
    const QDate date = localTime({seconds}).date();
    Day& day = days_[date.toJulianDay()];
    if (!day.date.isValid()) {
        day.date = date;
        const QDateTime start = date.startOfDay();
        const QDateTime end = date.addDays(1).startOfDay();
        // A moment no day can be computed for is still given its text, just not remembered as a span.
        day.start = start.isValid() ? static_cast<double>(start.toMSecsSinceEpoch()) / 1000.0 : seconds;
        day.end = end.isValid() ? static_cast<double>(end.toMSecsSinceEpoch()) / 1000.0 : seconds;
        if (date != today_) {
            const QString month = locale_.monthName(date.month(), QLocale::ShortFormat);
            const QString number = locale_.toString(date.day());
            day.when = dayFirst_ ? number + QLatin1Char(' ') + month : month + QLatin1Char(' ') + number;
        }
    }
    lastDay_ = &day;
    return day;
}

const QString& LibraryRowTexts::duration(double seconds)
{
    // The clock text reads only the whole seconds of its count of tenths.
    const double tenths = std::floor(seconds * 10 + 0.0001);
    if (std::isfinite(tenths) && tenths >= 9e17) return scratch_ = DesignKit::clockText(seconds);
    const std::int64_t whole = std::isfinite(tenths) && tenths > 0 ? std::int64_t(tenths) / 10 : 0;
    auto found = durations_.find(whole);
    if (found == durations_.end()) found = durations_.emplace(whole, DesignKit::clockText(seconds)).first;
    return found->second;
}

QString LibraryRowTexts::when(FoundationKit::Date date)
{
    const Day& day = dayOf(date.secondsSince1970);
    if (day.date != today_) return day.when;
    return locale_.toString(localTime(date).time(), QLocale::ShortFormat);
}

QString LibraryRowTexts::subtitle(RecordingKind kind, FoundationKit::Date date)
{
    Day& day = dayOf(date.secondsSince1970);
    if (day.date == today_) return kindLabel(kind) + LibraryStrings::separator + when(date);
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
    row.help = LibraryStrings::Row::help(row.name, QString::fromStdString(recording.sourceTitle));
    if (shelfRecording.picture) row.picture = PictureViewModel{shelfRecording.picture->image};
    if (shelfRecording.mark) row.mark = markMapper.map(*shelfRecording.mark);
    row.folderPath = QString::fromStdString(recording.folderPath);
    return row;
}

std::optional<QString> LibraryRowTexts::camerasShort(const Recording& recording)
{
    if (recording.cameras < 2) return std::nullopt;
    return LibraryStrings::Row::camerasShort(LibraryStrings::count(recording.cameras));
}

IncomingRowViewModel LibraryRowTexts::incoming(const IncomingFile& file)
{
    namespace Texts = LibraryStrings::Incoming;
    IncomingRowViewModel row{file.id, QString::fromStdString(file.name), {}, std::nullopt, file.canGiveUp};
    if (std::holds_alternative<IncomingFile::Stage::Waiting>(file.stage.value)) {
        row.line = Texts::waiting;
        row.progress = 0.0;
    } else if (std::holds_alternative<IncomingFile::Stage::LiningUp>(file.stage.value)) {
        row.line = Texts::liningUp;
    } else {
        const double p = std::get<IncomingFile::Stage::BringingIn>(file.stage.value).fraction;
        // Not a number counts as nothing done.
        const bool started = p > 0;
        row.progress = started ? std::min(p, 1.0) : 0.0;
        const QString percent =
            started ? LibraryStrings::count(static_cast<std::int64_t>(std::trunc(std::min(p, 1.0) * 100))) : QString();
        if (file.cameras >= 2) {
            const auto index = std::min<std::int64_t>(static_cast<std::int64_t>(file.made.size()) + 1, file.cameras);
            row.line = Texts::importing(percent, LibraryStrings::count(index), LibraryStrings::count(file.cameras));
        } else {
            row.line = started ? Texts::importing(percent, {}, {}) : Texts::waiting;
        }
    }
    return row;
}

} // namespace LibraryFeature

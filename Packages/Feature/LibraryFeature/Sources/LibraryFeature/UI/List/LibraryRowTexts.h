#pragma once

#include <LibraryFeature/Domain/IncomingFile.h>
#include <LibraryFeature/Domain/ShelfEntry.h>
#include <LibraryFeature/UI/List/CopyMarkViewModelMapper.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>

#include <FoundationKit/Date.h>

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace LibraryFeature {

// The rows of one mapping, for one moment, in the user's locale and time zone. Date texts repeat across a
// long list, so each day's text is made once.
class LibraryRowTexts {
public:
    explicit LibraryRowTexts(FoundationKit::Date now);

    RecordingRowViewModel row(const ShelfRecording& recording, std::optional<QString> visibleProjectName,
                              const CopyMarkViewModelMapper& markMapper);
    static std::optional<QString> camerasShort(const Recording& recording);
    static IncomingRowViewModel incoming(const IncomingFile& file);

    // The local day of `now`: the texts of any other moment depend on it.
    const QDate& today() const { return today_; }

    // The time alone for a moment on the day of `now`, else the abbreviated month and the day, without a year.
    QString when(FoundationKit::Date date);
    // The kind, the separator and the when-text.
    QString subtitle(RecordingKind kind, FoundationKit::Date date);

private:
    // One local calendar day, from its midnight to the next, and the subtitles of its recordings.
    struct Day {
        double start = 0;
        double end = 0;
        qint64 startMs = 0;
        bool spanned = false; // both midnights exist; a day without them is found by converting each moment
        QDate date;
        QString when;
        std::array<QString, 6> subtitles; // by kind, made when first asked for
    };

    Day& dayOf(double seconds);
    Day& day(const QDate& date);
    // The local midnight that starts a day, in milliseconds since 1970; absent where the zone skips the day.
    std::optional<qint64> midnight(const QDate& date);
    QTime timeOfDay(const Day& day, FoundationKit::Date date) const;
    const QString& duration(double seconds);
    const QString& sourceTitle(const std::string& title);

    QLocale locale_;
    QDate today_;
    bool dayFirst_ = false;
    // Converting a moment to local time reads the time zone each time (with TZ unset, glibc looks at
    // /etc/localtime on every call); a list is mostly in date order, so the day of the previous row is usually
    // the day of the next, and otherwise the day beside it, one of whose midnights is known already.
    std::unordered_map<qint64, Day> days_; // by Julian day
    std::unordered_map<qint64, std::optional<qint64>> midnights_; // by Julian day
    Day* lastDay_ = nullptr;
    std::unordered_map<std::int64_t, QString> durations_; // by whole seconds
    QString scratch_;
    // Most recordings of a list come from a few sources.
    std::string lastSourceTitle_;
    QString lastSourceTitleText_;
};

} // namespace LibraryFeature

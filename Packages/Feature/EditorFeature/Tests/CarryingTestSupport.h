#pragma once

#include <EditorFeature/UI/TrackViews/TrackFrame.h>

#include <QMimeData>
#include <QUrl>

#include <vector>

// Track frames for the carrying tests, built by hand: only the fields the carrying screens read.
namespace carrying_test_support {

using namespace EditorFeature;

// `width` points wide over `duration` seconds, places at `placeTimes`; height the rows' own unless given.
inline TrackFrame frameOf(double width, std::vector<TrackRow> rows, std::vector<double> placeTimes = {},
                          double duration = 100, std::optional<double> height = std::nullopt)
{
    TrackFrame frame;
    frame.duration = duration;
    frame.width = width;
    frame.drawn = TimeScale(duration, width);
    frame.plain = TimeScale(duration, width);
    for (double at : placeTimes) frame.places.push_back({at, at});
    frame.height = height.value_or(TrackRow::height(rows));
    frame.rows = std::move(rows);
    return frame;
}

// Ruler 0-24, one angle 24-68, screen 68-116, a sound 116-152.
inline std::vector<TrackRow> plainRows()
{
    return {TrackRow::ruler(), TrackRow::angle("angle.mov"), TrackRow::screen(), TrackRow::sound(OwnSoundKind::system)};
}

// Data that names a list of addresses but gives it only once it is dropped, as some sources do.
class LateDroppedURLs : public QMimeData {
public:
    explicit LateDroppedURLs(QList<QUrl> urls) : urls_(std::move(urls)) {}
    bool dropped = false;

    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }
    bool hasFormat(const QString& type) const override { return type == QStringLiteral("text/uri-list"); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (!dropped || type != QStringLiteral("text/uri-list")) return {};
        QVariantList list;
        for (const QUrl& url : urls_) list.push_back(url);
        return list;
    }

private:
    QList<QUrl> urls_;
};

} // namespace carrying_test_support

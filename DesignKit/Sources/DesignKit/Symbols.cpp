/*
 * Turns a symbol name into a one-colour picture and draws it. A name is looked up among the
 * Adwaita names first and then among the built-in SVG drawings; the drawing found is rendered into
 * a square image, and its own colours are then replaced by the one asked for. image renders afresh
 * on every call, while paint goes through a store of finished images held per thread. The two
 * tables and the index of icon files are function-local statics, filled on first use and left
 * unchanged afterwards.
 */
#include "DesignKit/Symbols.h"

#include <FoundationKit/Log.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cmath>
#include <unordered_map>

namespace DesignKit::Symbols {

namespace {

// Symbol name → Adwaita symbolic icon.
const QHash<QString, QString>& adwaitaTable()
{
    // Several names may share one icon, as "speaker.slash" and "speaker.slash.fill" do. A name
    // entered twice would keep just its last icon, since a later insert into a QHash replaces the
    // earlier value. An entry here also hides an entry of the same name in ownTable, because
    // sourceOf asks this table first.
    static const QHash<QString, QString> table = {
        {"plus", "list-add-symbolic"},
        {"minus", "list-remove-symbolic"},
        {"keyboard", "input-keyboard-symbolic"},
        {"video", "camera-video-symbolic"},
        {"film", "video-x-generic-symbolic"},
        {"stop.fill", "media-playback-stop-symbolic"},
        {"play.fill", "media-playback-start-symbolic"},
        {"pause.fill", "media-playback-pause-symbolic"},
        {"chevron.down", "pan-down-symbolic"},
        {"chevron.up", "pan-up-symbolic"},
        {"chevron.right", "pan-end-symbolic"},
        {"chevron.left", "pan-start-symbolic"},
        {"music.note", "audio-x-generic-symbolic"},
        {"eye.fill", "view-reveal-symbolic"},
        {"eye.slash", "view-conceal-symbolic"},
        {"ellipsis", "view-more-horizontal-symbolic"},
        {"arrow.down.to.line", "go-bottom-symbolic"},
        {"arrow.right.to.line", "go-last-symbolic"},
        {"folder", "folder-symbolic"},
        {"folder.badge.plus", "folder-new-symbolic"},
        {"xmark", "window-close-symbolic"},
        {"square.and.arrow.up", "document-send-symbolic"},
        {"speaker.slash", "audio-volume-muted-symbolic"},
        {"speaker.slash.fill", "audio-volume-muted-symbolic"},
        {"speaker.wave.2", "audio-volume-high-symbolic"},
        {"speaker.wave.2.fill", "audio-volume-high-symbolic"},
        {"scissors", "edit-cut-symbolic"},
        {"trash", "user-trash-symbolic"},
        {"magnifyingglass", "system-search-symbolic"},
        {"photo", "image-x-generic-symbolic"},
        {"nosign", "action-unavailable-symbolic"},
        {"mic", "audio-input-microphone-symbolic"},
        {"lock", "changes-prevent-symbolic"},
        {"exclamationmark.circle", "dialog-error-symbolic"},
        {"display", "video-display-symbolic"},
        {"checkmark", "object-select-symbolic"},
        {"pencil", "document-edit-symbolic"},
        {"arrow.up.left.and.arrow.down.right", "view-fullscreen-symbolic"},
        {"arrow.down.right.and.arrow.up.left", "view-restore-symbolic"},
        {"sidebar.left", "sidebar-show-symbolic"},
        {"gearshape", "emblem-system-symbolic"},
        {"rectangle.lefthalf.inset.filled.arrow.left", "sidebar-show-symbolic"},
        {"sun.max.fill", "weather-clear-symbolic"},
        {"moon.fill", "weather-clear-night-symbolic"},
        {"arrow.uturn.backward", "edit-undo-symbolic"},
        {"arrow.uturn.forward", "edit-redo-symbolic"},
        {"person.crop.circle", "avatar-default-symbolic"},
        {"doc.plaintext", "text-x-generic-symbolic"},
        {"circle.grid.3x3.fill", "view-app-grid-symbolic"},
        {"arrow.up", "go-up-symbolic"},
        {"arrow.down", "go-down-symbolic"},
        {"arrow.left", "go-previous-symbolic"},
        {"arrow.right", "go-next-symbolic"},
        {"arrow.clockwise", "view-refresh-symbolic"},
    };
    return table;
}

// Our own drawings, on the same 16 × 16 grid as the Adwaita symbols, for names none of them fits.
const QHash<QString, QByteArray>& ownTable()
{
    // Path data without an element around it; cloudWith adds the stroke, so the icloud drawings
    // share one outline.
    static const QByteArray cloud = "M4.5 13a3.5 3.5 0 0 1-.4-7A4.5 4.5 0 0 1 12.6 6.6 3.2 3.2 0 0 1 12 13z";
    // Shapes without a fill attribute come out black, the SVG default. Black is as good as any
    // colour here, because image keeps the coverage of a drawing and drops its colours.
    auto svg = [](const QByteArray& body) {
        return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>" + body + "</svg>";
    };
    // The mark follows the outline in the SVG and is therefore painted over it.
    auto cloudWith = [&](const QByteArray& mark) {
        return svg("<path d='" + cloud + "' fill='none' stroke='#000' stroke-width='1.5'/>" + mark);
    };
    // A gap inside a shape has to be truly transparent: a white shape laid on top would be tinted
    // like the rest and vanish into it. That is why "xmark.circle.fill" cuts its cross out of the
    // disc with the evenodd rule.
    static const QHash<QString, QByteArray> table = {
        {"circle", svg("<circle cx='8' cy='8' r='6.25' fill='none' stroke='#000' stroke-width='1.5'/>")},
        {"circle.fill", svg("<circle cx='8' cy='8' r='7'/>")},
        {"circle.inset.filled",
         svg("<circle cx='8' cy='8' r='6.25' fill='none' stroke='#000' stroke-width='1.5'/><circle cx='8' cy='8' r='4'/>")},
        {"circle.lefthalf.filled",
         svg("<circle cx='8' cy='8' r='6.25' fill='none' stroke='#000' stroke-width='1.5'/><path d='M8 1.75a6.25 6.25 0 0 0 0 12.5z'/>")},
        {"macwindow",
         svg("<rect x='1.75' y='2.75' width='12.5' height='10.5' rx='1.5' fill='none' stroke='#000' stroke-width='1.5'/><path d='M2.5 5.75h11' stroke='#000' stroke-width='1.5'/><circle cx='4' cy='4.3' r='.6'/><circle cx='5.8' cy='4.3' r='.6'/>")},
        {"rectangle.dashed",
         svg("<rect x='1.75' y='3.25' width='12.5' height='9.5' rx='1.5' fill='none' stroke='#000' stroke-width='1.5' stroke-dasharray='2.5 1.6'/>")},
        {"rectangle.dashed.badge.record",
         svg("<rect x='1.75' y='3.25' width='10.5' height='8.5' rx='1.5' fill='none' stroke='#000' stroke-width='1.5' stroke-dasharray='2.5 1.6'/><circle cx='12.5' cy='11.5' r='3'/>")},
        {"app", svg("<path d='M8 1.75c5.1 0 6.25 1.15 6.25 6.25S13.1 14.25 8 14.25 1.75 13.1 1.75 8 2.9 1.75 8 1.75z' fill='none' stroke='#000' stroke-width='1.5'/>")},
        {"square", svg("<rect x='2.25' y='2.25' width='11.5' height='11.5' rx='1' fill='none' stroke='#000' stroke-width='1.5'/>")},
        {"rectangle", svg("<rect x='1.75' y='3.75' width='12.5' height='8.5' rx='1.5' fill='none' stroke='#000' stroke-width='1.5'/>")},
        {"rectangle.portrait", svg("<rect x='3.75' y='1.75' width='8.5' height='12.5' rx='1.5' fill='none' stroke='#000' stroke-width='1.5'/>")},
        {"rectangle.inset.filled",
         svg("<rect x='1.75' y='3.25' width='12.5' height='9.5' rx='1.5' fill='none' stroke='#000' stroke-width='1.5'/><rect x='4' y='5.5' width='8' height='5' rx='.5'/>")},
        {"rectangle.stack",
         svg("<rect x='1.75' y='5.25' width='12.5' height='8.5' rx='1.5' fill='none' stroke='#000' stroke-width='1.5'/><path d='M3.5 3h9' stroke='#000' stroke-width='1.5' stroke-linecap='round'/>")},
        {"xmark.circle.fill",
         svg("<path fill-rule='evenodd' d='M1 8a7 7 0 1 0 14 0A7 7 0 1 0 1 8zM8 9.2l1.66 1.66 1.2-1.2L9.2 8l1.66-1.66-1.2-1.2L8 6.8 6.34 5.14l-1.2 1.2L6.8 8 5.14 9.66l1.2 1.2z'/>")},
        {"tray", svg("<path d='M1.75 9.5l2-6.75h8.5l2 6.75v3.75h-12.5z M1.75 9.5h3.5l1 1.5h3.5l1-1.5h3.5' fill='none' stroke='#000' stroke-width='1.5' stroke-linejoin='round'/>")},
        {"timeline", svg("<path d='M2 4h8M5 8h9M2 12h6' stroke='#000' stroke-width='2' stroke-linecap='round'/>")},
        {"sparkles", svg("<path d='M6 1.5l1.3 3.7 3.7 1.3-3.7 1.3L6 11.5 4.7 7.8 1 6.5l3.7-1.3zM12 9l.8 2.2 2.2.8-2.2.8L12 15l-.8-2.2-2.2-.8 2.2-.8z'/>")},
        {"slider.horizontal.3",
         svg("<path d='M1.5 3.5h13M1.5 8h13M1.5 12.5h13' stroke='#000' stroke-width='1.3' stroke-linecap='round'/><circle cx='5' cy='3.5' r='1.8'/><circle cx='11' cy='8' r='1.8'/><circle cx='7' cy='12.5' r='1.8'/>")},
        {"plus.magnifyingglass",
         svg("<circle cx='6.5' cy='6.5' r='4.75' fill='none' stroke='#000' stroke-width='1.5'/><path d='M10.2 10.2l4.3 4.3' stroke='#000' stroke-width='2' stroke-linecap='round'/><path d='M6.5 4.4v4.2M4.4 6.5h4.2' stroke='#000' stroke-width='1.3' stroke-linecap='round'/>")},
        {"cursorarrow", svg("<path d='M3 1.5v11.5l3-2.8 2 4.3 1.9-.9-2-4.2h4.1z'/>")},
        {"waveform", svg("<path d='M2 6.5v3M5 4v8M8 1.75v12.5M11 4.5v7M14 6.5v3' stroke='#000' stroke-width='1.6' stroke-linecap='round'/>")},
        {"location.north.fill", svg("<path d='M8 1.5l5 13-5-3-5 3z'/>")},
        {"dot.radiowaves.left.and.right",
         svg("<circle cx='8' cy='8' r='1.8'/><path d='M5 5a4.2 4.2 0 0 0 0 6M11 5a4.2 4.2 0 0 1 0 6M2.8 2.8a7.3 7.3 0 0 0 0 10.4M13.2 2.8a7.3 7.3 0 0 1 0 10.4' fill='none' stroke='#000' stroke-width='1.3' stroke-linecap='round'/>")},
        {"aqi.medium", svg("<circle cx='4' cy='5' r='1.6'/><circle cx='9' cy='4' r='1.6'/><circle cx='12' cy='9' r='1.6'/><circle cx='6' cy='10' r='1.6'/><circle cx='9' cy='13' r='1.2'/>")},
        {"icloud", cloudWith("")},
        {"icloud.slash", cloudWith("<path d='M2 2l12 12' stroke='#000' stroke-width='1.5' stroke-linecap='round'/>")},
        {"icloud.and.arrow.up",
         cloudWith("<path d='M8 12V7.5M6 9.3L8 7.3l2 2' fill='none' stroke='#000' stroke-width='1.4' stroke-linecap='round' stroke-linejoin='round'/>")},
        {"checkmark.icloud",
         cloudWith("<path d='M5.8 9.6l1.6 1.6 3-3.2' fill='none' stroke='#000' stroke-width='1.4' stroke-linecap='round' stroke-linejoin='round'/>")},
        {"exclamationmark.icloud",
         cloudWith("<path d='M8 7.2v2.6' stroke='#000' stroke-width='1.5' stroke-linecap='round'/><circle cx='8' cy='11.4' r='.85'/>")},
    };
    return table;
}

// Adwaita icon name → file, found once in the icon folders of the data directories.
QString adwaitaFile(const QString& icon)
{
    // The folders are walked on the first call, and the result serves for the life of the process:
    // an icon installed later is not noticed until the next start. Initialising a local static is
    // thread-safe, so painters on several threads may come here first.
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> found;
        // locateAll lists the folders by priority, the user's own data directory before the system
        // ones.
        for (const QString& folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons/Adwaita/scalable",
                                       QStandardPaths::LocateDirectory)) {
            // The icons sit in subfolders by category, so the search descends, and the key is the
            // bare file name without its category.
            QDirIterator it(folder, {"*-symbolic.svg"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                // Strips the last suffix alone: "go-up-symbolic.svg" becomes "go-up-symbolic", the
                // form in which adwaitaTable names it.
                QString name = it.fileInfo().completeBaseName();
                // The first file found for a name stays, so an icon in a folder of higher priority
                // wins over its namesake further down the list.
                if (!found.contains(name)) found.insert(name, it.filePath());
            }
        }
        return found;
    }();
    // An icon that was not found gives an empty string, which image takes as a missing file.
    return files.value(icon);
}

} // namespace

// Tells which table knows the name, not whether it can be drawn: a name may count as adwaita while
// its icon file is absent from the system.
Source sourceOf(const QString& name)
{
    if (adwaitaTable().contains(name)) return Source::adwaita;
    if (ownTable().contains(name)) return Source::own;
    return Source::none;
}

// Names from ownTable give an empty string too, just like unknown ones.
QString adwaitaName(const QString& name) { return adwaitaTable().value(name); }

// Failures are logged and answered with a null image, so callers must test for isNull before
// relying on a size or on pixels.
QImage image(const QString& name, double pixelSize, const QColor& color, double devicePixelRatio)
{
    QSvgRenderer renderer;
    switch (sourceOf(name)) {
    case Source::adwaita: {
        QString file = adwaitaFile(adwaitaName(name));
        // The empty path is tested first, so load is not asked to open a file without a name.
        if (file.isEmpty() || !renderer.load(file)) {
            qCWarning(FoundationKit::logCategory("design"), "Symbol %s has no icon file.", qPrintable(name));
            return {};
        }
        break;
    }
    // The QByteArray overload of load parses the bytes as the SVG itself, whereas the QString
    // overload used above opens a file.
    case Source::own: renderer.load(ownTable().value(name)); break;
    case Source::none:
        qCWarning(FoundationKit::logCategory("design"), "Symbol %s is unknown.", qPrintable(name));
        return {};
    }
    // Rounded up so that the picture has no fewer pixels than the place it fills: 13 at a ratio of
    // 1.25 is 16.25 and gives 17. The lower bound of 1 keeps a size of zero or less from producing
    // a null image, which would look like a failure.
    int side = std::max(1, int(std::ceil(pixelSize * devicePixelRatio)));
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and whatever was left in them would count as
    // coverage below.
    result.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has ended before the image is changed
        // further and returned.
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
        // One colour: keep the drawing's coverage, take the colour given.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn multiplies the new colour by the alpha already there: a pixel covered by half
        // turns into the given colour at half its alpha, and an empty pixel stays empty. A
        // translucent colour therefore thins the whole symbol evenly.
        painter.fillRect(result.rect(), color);
    }
    // Set after the drawing, which worked in raw pixels. Had a ratio of 2 been set before, the
    // painter would scale by it and the square of `side` would reach beyond the image.
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

namespace {

// Views draw their symbols on every paint: each is rendered from its drawing once per size, colour and pixel
// ratio and kept. Per thread, as a painter may work off the GUI thread; the few kinds in use stay well under
// the bound.
const QImage& keptImage(const QString& name, double pixelSize, const QColor& color, double ratio)
{
    // The reference handed out points into this map. Adding entries leaves it valid, but it dies
    // when a later call on the same thread empties the map, so use it at once and do not keep it.
    thread_local std::unordered_map<QString, QImage> kept;
    // Everything that alters the pixels belongs in the key; white "plus" at size 16 and ratio 2
    // gives "plus/16/ffffffff/2". Numbers are written with six significant digits, so sizes that
    // differ by less than that share a picture.
    const QString key = name + QLatin1Char('/') + QString::number(pixelSize) + QLatin1Char('/')
                        + QString::number(color.rgba(), 16) + QLatin1Char('/') + QString::number(ratio);
    auto found = kept.find(key);
    if (found == kept.end()) {
        // Emptied as a whole, and before the insert, so the entry about to be returned survives.
        if (kept.size() >= 512) kept.clear();
        // A null image is kept as well: a symbol that cannot be drawn is searched for and logged
        // once per kind and thread, not again at each repaint, until the store is emptied.
        found = kept.emplace(key, image(name, pixelSize, color, ratio)).first;
    }
    return found->second;
}

} // namespace

// The rectangle gives the centre alone. It neither scales nor clips the symbol, which sticks out
// of a rectangle smaller than `pixelSize`.
void paint(QPainter& painter, const QRectF& rect, const QString& name, double pixelSize, const QColor& color)
{
    // A painter that is not active has no device; the ratio then falls back to 1.
    double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage& picture = keptImage(name, pixelSize, color, ratio);
    if (picture.isNull()) return;
    // In a rectangle of 30 × 26 at the origin a symbol of 16 starts at (7, 5), since the centre is
    // (15, 13).
    QRectF target(rect.center().x() - pixelSize / 2, rect.center().y() - pixelSize / 2, pixelSize, pixelSize);
    painter.save();
    // The picture and its target can differ by a fraction of a pixel, as with 17 pixels drawn over
    // 16.25, and the target may start between two pixels. Smooth scaling keeps the edges even, and
    // save and restore keep the hint from reaching the caller's later drawing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.restore();
}

} // namespace DesignKit::Symbols

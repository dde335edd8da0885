#include "EditorFeature/Data/LocalDataSource/PickedFilesLocalDataSource.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Executor.h>
#include <FoundationKit/FileKinds.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>

#include <array>
#include <string_view>

namespace EditorFeature {

namespace {

namespace fs = std::filesystem;
using FoundationKit::FileKinds;

constexpr std::array<std::string_view, 8> cursorPictureEndings = {"png", "jpg", "jpeg", "tif", "tiff",
                                                                  "heic", "gif", "webp"};

bool readable(std::string_view ending)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(QByteArray(ending.data(), qsizetype(ending.size())));
}

void addEither(QStringList& patterns, std::string_view ending)
{
    const auto lower = QString::fromUtf8(ending.data(), qsizetype(ending.size()));
    patterns << "*." + lower << "*." + lower.toUpper();
}

template <class Endings>
void addPictures(QStringList& patterns, const Endings& endings, bool withGif)
{
    for (auto ending : endings) {
        if ((withGif || ending != "gif") && readable(ending)) addEither(patterns, ending);
    }
}

QString label(PickedFileKind kind)
{
    switch (kind) {
    case PickedFileKind::sound: return "Sounds";
    case PickedFileKind::videoOrPicture: return "Videos and Pictures";
    case PickedFileKind::angleVideo: return "Videos";
    case PickedFileKind::cursorPicture:
    case PickedFileKind::backdropPicture: return "Pictures";
    }
    return {};
}

// The window the user works in. A popup (the export sheet hangs in one) is not it: Qt closes popups as a dialog
// shows, and a dialog over a closing popup would go with it.
QWidget* activeWindow()
{
    QWidget* window = QApplication::activeWindow();
    if (!window) window = QApplication::activePopupWidget();
    while (window && window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// Shows the dialog and waits for its end: the chosen file, or none. Deletes the dialog afterwards; a
// cancelled wait closes it, and a dialog destroyed unanswered (with its window) answers none.
AsyncKit::Task<std::optional<fs::path>> answer(QFileDialog* dialog)
{
    auto made = AsyncKit::AsyncStream<std::optional<fs::path>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    auto stream = std::move(made.first);
    QPointer<QFileDialog> guard(dialog);
    made.second.onTermination([guard] {
        AsyncKit::mainExecutor().post([guard] {
            if (guard && guard->isVisible()) guard->reject();
        });
    });
    // The dialog alone holds the feeding end.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, continuation = std::move(made.second)](int result) {
        std::optional<fs::path> chosen;
        const auto files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) chosen = fs::path(files.first().toStdString());
        continuation.yield(chosen);
        continuation.finish();
        dialog->deleteLater();
    });
    dialog->open();
    auto chosen = co_await stream.next();
    co_return chosen ? *chosen : std::nullopt;
}

} // namespace

PickedFilesLocalDataSource::PickedFilesLocalDataSource(std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults,
                                                       std::function<std::string(PickedFileKind)> messages,
                                                       std::optional<fs::path> scriptedExport,
                                                       std::function<QWidget*()> window)
    : defaults(std::move(defaults)), messages(messages ? std::move(messages) : prompt),
      scriptedExport(std::move(scriptedExport)), window(window ? std::move(window) : activeWindow)
{
}

std::string PickedFilesLocalDataSource::prompt(PickedFileKind kind)
{
    switch (kind) {
    case PickedFileKind::sound: return "Choose a sound to add to the recording: music, a voice recorded elsewhere…";
    case PickedFileKind::videoOrPicture: return "Choose a video or a picture to put into the recording.";
    case PickedFileKind::angleVideo: return "Choose another video of the same moment, from a second camera.";
    case PickedFileKind::cursorPicture: return "Choose a picture to use as the cursor";
    case PickedFileKind::backdropPicture: return "Choose a picture to set the recording on";
    }
    return {};
}

QStringList PickedFilesLocalDataSource::patterns(PickedFileKind kind)
{
    QStringList patterns;
    switch (kind) {
    case PickedFileKind::sound:
        for (auto ending : FileKinds::endings(FileKinds::Kind::sound)) addEither(patterns, ending);
        // Every file the system calls a sound is taken, so the dialog shows them all (".oga" among them).
        for (const QMimeType& type : QMimeDatabase().allMimeTypes()) {
            if (!FileKinds::ofType(type) || *FileKinds::ofType(type) != FileKinds::Kind::sound) continue;
            for (const QString& suffix : type.suffixes()) {
                const QByteArray ending = suffix.toLower().toUtf8();
                if (!patterns.contains("*." + QString::fromUtf8(ending)))
                    addEither(patterns, std::string_view(ending.constData(), std::size_t(ending.size())));
            }
        }
        break;
    case PickedFileKind::videoOrPicture:
        for (auto ending : FileKinds::endings(FileKinds::Kind::video)) addEither(patterns, ending);
        addPictures(patterns, FileKinds::endings(FileKinds::Kind::picture), true);
        break;
    case PickedFileKind::angleVideo:
        for (auto ending : FileKinds::endings(FileKinds::Kind::video)) addEither(patterns, ending);
        break;
    case PickedFileKind::cursorPicture: addPictures(patterns, cursorPictureEndings, true); break;
    case PickedFileKind::backdropPicture: addPictures(patterns, cursorPictureEndings, false); break;
    }
    return patterns;
}

AsyncKit::Task<std::optional<fs::path>> PickedFilesLocalDataSource::pick(PickedFileKind kind)
{
    auto* dialog = new QFileDialog(window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(label(kind) + " (" + patterns(kind).join(' ') + ")");
    // The dialog has no line for a message: the prompt is its title.
    dialog->setWindowTitle(QString::fromStdString(messages(kind)));
    // The program's working folder means nothing to the user: the home folder first, then where the last
    // file was found.
    dialog->setDirectory(lastFolder ? QString::fromStdString(lastFolder->string()) : QDir::homePath());
    auto chosen = co_await answer(dialog);
    if (chosen) lastFolder = chosen->parent_path();
    co_return chosen;
}

std::string PickedFilesLocalDataSource::suggestedName(std::string_view name)
{
    std::string plain;
    plain.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // C1 controls, U+0080 to U+009F, are two bytes in UTF-8.
        const bool c1 = byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (byte == '/' || byte < 0x20 || byte == 0x7F || c1) {
            plain += '-';
            if (c1) ++i;
        } else {
            plain += char(byte);
        }
    }
    return plain.empty() ? std::string("Recording") : plain;
}

AsyncKit::Task<std::optional<fs::path>> PickedFilesLocalDataSource::chooseExportDestination(std::string name)
{
    if (scriptedExport) co_return scriptedExport;
    auto* dialog = new QFileDialog(window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter("MPEG-4 Video (*.mp4)");
    dialog->setDefaultSuffix("mp4");
    // Qt's own dialog adds the suffix before it asks about replacing a file; a desktop's dialog may ask about
    // the name as typed and then let ".mp4" replace another file silently.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Where the last export went, else home: Qt's own default is the program's working folder.
    const auto folder = defaults->exportFolder();
    dialog->setDirectory(folder ? QString::fromStdString(folder->string()) : QDir::homePath());
    dialog->selectFile(QString::fromStdString(suggestedName(name) + ".mp4"));
    auto chosen = co_await answer(dialog);
    if (chosen) defaults->keepExportFolder(*chosen);
    co_return chosen;
}

} // namespace EditorFeature

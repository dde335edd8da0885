/*
 * Shows a file dialog and turns its callback-style end into an awaitable list of paths. pick
 * builds the dialog on the main thread and hands it to answer, which opens it, waits on a stream
 * fed by the finished signal and sees to its deletion. The folder of a successful choice is kept
 * for the next dialog.
 */
#include "ImportFeature/Data/LocalDataSource/ImportPickedFilesLocalDataSource.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Executor.h>
#include <FoundationKit/FileKinds.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace ImportFeature {

namespace {

namespace fs = std::filesystem;
using FoundationKit::FileKinds;
using Chosen = std::vector<fs::path>;

void addEndings(QStringList& patterns, FileKinds::Kind kind)
{
    // An ending "abc" gives the two patterns "*.abc" and "*.ABC".
    for (auto ending : FileKinds::endings(kind)) {
        const auto lower = QString::fromUtf8(ending.data(), qsizetype(ending.size()));
        patterns << "*." + lower << "*." + lower.toUpper();
    }
}

QWidget* activeWindow()
{
    // Null when no window of the application is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

// Shows the dialog and waits for its end. Deletes the dialog afterwards; a cancelled wait closes it, and a
// dialog destroyed unanswered (with its window) answers nothing chosen.
AsyncKit::Task<Chosen> answer(QFileDialog* dialog)
{
    auto made = AsyncKit::AsyncStream<Chosen>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    auto stream = std::move(made.first);
    QPointer<QFileDialog> guard(dialog);
    // The stream also ends after a normal answer. The guard is null once the dialog is deleted,
    // and a finished dialog is already hidden, so only one still open is rejected.
    made.second.onTermination([guard] {
        AsyncKit::mainExecutor().post([guard] {
            if (guard && guard->isVisible()) guard->reject();
        });
    });
    // The dialog alone holds the feeding end.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, continuation = std::move(made.second)](int result) {
        Chosen chosen;
        if (result == QDialog::Accepted) {
            for (const auto& file : dialog->selectedFiles()) chosen.emplace_back(file.toStdString());
        }
        // The value goes in before the end, so the waiting next() gets it; a rejected dialog
        // yields an empty list.
        continuation.yield(std::move(chosen));
        continuation.finish();
        // Deferred, because this runs inside the dialog's own signal and deleting it here would
        // destroy the running lambda.
        dialog->deleteLater();
    });
    dialog->open();
    auto chosen = co_await stream.next();
    co_return chosen ? std::move(*chosen) : Chosen{};
}

} // namespace

// The window function is kept, not its result: it is asked again at each pick.
PickedFilesLocalDataSource::PickedFilesLocalDataSource(std::string message, std::function<QWidget*()> window)
    : message(std::move(message)), window(window ? std::move(window) : activeWindow)
{
}

QString PickedFilesLocalDataSource::filter()
{
    QStringList patterns;
    addEndings(patterns, FileKinds::Kind::video);
    addEndings(patterns, FileKinds::Kind::picture);
    return "Videos and Pictures (" + patterns.join(' ') + ")";
}

AsyncKit::Task<Chosen> PickedFilesLocalDataSource::pick()
{
    // Widgets belong to the GUI thread, and lastFolder is read and written only after this hop.
    co_await AsyncKit::onMain();
    auto* dialog = new QFileDialog(window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(filter());
    dialog->setWindowTitle(QString::fromStdString(message));
    // The home folder first, then where the last files were found; never the program's working folder.
    dialog->setDirectory(lastFolder ? QString::fromStdString(lastFolder->string()) : QDir::homePath());
    // The dialog must not be touched after this wait, as answer has arranged its deletion.
    auto chosen = co_await answer(dialog);
    if (!chosen.empty()) lastFolder = chosen.front().parent_path();
    co_return chosen;
}

} // namespace ImportFeature

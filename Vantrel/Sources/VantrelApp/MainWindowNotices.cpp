#include "VantrelApp/MainWindowNotices.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>

#include <QPointer>

#include <utility>

namespace VantrelApp {

MainWindowNotices::MainWindowNotices(std::shared_ptr<AsyncKit::Clock> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock))
{
}

MainWindowNotices::~MainWindowNotices()
{
    // The clearing holds the notices weakly and would do nothing; this only ends its sleep sooner.
    savedGoing_.cancel();
}

void MainWindowNotices::setProblem(std::optional<std::string> problem)
{
    if (problem_ == problem) return;
    problem_ = std::move(problem);
    emit problemChanged();
}

void MainWindowNotices::setSavedVideo(std::optional<std::filesystem::path> file)
{
    if (savedVideo_ == file) return;
    savedVideo_ = std::move(file);
    emit savedVideoChanged();
}

void MainWindowNotices::say(std::string text)
{
    setProblem(std::move(text));
}

void MainWindowNotices::videoSaved(std::filesystem::path file)
{
    setSavedVideo(file);
    savedGoing_.cancel();
    // Measured from now rather than from when the task first runs.
    const double deadline = clock_->now() + savedLast;
    savedGoing_ = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                  [notices = QPointer<MainWindowNotices>(this), clock = clock_, deadline,
                                   file = std::move(file)]() -> AsyncKit::Task<void> {
        if (!co_await clock->sleepUntil(deadline)) co_return;
        // Another file, or none, is not this clearing's to remove.
        if (notices && notices->savedVideo() == file) notices->setSavedVideo(std::nullopt);
    });
}

void MainWindowNotices::dismissSaved()
{
    cancelClearing();
    setSavedVideo(std::nullopt);
}

void MainWindowNotices::cancelClearing()
{
    savedGoing_.cancel();
    savedGoing_ = {};
}

std::optional<MainWindowNotices::Shown> MainWindowNotices::shown() const
{
    if (problem_) return Shown::problem(*problem_);
    if (savedVideo_) return Shown::saved(*savedVideo_);
    return std::nullopt;
}

} // namespace VantrelApp

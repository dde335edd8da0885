#pragma once

#include <AsyncKit/Clock.h>
#include <AsyncKit/TaskHandle.h>

#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace VantrelApp {

// The two notices of the main window's corner: a problem text, which stays until it is dismissed or replaced,
// and the notice of a video an export has just saved, which clears itself `savedLast` seconds later on the
// clock given. A problem hides the saved notice without stopping its clock.
//
// A setter that stores a value equal to the one held tells nobody. GUI thread only.
class MainWindowNotices : public QObject {
    Q_OBJECT

public:
    // What the corner shows.
    struct Shown {
        struct Problem {
            std::string text;
            bool operator==(const Problem&) const = default;
        };
        struct Saved {
            std::filesystem::path file;
            bool operator==(const Saved&) const = default;
        };

        std::variant<Problem, Saved> value;

        static Shown problem(std::string text) { return {Problem{std::move(text)}}; }
        static Shown saved(std::filesystem::path file) { return {Saved{std::move(file)}}; }

        bool operator==(const Shown&) const = default;
    };

    // How long the saved notice stays, in seconds.
    static constexpr double savedLast = 12;

    explicit MainWindowNotices(std::shared_ptr<AsyncKit::Clock> clock, QObject* parent = nullptr);
    ~MainWindowNotices() override;

    const std::optional<std::string>& problem() const { return problem_; }
    const std::optional<std::filesystem::path>& savedVideo() const { return savedVideo_; }
    // None dismisses the problem.
    void setProblem(std::optional<std::string> problem);
    // Leaves a pending clearing as it is: it clears only the file it was started for.
    void setSavedVideo(std::optional<std::filesystem::path> file);

    // Shows the problem in place of any other; the saved notice and its clearing are left alone.
    void say(std::string text);
    // Shows the saved notice for the file and clears it `savedLast` seconds from now, the clearing of an
    // earlier one given up (the same file starts its seconds again).
    void videoSaved(std::filesystem::path file);
    // The user closed the saved notice (or an export started): it goes at once, its clearing given up.
    void dismissSaved();
    // Gives up the pending clearing; a saved notice on screen stays.
    void cancelClearing();

    // The problem when there is one, else the saved notice, else nothing.
    std::optional<Shown> shown() const;

signals:
    void problemChanged();
    void savedVideoChanged();

private:
    std::shared_ptr<AsyncKit::Clock> clock_;
    std::optional<std::string> problem_;
    std::optional<std::filesystem::path> savedVideo_;
    AsyncKit::TaskHandle<void> savedGoing_;
};

} // namespace VantrelApp

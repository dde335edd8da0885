#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace IntegrationKit {

// Carries the features' notices (short problem texts) to the main window. The features may speak before the
// window listens: the relay keeps what is said until then, hands it over in order, and drops everything once
// it is let go. GUI thread only; made with std::make_shared (the notice closures hold it weakly).
class NoticeRelay : public std::enable_shared_from_this<NoticeRelay> {
public:
    struct Said {
        // Show now, replacing any notice shown.
        struct AtOnce {
            std::string text;
            bool operator==(const AtOnce&) const = default;
        };
        // Show only while no notice is shown.
        struct UnlessAnotherIs {
            std::string text;
            bool operator==(const UnlessAnotherIs&) const = default;
        };
        // A notice said earlier no longer holds: where it is shown or waits it becomes `now`, or goes when
        // `now` is none. Gone already (dismissed, say), it stays gone unless `orAnew`, which shows `now` as
        // UnlessAnotherIs would.
        struct Revised {
            std::string was;
            std::optional<std::string> now;
            bool orAnew = false;
            bool operator==(const Revised&) const = default;
        };
        std::variant<AtOnce, UnlessAnotherIs, Revised> value;
        bool operator==(const Said&) const = default;
    };

    enum class Source { editor, library, recording, importer, settings };

    using Hearing = std::function<void(const Said&)>;

    // The feature's way of saying something: the editor, library and recording speak at once, the importer
    // and settings only unless another notice is shown. Does nothing once the relay is gone.
    std::function<void(const std::string&)> showNotice(Source source);
    // The feature's way of taking back or rewording a notice it said (see Said::Revised).
    std::function<void(const Said::Revised&)> reviseNotice();
    // Hands over what waited, oldest first, then every later notice as it is said. Nothing after letGo().
    void hear(Hearing hearing);
    // Drops the hearer and what waits, for good.
    void letGo();

private:
    void pass(const Said& said);

    std::vector<Said> waiting_;
    Hearing hearing_;
    bool isLetGo_ = false;
};

} // namespace IntegrationKit

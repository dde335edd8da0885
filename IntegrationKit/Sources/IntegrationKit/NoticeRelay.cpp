/*
 * Turns what the features say into notices and passes them to the current hearer, or queues them
 * until there is one. The closures from showNotice and reviseNotice both end in pass; hear empties
 * the same queue, and letGo closes it for good.
 */
#include "IntegrationKit/NoticeRelay.h"

#include <utility>

namespace IntegrationKit {

std::function<void(const std::string&)> NoticeRelay::showNotice(Source source)
{
    std::weak_ptr<NoticeRelay> weak = weak_from_this();
    const bool atOnce = source == Source::editor || source == Source::library || source == Source::recording;
    return [weak, atOnce](const std::string& text) {
        auto relay = weak.lock();
        if (!relay) return;
        if (atOnce) relay->pass(Said{Said::AtOnce{text}});
        else relay->pass(Said{Said::UnlessAnotherIs{text}});
    };
}

std::function<void(const NoticeRelay::Said::Revised&)> NoticeRelay::reviseNotice()
{
    std::weak_ptr<NoticeRelay> weak = weak_from_this();
    return [weak](const Said::Revised& revised) {
        if (auto relay = weak.lock()) relay->pass(Said{revised});
    };
}

void NoticeRelay::hear(Hearing hearing)
{
    if (isLetGo_) return;
    hearing_ = std::move(hearing);
    // Emptied before any call, so a hearer that calls hear again meanwhile does not get the same
    // backlog twice.
    auto backlog = std::exchange(waiting_, {});
    // A hearer may let go or be replaced while the backlog is handed over; each notice goes to whoever hears
    // at that moment.
    for (const auto& said : backlog) {
        if (isLetGo_ || !hearing_) break;
        // A copy is called because the hearer may replace or clear hearing_ during its own call,
        // which would destroy the running function.
        auto current = hearing_;
        current(said);
    }
}

void NoticeRelay::letGo()
{
    isLetGo_ = true;
    hearing_ = nullptr;
    waiting_.clear();
}

void NoticeRelay::pass(const Said& said)
{
    if (isLetGo_) return;
    if (hearing_) {
        auto current = hearing_;
        current(said);
        return;
    }
    waiting_.push_back(said);
}

} // namespace IntegrationKit

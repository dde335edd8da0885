/*
 * Hands out Qt logging categories from a process-wide cache and can divert Qt's messages into
 * memory. Qt's handler is a plain function with no object attached, so it reaches the running
 * capture through one atomic pointer, which the constructor sets and the destructor clears. While
 * a capture is installed, messages are stored in it and not passed on to the handler it replaced.
 */
#include "FoundationKit/Log.h"

#include <atomic>
#include <map>
#include <memory>

namespace FoundationKit {

namespace {

std::atomic<LogCapture*> activeCapture{nullptr};

} // namespace

const QLoggingCategory& logCategory(const char* category)
{
    static std::mutex mutex;
    // Categories keep a pointer to their name, so names live as long as the categories.
    static std::map<std::string, std::pair<std::unique_ptr<std::string>, std::unique_ptr<QLoggingCategory>>> made;
    std::lock_guard lock(mutex);
    auto it = made.find(category);
    if (it == made.end()) {
        // The name sits on the heap so that its characters stay put when the pair moves into the
        // map.
        auto name = std::make_unique<std::string>(std::string("app.vantrel.Vantrel.") + category);
        auto logging = std::make_unique<QLoggingCategory>(name->c_str());
        it = made.emplace(category, std::make_pair(std::move(name), std::move(logging))).first;
    }
    return *it->second.second;
}

LogCapture::LogCapture()
{
    // Set before the handler goes in, so the first message through it already finds a capture.
    activeCapture.store(this);
    previous_ = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous_);
    activeCapture.store(nullptr);
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (LogCapture* capture = activeCapture.load()) {
        std::lock_guard lock(capture->mutex_);
        capture->lines_.push_back({context.category ? context.category : "", type, message.toStdString()});
    }
}

std::vector<LogCapture::Line> LogCapture::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& category, const std::string& fragment) const
{
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.category == category && line.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

} // namespace FoundationKit

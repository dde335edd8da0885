#pragma once

#include <QLoggingCategory>
#include <QString>

#include <mutex>
#include <string>
#include <vector>

namespace FoundationKit {

// The logging category "app.vantrel.Vantrel.<category>", made once per name.
const QLoggingCategory& logCategory(const char* category);

// Collects every log line while it lives, for tests that check what was logged. One at a time.
class LogCapture {
public:
    struct Line {
        std::string category;
        QtMsgType type;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    bool contains(const std::string& category, const std::string& fragment) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler previous_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

} // namespace FoundationKit

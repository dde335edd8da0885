/*
 * Lists shareable content and takes still pictures over one X11 connection, opened at first use
 * and then kept. shareableContent() and screenshot() hold mutex_ for their whole length, so their
 * use of the connection never overlaps. screenshot() chooses its source by the filter's content
 * and scales the result at the end.
 */
#include "CaptureKit/X11Backend.h"

#include "CaptureKit/OwnWindowFiller.h"
#include "CaptureKit/X11Connection.h"

#include <QCoreApplication>

#include <unistd.h>

namespace CaptureKit {

std::shared_ptr<X11Backend> X11Backend::shared()
{
    static std::shared_ptr<X11Backend> backend = std::make_shared<X11Backend>();
    return backend;
}

X11Backend::X11Backend() = default;
X11Backend::~X11Backend() = default;

X11Connection& X11Backend::connection()
{
    // Both callers already hold mutex_, which keeps two threads from opening at once. When open()
    // throws, connection_ stays empty and the next call tries again.
    if (!connection_) {
        connection_ = X11Connection::open();
        // Windows mapped from now on keep their own pixels, so a covered one pictures whole from the start; one
        // redirected later holds what covered it until its program draws again.
        connection_->redirectTopLevels();
    }
    return *connection_;
}

ShareableContent X11Backend::shareableContent()
{
    std::lock_guard lock(mutex_);
    std::string name = QCoreApplication::applicationName().toStdString();
    if (name.empty()) name = "Vantrel";
    return connection().content(::getpid(), name);
}

std::optional<QImage> X11Backend::screenshot(const ContentFilter& filter, int width, int height)
{
    std::lock_guard lock(mutex_);
    QImage picture;
    if (auto* display = std::get_if<ContentFilter::DisplayContent>(&filter.content)) {
        // The casts below cut fractions towards zero, so an x of 10.9 reads from 10; the filler
        // gets the same origin as the picture.
        const auto& frame = display->display.frame;
        picture = connection().image(connection().root(), int(frame.x()), int(frame.y()), int(frame.width()),
                                     int(frame.height()));
        if (!picture.isNull() && !display->excludedProcesses.empty()) {
            OwnWindowFiller filler(connection(), display->excludedProcesses);
            filler.fill(picture, int(frame.x()), int(frame.y()));
        }
    } else if (auto* only = std::get_if<ContentFilter::ApplicationsContent>(&filter.content)) {
        const auto& frame = only->display.frame;
        picture = QImage(int(frame.width()), int(frame.height()), QImage::Format_ARGB32_Premultiplied);
        // In this mode the list names the processes to include, the reverse of the branch above.
        OwnWindowFiller filler(connection(), only->includedProcesses, OwnWindowFiller::Mode::only);
        filler.fill(picture, int(frame.x()), int(frame.y()));
    } else {
        picture = connection().windowImage(std::get<ContentFilter::WindowContent>(filter.content).window.windowID);
    }
    if (picture.isNull()) return std::nullopt;
    // Stretches to exactly the size asked for: a 1920 × 1080 picture requested at 800 × 800 loses
    // its proportions.
    return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace CaptureKit

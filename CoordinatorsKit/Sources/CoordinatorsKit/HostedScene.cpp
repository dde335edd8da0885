#include "CoordinatorsKit/HostedScene.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace CoordinatorsKit {

HostedScene::HostedScene(const std::function<QWidget*()>& build)
{
    QWidget* view = build ? build() : nullptr;
    if (!view) return;
    // A view a window still shows may be deleted with that window first; the guard sees to it.
    QPointer<QWidget> guard(view);
    content_ = std::shared_ptr<QWidget>(view, [guard](QWidget*) {
        if (!guard) return;
        if (QCoreApplication::instance()) guard->deleteLater();
        else delete guard.data();
    });
}

} // namespace CoordinatorsKit

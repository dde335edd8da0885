#include "LibraryFeature/UI/LibraryView.h"

#include <DesignKit/AppSpacing.h>
#include <DesignKit/DotProgressView.h>

#include <QVBoxLayout>

namespace LibraryFeature {

LibraryView::LibraryView(ViewStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("libraryView");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    const int across = int(DesignKit::rawValue(DesignKit::AppSpacing::md));
    const int down = int(DesignKit::rawValue(DesignKit::AppSpacing::xl));
    layout->setContentsMargins(across, down, across, down);
    auto* progress = new DesignKit::DotProgressView(std::nullopt, {}, {}, this);
    progress->setObjectName("libraryProgress");
    layout->addWidget(progress, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->addStretch(1);
}

void LibraryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    store_.send(LibraryReducer::View{LibraryReducer::OnAppear{}});
}

} // namespace LibraryFeature

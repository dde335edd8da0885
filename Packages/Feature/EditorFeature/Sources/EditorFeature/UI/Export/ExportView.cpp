#include "EditorFeature/UI/Export/ExportView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace EditorFeature {

ExportView::ExportView(StoreKit::ScopedStore<ExportReducer::State, ExportReducer::Action> store, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName("exportView");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Export", this);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    store_.send(ExportReducer::View{ExportReducer::OnAppear{}});
}

} // namespace EditorFeature

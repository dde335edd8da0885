#include "EditorFeature/UI/EmptyEditor/EmptyEditorView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace EditorFeature {

EmptyEditorView::EmptyEditorView(StoreKit::ScopedStore<EmptyEditorReducer::State, EmptyEditorReducer::Action> store,
                                 QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName("emptyEditorView");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("No Recording Open", this);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    store_.send(EmptyEditorReducer::View{EmptyEditorReducer::OnAppear{}});
}

} // namespace EditorFeature

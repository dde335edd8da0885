#include "EditorFeature/UI/EmptyEditor/EmptyEditorView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace EditorFeature {

namespace {

// The stage in one line: the file coming in and how far it has come, or nothing.
QString stageLine(const EmptyEditorStageViewModel& stage)
{
    if (const auto* bringing = std::get_if<EmptyEditorBringingIn>(&stage))
        return QString::fromStdString(bringing->name + "  " + bringing->percentText);
    return {};
}

} // namespace

EmptyEditorView::EmptyEditorView(StoreKit::ScopedStore<EmptyEditorReducer::State, EmptyEditorReducer::Action> store,
                                 QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName("emptyEditorView");
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* title = new QLabel("No Recording Open", this);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // A file's name comes from outside: plain text only.
    auto* stage = new QLabel(stageLine(store_.state().view.stage), this);
    stage->setObjectName("emptyEditorStage");
    stage->setTextFormat(Qt::PlainText);
    stage->setAlignment(Qt::AlignCenter);
    layout->addWidget(stage);
    layout->addStretch(1);
    store_.observe(
        this, [](const EmptyEditorReducer::State& state) { return state.view.stage; },
        [stage](const EmptyEditorStageViewModel& value) { stage->setText(stageLine(value)); });
    store_.send(EmptyEditorReducer::View{EmptyEditorReducer::OnAppear{}});
}

} // namespace EditorFeature

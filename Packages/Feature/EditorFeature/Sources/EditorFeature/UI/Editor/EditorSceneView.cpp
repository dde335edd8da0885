#include "EditorFeature/UI/Editor/EditorSceneView.h"

#include "EditorFeature/Slots/CameraPreviewSlot.h"
#include "EditorFeature/Slots/PlayerSlot.h"

#include <CoordinatorsKit/PresentationSlot.h>

#include <QLabel>
#include <QVBoxLayout>

namespace EditorFeature {

namespace {

// Until the editor's own view is in place: the recording's name, and the appearance that starts the store's
// subscriptions.
class EditorStandInView final : public QWidget {
public:
    EditorStandInView(StoreKit::ScopedStore<EditorReducer::State, EditorReducer::Action> store,
                      std::shared_ptr<PlayerSlot> slot, std::shared_ptr<CameraPreviewSlot> cameraSlot,
                      std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot)
        : store_(std::move(store)), slot_(std::move(slot)), cameraSlot_(std::move(cameraSlot)),
          exportSlot_(std::move(exportSlot))
    {
        setObjectName("editorView");
        auto* layout = new QVBoxLayout(this);
        auto* name = new QLabel(this);
        name->setObjectName("editorName");
        name->setTextFormat(Qt::PlainText);
        name->setAlignment(Qt::AlignCenter);
        layout->addWidget(name);
        store_.observe(
            this, [](const EditorReducer::State& state) { return state.header.part.name; },
            [name](const std::string& text) { name->setText(QString::fromStdString(text)); });
        name->setText(QString::fromStdString(store_.state().header.part.name));
        store_.send(EditorReducer::View{EditorReducer::OnAppear{}});
    }

private:
    StoreKit::ScopedStore<EditorReducer::State, EditorReducer::Action> store_;
    std::shared_ptr<PlayerSlot> slot_;
    std::shared_ptr<CameraPreviewSlot> cameraSlot_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot_;
};

} // namespace

QWidget* makeEditorSceneView(StoreKit::ScopedStore<EditorReducer::State, EditorReducer::Action> store,
                             std::shared_ptr<PlayerSlot> slot, std::shared_ptr<CameraPreviewSlot> cameraSlot,
                             std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot)
{
    return new EditorStandInView(std::move(store), std::move(slot), std::move(cameraSlot), std::move(exportSlot));
}

} // namespace EditorFeature

#pragma once

#include "EditorFeature/UI/EmptyEditor/EmptyEditorViewModel.h"

#include <QWidget>

#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace EditorFeature {

// The inspector's column while nothing is open: the tab names, faded, and the numbered steps.
class EmptyEditorStepsView : public QWidget {
public:
    explicit EmptyEditorStepsView(const EmptyEditorViewModel& view, QWidget* parent = nullptr);

    // Draws a new view model; only the tab row and the steps are read.
    void setView(const EmptyEditorViewModel& view);

private:
    void drawTabs();
    void drawSteps();

    std::vector<std::string> tabTitles_;
    std::vector<EmptyEditorStepViewModel> steps_;
    QHBoxLayout* tabRow_ = nullptr;
    QVBoxLayout* stepsBlock_ = nullptr;
    std::vector<QWidget*> chips_;
    std::vector<QWidget*> stepViews_;
};

} // namespace EditorFeature

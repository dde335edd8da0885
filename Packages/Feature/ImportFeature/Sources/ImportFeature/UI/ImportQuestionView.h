#pragma once

#include "ImportFeature/UI/ImportQuestionReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

#include <optional>
#include <vector>

namespace DesignKit {
class DotProgressView;
class InkButton;
class KitLabel;
class LineButton;
} // namespace DesignKit

namespace ImportFeature {

class ChoiceRowView;
class VideoChoiceRowView;

// The question sheet's content, 440 px wide and as tall as what it shows: dots while no question is there,
// then the question, the two answers, the videos whose sound may lead (only for together), the note on the
// pictures and the buttons. Escape is Cancel and Return is Bring in, both inert while an answer is under way.
class ImportQuestionView : public QWidget {
public:
    using ViewStore = StoreKit::ScopedStore<ImportQuestionReducer::State, ImportQuestionReducer::Action>;

    static constexpr int sheetWidth = 440;

    explicit ImportQuestionView(const ViewStore& store, QWidget* parent = nullptr);

    DesignKit::DotProgressView* progress() const { return progress_; }
    QWidget* content() const { return content_; }
    ChoiceRowView* togetherRow() const { return together_; }
    ChoiceRowView* apartRow() const { return apart_; }
    const std::vector<VideoChoiceRowView*>& videoRows() const { return videos_; }
    DesignKit::KitLabel* soundTitle() const { return soundTitle_; }
    DesignKit::KitLabel* picturesLine() const { return pictures_; }
    DesignKit::LineButton* cancelButton() const { return cancel_; }
    DesignKit::InkButton* bringInButton() const { return bringIn_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void send(ImportQuestionReducer::View action) const;
    void showQuestion(const std::optional<ImportQuestionViewModel>& question);
    void showChoice();
    void fit();

    ViewStore store_;
    DesignKit::DotProgressView* progress_;
    QWidget* content_ = nullptr;
    DesignKit::KitLabel* title_ = nullptr;
    ChoiceRowView* together_ = nullptr;
    ChoiceRowView* apart_ = nullptr;
    QWidget* sound_ = nullptr;
    DesignKit::KitLabel* soundTitle_ = nullptr;
    std::vector<VideoChoiceRowView*> videos_;
    DesignKit::KitLabel* pictures_ = nullptr;
    DesignKit::LineButton* cancel_ = nullptr;
    DesignKit::InkButton* bringIn_ = nullptr;
};

} // namespace ImportFeature

#pragma once

#include "RecordingFeature/UI/NewRecording/NewRecordingStore.h"

#include <QMetaObject>
#include <QWidget>

class QScrollArea;
class QStackedLayout;

namespace RecordingFeature {

class OptionsStepView;
class ScreenAccessView;
class SourcesStepView;
class StartBarView;

// The new-recording screen: the form, or the welcome page while the screen may not be recorded. Whichever
// shows, Escape sends `backTapped`, coming into view sends `onAppear`, and each activation of the application
// while the screen is shown sends `appBecameActive` to the source step.
class NewRecordingView : public QWidget {
    Q_OBJECT
public:
    explicit NewRecordingView(NewRecordingStore store, QWidget* parent = nullptr);

    // The form's parts.
    QWidget* form() const { return form_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* contentColumn() const { return column_; }
    SourcesStepView* sourcesStep() const { return sources_; }
    OptionsStepView* optionsStep() const { return options_; }
    StartBarView* startBar() const { return startBar_; }
    // The welcome page while it shows, else null.
    ScreenAccessView* screenAccess() const { return access_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Page {
        std::optional<ScreenAccessViewModel> access;  // shown in place of the form
        bool operator==(const Page&) const = default;
    };
    static Page pageOf(const NewRecordingReducer::State& state);
    void showPage(const Page& page);
    QWidget* makeForm();

    NewRecordingStore store_;
    QStackedLayout* pages_ = nullptr;
    QWidget* form_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    SourcesStepView* sources_ = nullptr;
    OptionsStepView* options_ = nullptr;
    StartBarView* startBar_ = nullptr;
    ScreenAccessView* access_ = nullptr;
    QMetaObject::Connection activation_;
};

} // namespace RecordingFeature

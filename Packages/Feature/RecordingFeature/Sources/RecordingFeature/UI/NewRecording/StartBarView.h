#pragma once

#include "RecordingFeature/UI/NewRecording/NewRecordingStore.h"

#include <QWidget>

namespace DesignKit {
class InkButton;
class WrappedText;
}

namespace RecordingFeature {

class FittedText;

// The bar under the form: step 3, the start button (Ctrl+R), what will be recorded or what is missing, how a
// recording ends, and a picture of the recording bar. Its items stay in a centred column at most 900 wide.
class StartBarView : public QWidget {
    Q_OBJECT
public:
    explicit StartBarView(NewRecordingStore store, QWidget* parent = nullptr);

    DesignKit::InkButton* startButton() const { return start_; }
    FittedText* headline() const { return headline_; }
    DesignKit::WrappedText* hint() const { return hint_; }
    QWidget* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show(const StartViewModel& model);

    NewRecordingStore store_;
    QWidget* column_ = nullptr;
    DesignKit::InkButton* start_ = nullptr;
    FittedText* headline_ = nullptr;
    DesignKit::WrappedText* hint_ = nullptr;
};

} // namespace RecordingFeature

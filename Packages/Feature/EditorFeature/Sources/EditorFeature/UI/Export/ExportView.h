#pragma once

#include "EditorFeature/UI/Export/ExportStore.h"

#include <QWidget>

namespace EditorFeature {

class ExportFormView;

// The export sheet as the editor's export slot shows it: the form, inset 20 pt, in a frame 318 pt wide on
// the canvas colour; its height follows the form. It has no close button: the popover around it closes it.
// Each showing sends `onAppear`; the reducer starts its work on the first only.
class ExportView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 318;
    static constexpr int sheetInset = 20;

    explicit ExportView(ExportStore store, QWidget* parent = nullptr);

    ExportFormView* form() const { return form_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return sizeHint().height(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ExportStore store_;
    ExportFormView* form_;
};

} // namespace EditorFeature

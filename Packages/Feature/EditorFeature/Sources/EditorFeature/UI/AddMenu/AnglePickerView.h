#pragma once

#include "EditorFeature/UI/AddMenu/AddMenuReducer.h"

#include <StoreKit/Store.h>

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>

#include <unordered_set>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace DesignKit {
class DotText;
class DottedRule;
class LineButton;
class WrappedText;
} // namespace DesignKit

namespace EditorFeature {

// One recording of the picker: its still, its name and its line of facts or the reason it cannot be taken.
class AngleCandidateRowView : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    explicit AngleCandidateRowView(QWidget* parent = nullptr);

    // Repaints only on a change.
    void setRow(const AngleCandidateRowViewModel& row);
    const AngleCandidateRowViewModel& row() const { return row_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AngleCandidateRowViewModel row_;
    // The still fitted to the thumbnail, made again only for another picture.
    QPixmap thumbnail_;
    const QImage* thumbnailOf_ = nullptr;
};

// The popover's angle picker. Rows are kept by id and updated in place: a still arriving repaints its row and
// the list keeps its scroll position. It tells the menu each row that comes in sight or within a screenful of it,
// once, so its still is asked for.
class AnglePickerView : public QWidget {
    Q_OBJECT
public:
    using AddMenuStore = StoreKit::ScopedStore<AddMenuReducer::State, AddMenuReducer::Action>;

    AnglePickerView(AddMenuStore store, const AnglePickerViewModel& picker, QWidget* parent = nullptr);

    void setPicker(const AnglePickerViewModel& picker);

    QScrollArea* list() const { return list_; }
    DesignKit::DottedRule* rule() const { return rule_; }
    DesignKit::LineButton* fileButton() const { return file_; }
    const std::vector<AngleCandidateRowView*>& rows() const { return rows_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layRows(const std::vector<AngleCandidateRowViewModel>& rows);
    // Sends those of the rows in sight and the next screenful that were never sent.
    void tellShown();

    AddMenuStore store_;
    DesignKit::DotText* title_;
    DesignKit::WrappedText* intro_;
    QScrollArea* list_;
    QWidget* listContent_;
    QVBoxLayout* listColumn_;
    DesignKit::DottedRule* rule_;
    DesignKit::LineButton* file_;
    std::vector<AngleCandidateRowView*> rows_;
    std::unordered_set<FoundationKit::Uuid> told_;
};

} // namespace EditorFeature

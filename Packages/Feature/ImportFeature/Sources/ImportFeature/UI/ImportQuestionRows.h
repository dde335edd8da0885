#pragma once

#include "ImportFeature/UI/ImportQuestionViewModel.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace DesignKit {
class BorderOverlay;
class KitLabel;
} // namespace DesignKit

namespace ImportFeature {

// The ring at the start of every row of the question sheet, filled when chosen, faint when it cannot be.
class ChoiceMark : public QWidget {
public:
    explicit ChoiceMark(QWidget* parent = nullptr);
    void setMark(bool isChosen, bool isLit);
    bool isChosen() const { return isChosen_; }
    bool isLit() const { return isLit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isChosen_ = false;
    bool isLit_ = true;
};

// A row of the sheet on the raised box: the whole rectangle takes clicks, and a chosen row is outlined in ink.
// Every click sends, also on a chosen row; the reducer decides what follows.
class ChoiceRowBase : public QAbstractButton {
public:
    void setChosen(bool chosen);
    bool isChosen() const { return isChosen_; }
    const ChoiceMark* mark() const { return mark_; }

protected:
    ChoiceRowBase(std::function<void()> onChoose, QWidget* parent);
    // The row's line, set on the raised box; its children draw and let every click through to the row.
    void setContent(QWidget* content);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void chosenChanged() {}

    ChoiceMark* mark_ = nullptr;

private:
    QWidget* box_ = nullptr;
    DesignKit::BorderOverlay* chosenBorder_;
    bool isChosen_ = false;
};

// One of the two answers: together, or apart.
class ChoiceRowView : public ChoiceRowBase {
public:
    ChoiceRowView(const QString& title, std::function<void()> onChoose, QWidget* parent = nullptr);
    QString title() const;

protected:
    void chosenChanged() override;

private:
    DesignKit::KitLabel* title_;
};

// One video whose sound may lead: its name on one line, cut in the middle when too long, and its length. A
// video without sound is faint and takes no click.
class VideoChoiceRowView : public ChoiceRowBase {
public:
    VideoChoiceRowView(const VideoChoiceRowViewModel& row, std::function<void()> onChoose, QWidget* parent = nullptr);
    const VideoChoiceRowViewModel& row() const { return row_; }
    // The name as drawn at the row's width.
    QString shownName() const;

protected:
    void chosenChanged() override;

private:
    class Name;

    VideoChoiceRowViewModel row_;
    Name* name_;
};

} // namespace ImportFeature

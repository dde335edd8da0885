#pragma once

#include "DesignKit/WrappedText.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace DesignKit {

class DotText;

// The title of an empty or failure state, in dot letters at the screen pitch with 9 pt below it.
class EmptyStateTitle : public QWidget {
    Q_OBJECT
public:
    explicit EmptyStateTitle(const QString& text, const QColor& color = QColor(), QWidget* parent = nullptr);
    DotText* dots() const { return dots_; }

private:
    DotText* dots_;
};

// The message of an empty or failure state: field-style text, centred lines 4 pt apart, at most 430 pt wide,
// never cut off.
class EmptyStateMessage : public WrappedText {
    Q_OBJECT
public:
    explicit EmptyStateMessage(const QString& text, const QColor& tone = QColor(), QWidget* parent = nullptr);

    static constexpr int maximumMessageWidth = 430;
    QSize sizeHint() const override;
    // Reckoned at the width it will take: never more than its limit, whatever is offered.
    int heightForWidth(int width) const override;
};

// An empty or failure state: the dot-letter title, the message beneath it and an optional row of action
// buttons, all centred in the space the view is given.
class ContentUnavailableView : public QWidget {
    Q_OBJECT
public:
    // Title in ink.
    static ContentUnavailableView* dots(const QString& title, const QString& message,
                                       std::vector<QWidget*> actions = {}, QWidget* parent = nullptr);
    // Title in AppColor::alert.
    static ContentUnavailableView* failure(const QString& title, const QString& message,
                                          std::vector<QWidget*> actions = {}, QWidget* parent = nullptr);

    ContentUnavailableView(EmptyStateTitle* title, EmptyStateMessage* message, std::vector<QWidget*> actions,
                           QWidget* parent = nullptr);

    EmptyStateTitle* title() const { return title_; }
    EmptyStateMessage* message() const { return message_; }
    // The row of actions, or null when there are none.
    QWidget* actions() const { return actions_; }

private:
    EmptyStateTitle* title_;
    EmptyStateMessage* message_;
    QWidget* actions_ = nullptr;
};

} // namespace DesignKit

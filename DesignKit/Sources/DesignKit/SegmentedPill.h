#pragma once

#include "DesignKit/AppControlHeight.h"
#include "DesignKit/TextPainting.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

namespace DesignKit {

// The untyped part of SegmentedPill: the framed bar and its segments, one of which may be marked.
class SegmentedPillBase : public QWidget {
    Q_OBJECT
public:
    SegmentedPillBase(const QStringList& titles, double height, QWidget* parent);

    int selectedIndex() const { return selected_; }
    QAbstractButton* segment(int index) const { return segments_.at(index); }
    int segmentCount() const { return int(segments_.size()); }
    double pillHeight() const { return height_; }
    // The title as the segment draws it now.
    FittedLine shownTitle(int index) const;

    // Segments are this tall in a pill of a height: 4 pt less, at least 16.
    static double segmentHeight(double pillHeight);

    QSize sizeHint() const override;

protected:
    void showSelected(int index);
    virtual void segmentClicked(int index) = 0;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double height_;
    std::vector<QAbstractButton*> segments_;
    QWidget* border_;
    int selected_ = -1;
};

// A rounded bar of segments that share its width, one per option; the selected one is a solid ink marker.
// Clicking a segment reports its option through onSelect and changes nothing by itself: the caller owns the
// selection and passes it back with setSelection. Options must be distinct.
template <class Value>
class SegmentedPill : public SegmentedPillBase {
public:
    SegmentedPill(std::vector<Value> options, Value selection, double height,
                  std::function<QString(const Value&)> title, std::function<void(const Value&)> onSelect,
                  QWidget* parent = nullptr)
        : SegmentedPillBase(titles(options, title), height, parent), options_(std::move(options)),
          selection_(std::move(selection)), onSelect_(std::move(onSelect))
    {
        showSelected(indexOf(selection_));
    }
    SegmentedPill(std::vector<Value> options, Value selection, AppControlHeight height,
                  std::function<QString(const Value&)> title, std::function<void(const Value&)> onSelect,
                  QWidget* parent = nullptr)
        : SegmentedPill(std::move(options), std::move(selection), rawValue(height), std::move(title),
                        std::move(onSelect), parent)
    {
    }

    const Value& selection() const { return selection_; }
    void setSelection(Value selection)
    {
        selection_ = std::move(selection);
        showSelected(indexOf(selection_));
    }

protected:
    void segmentClicked(int index) override
    {
        if (onSelect_) onSelect_(options_[index]);
    }

private:
    static QStringList titles(const std::vector<Value>& options, const std::function<QString(const Value&)>& title)
    {
        QStringList result;
        for (const Value& option : options) result << title(option);
        return result;
    }
    int indexOf(const Value& value) const
    {
        for (size_t i = 0; i < options_.size(); ++i) {
            if (options_[i] == value) return int(i);
        }
        return -1;
    }

    std::vector<Value> options_;
    Value selection_;
    std::function<void(const Value&)> onSelect_;
};

} // namespace DesignKit

#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace DesignKit {

class DotRow;

// A progress view in the dot style: an optional label (label style, secondary), the dot row, and an optional
// current-value label (body style, note colour), stacked 6 pt apart.
class DotProgressView : public QWidget {
    Q_OBJECT
public:
    explicit DotProgressView(std::optional<double> fraction = std::nullopt, const QString& label = {},
                             const QString& currentValueLabel = {}, QWidget* parent = nullptr);

    void setFraction(std::optional<double> fraction);
    void setLabel(const QString& label);
    void setCurrentValueLabel(const QString& text);
    DotRow* row() const { return row_; }

private:
    QLabel* label_;
    DotRow* row_;
    QLabel* currentValue_;
};

} // namespace DesignKit

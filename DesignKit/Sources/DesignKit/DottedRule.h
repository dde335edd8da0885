#pragma once

#include <QWidget>

#include <vector>

namespace DesignKit {

// A separator drawn as a row of small dots, 6 pt apart, 2 pt tall and as wide as offered.
class DottedRule : public QWidget {
    Q_OBJECT
public:
    explicit DottedRule(QWidget* parent = nullptr);

    // The centres of the dots along a rule `width` wide.
    static std::vector<double> dotCentres(double width);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace DesignKit

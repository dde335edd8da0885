#pragma once

#include <QWidget>

namespace RecordingFeature {

// A step's heading: its number, then its title in spaced capitals.
class StepTitle : public QWidget {
    Q_OBJECT
public:
    StepTitle(int number, const QString& title, QWidget* parent = nullptr);
};

} // namespace RecordingFeature

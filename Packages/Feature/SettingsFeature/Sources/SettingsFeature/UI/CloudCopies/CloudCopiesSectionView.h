#pragma once

#include "SettingsFeature/UI/CloudCopies/CloudCopiesReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace SettingsFeature {

using CloudCopiesStore = StoreKit::ScopedStore<CloudCopiesReducer::State, CloudCopiesReducer::Action>;

// The colour of a line of the copies section.
QColor noteToneColor(NoteTone tone);

// The copies section: dots until the keeper's first standing, then the heading, the switch, the standing and
// trouble, the room, the two buttons and the trash note. It sends onAppear each time it is put on screen; the
// switch shows only what the keeper published.
class CloudCopiesSectionView : public QWidget {
    Q_OBJECT
public:
    explicit CloudCopiesSectionView(CloudCopiesStore store, QWidget* parent = nullptr);

    QWidget* progress() const { return progress_; }
    // The content's rows top to bottom; each has an object name saying which row it is.
    const std::vector<QWidget*>& rows() const { return rows_; }
    QWidget* row(const QString& name) const;
    QAbstractButton* button(const QString& name) const;
    QWidget* roomFigure() const { return roomFigure_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    CloudCopiesStore store_;
    QVBoxLayout* column_ = nullptr;
    QWidget* shown_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* roomFigure_ = nullptr;
    std::vector<QWidget*> rows_;
};

} // namespace SettingsFeature

#pragma once

#include <QString>
#include <QWidget>

namespace EditorFeature {

// The one line that takes the band's place while an angle is brought in or lined up: a warning dot, then the
// note, cut at its end when too long. It takes no clicks.
class AddAngleNoteView : public QWidget {
    Q_OBJECT
public:
    static constexpr double dot = 6;
    static constexpr double apart = 7;

    explicit AddAngleNoteView(QString note = {}, QWidget* parent = nullptr);

    void setNote(QString note);
    const QString& note() const { return note_; }
    // The note as drawn in the room it has.
    QString shownText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString note_;
};

} // namespace EditorFeature

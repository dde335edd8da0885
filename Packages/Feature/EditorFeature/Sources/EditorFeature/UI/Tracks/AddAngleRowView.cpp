/*
 * Reduces the timeline's state to a small Look and shows the band or the note from it. The
 * constructor applies the first Look itself; later ones come through the observer, and both go
 * through showLook().
 */
#include "EditorFeature/UI/Tracks/AddAngleRowView.h"

#include "EditorFeature/UI/Angles/AddAngleNoteView.h"
#include "EditorFeature/UI/Angles/AngleBandView.h"

#include <algorithm>

namespace EditorFeature {

AddAngleRowView::AddAngleRowView(TimelineStore store, QWidget* parent)
    : QWidget(parent), look_(look(store.state()))
{
    setObjectName(QStringLiteral("addAngleRow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    band_ = new AngleBandView(look_.isAimed, this);
    note_ = new AddAngleNoteView(QString(), this);
    // Both children have to exist by now, because showLook() uses them without a check.
    showLook(look_);
    store.observe(this, [](const TimelineReducer::State& state) { return look(state); },
                  [this](const Look& look) { showLook(look); });
}

auto AddAngleRowView::look(const TimelineReducer::State& state) -> Look
{
    return {state.angles.tracks.addingNote, state.layout.view.isParting, state.carrying.drop.view.aimsAtAngle};
}

// While the tracks part for a carried thing the note keeps its place unseen.
void AddAngleRowView::showLook(const Look& look)
{
    look_ = look;
    // The band depends on the note alone, so while the tracks part during adding neither of the
    // two is seen.
    band_->setVisible(!look_.note);
    band_->setAimed(look_.isAimed);
    note_->setVisible(look_.note && !look_.isParting);
    if (look_.note) note_->setNote(QString::fromStdString(*look_.note));
    place();
}

void AddAngleRowView::place()
{
    band_->setGeometry(rect());
    // The note is centred and never taller than the row: 24 in a row of 40 sits at 8.
    const int height = std::min(this->height(), note_->sizeHint().height());
    note_->setGeometry(int(noteInset), (this->height() - height) / 2, std::max(0, width() - int(noteInset)), height);
}

void AddAngleRowView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace EditorFeature

#pragma once

#include "EditorFeature/UI/Clips/ClipsStore.h"
#include "EditorFeature/UI/Sounds/SoundLevelRowView.h"
#include "EditorFeature/UI/Sounds/SoundsStore.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace EditorFeature {

class PanelLabelView;
class PanelNoteView;

// One added sound: its level row and Remove button on a rounded ground that shows it picked; a click on the
// ground picks it.
class AddedSoundRowView : public QWidget {
public:
    AddedSoundRowView(ClipsStore store, const ClipRowViewModel& row, QWidget* parent = nullptr);
    void setRow(const ClipRowViewModel& row);
    const ClipRowViewModel& row() const { return row_; }

    SoundLevelRowView* level() const { return level_; }
    QAbstractButton* removeButton() const { return remove_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClipsStore store_;
    ClipRowViewModel row_;
    // The press reached the row itself, not one of its controls.
    bool pressed_ = false;
    SoundLevelRowView* level_;
    QAbstractButton* remove_;
};

// The added sounds: label with the count, the note while there are none, a row each, and the add button.
class AddedSoundsView : public QWidget {
public:
    explicit AddedSoundsView(ClipsStore store, QWidget* parent = nullptr);

    PanelLabelView* label() const { return label_; }
    PanelNoteView* emptyNote() const { return emptyNote_; }
    const std::vector<AddedSoundRowView*>& rows() const { return rows_; }
    QAbstractButton* addButton() const { return add_; }

private:
    void draw(const ClipSectionViewModel& section);

    ClipsStore store_;
    PanelLabelView* label_;
    PanelNoteView* emptyNote_;
    QVBoxLayout* rowColumn_;
    std::vector<AddedSoundRowView*> rows_;
    QAbstractButton* add_;
};

// The inspector's audio tab: the note when nothing was recorded, a level row per recorded sound each followed
// by a dotted rule, then the added sounds. Rows stay while their sound does, so a slider keeps its grab.
class AudioSectionView : public QWidget {
public:
    AudioSectionView(SoundsStore sounds, ClipsStore clips, QWidget* parent = nullptr);

    PanelNoteView* noSoundNote() const { return noSoundNote_; }
    const std::vector<SoundLevelRowView*>& rows() const { return rows_; }
    // The rule after each row.
    const std::vector<QWidget*>& rules() const { return rules_; }
    AddedSoundsView* added() const { return added_; }

private:
    void draw(const SoundSectionViewModel& section);

    SoundsStore sounds_;
    PanelNoteView* noSoundNote_;
    QVBoxLayout* rowColumn_;
    std::vector<OwnSoundKind> kinds_;
    std::vector<SoundLevelRowView*> rows_;
    std::vector<QWidget*> rules_;
    AddedSoundsView* added_;
};

} // namespace EditorFeature

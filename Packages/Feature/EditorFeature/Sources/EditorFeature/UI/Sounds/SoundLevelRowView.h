#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;

namespace DesignKit {
class DotSlider;
class KitLabel;
class RoundSymbol;
} // namespace DesignKit

namespace EditorFeature {

class PanelNoteView;

// A sound's level in the audio section: symbol, title and level text, a note, then the level's dot slider and
// the mute button. It keeps no level of its own: the slider shows only the level it is given and reports
// every value the hand sets. Recorded sounds and added clips use it alike.
class SoundLevelRowView : public QWidget {
public:
    struct Values {
        QString title;
        QString symbol;
        QString note;
        QString levelText;
        bool levelIsWarning = false;
        double volume = 1;
        bool sliderIsDimmed = false;
        QString muteSymbol;
        QString muteHelp;
        bool operator==(const Values&) const = default;
    };

    SoundLevelRowView(Values values, std::function<void(double)> volumeChanged, std::function<void()> muteTapped,
                      QWidget* parent = nullptr);

    void setValues(const Values& values);
    const Values& values() const { return values_; }

    QWidget* symbolView() const { return symbol_; }
    QWidget* titleView() const { return title_; }
    DesignKit::KitLabel* levelLabel() const { return level_; }
    PanelNoteView* note() const { return note_; }
    DesignKit::DotSlider* slider() const { return slider_; }
    // 0.4 while dimmed, else 1.
    double sliderOpacity() const;
    DesignKit::RoundSymbol* muteButton() const { return mute_; }

private:
    Values values_;
    std::function<void(double)> volumeChanged_;
    std::function<void()> muteTapped_;
    QWidget* symbol_;
    QWidget* title_;
    DesignKit::KitLabel* level_;
    PanelNoteView* note_;
    DesignKit::DotSlider* slider_;
    QGraphicsOpacityEffect* dim_;
    DesignKit::RoundSymbol* mute_;
};

} // namespace EditorFeature

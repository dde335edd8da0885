#pragma once

#include "EditorFeature/UI/Angles/AngleOptionsView.h"
#include "EditorFeature/UI/Angles/AngleTrackView.h"
#include "EditorFeature/UI/Playback/EyeViewModel.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace EditorFeature {

class FlagPopover;
class TrackNameView;

// The name cell of one angle track: its symbol and title (dimmed while hidden), then the settings button, the
// key button (only with an eye) and the show/hide button, 3 points apart. The options popover hangs on the
// settings button and is open exactly while the model says so; closed from outside it sends one
// `optionsDismissed`. Everything shown comes from the models; every button sends one action.
class AngleNameView : public QWidget {
    Q_OBJECT
public:
    static constexpr double buttonsApart = 3;
    static constexpr double keySide = 17;

    AngleNameView(AnglesStore store, AngleNameViewModel name, std::optional<EyeViewModel> eye, QWidget* parent = nullptr);
    ~AngleNameView() override;

    void showName(const AngleNameViewModel& name, const std::optional<EyeViewModel>& eye);
    const AngleNameViewModel& name() const { return name_; }
    const std::optional<EyeViewModel>& eye() const { return eye_; }

    TrackNameView* cell() const { return cell_; }
    QAbstractButton* settingsButton() const { return settings_; }
    QAbstractButton* keyButton() const { return key_; }
    QAbstractButton* visibilityButton() const { return visibility_; }
    FlagPopover& popover() const { return *popover_; }
    // The sheet inside the popover, while the reducer holds one.
    AngleOptionsView* options() const { return options_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showOptions(const std::optional<AngleOptionsViewModel>& options);

    AnglesStore store_;
    AngleNameViewModel name_;
    std::optional<EyeViewModel> eye_;
    TrackNameView* cell_;
    QAbstractButton* settings_;
    QAbstractButton* key_;
    QAbstractButton* visibility_;
    QPointer<QWidget> holder_;
    QPointer<AngleOptionsView> options_;
    std::unique_ptr<FlagPopover> popover_;
};

} // namespace EditorFeature

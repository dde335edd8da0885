#pragma once

#include "EditorFeature/UI/Timeline/FlagPopover.h"
#include "EditorFeature/UI/TracksLayout/TracksLayoutReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

#include <memory>

namespace DesignKit {
class LineButton;
class RoundSymbol;
} // namespace DesignKit

namespace EditorFeature {

// The tracks' time zoom (minus, plus, Fit), the keyboard help, folding the tracks and the picture alone. A
// control that cannot act is disabled and drawn at 0.4; Fit shows only while the tracks are magnified.
class BarZoomView : public QWidget {
    Q_OBJECT
public:
    using LayoutStore = StoreKit::ScopedStore<TracksLayoutReducer::State, TracksLayoutReducer::Action>;

    explicit BarZoomView(LayoutStore store, QWidget* parent = nullptr);
    ~BarZoomView() override;

    DesignKit::RoundSymbol* narrowButton() const { return narrow_; }
    DesignKit::RoundSymbol* widenButton() const { return widen_; }
    DesignKit::LineButton* fitButton() const { return fit_; }
    DesignKit::RoundSymbol* keysButton() const { return keys_; }
    DesignKit::RoundSymbol* foldButton() const { return fold_; }
    DesignKit::RoundSymbol* aloneButton() const { return alone_; }
    FlagPopover& keysHelp() const { return *keysHelp_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void show(const TracksLayoutViewModel& view);
    void send(TracksLayoutReducer::View action) const { store_.send(action); }
    void zoom(TracksZoomReducer::View action) const { store_.send(TracksZoomReducer::Action(action)); }

    LayoutStore store_;
    DesignKit::RoundSymbol* narrow_;
    DesignKit::RoundSymbol* widen_;
    DesignKit::LineButton* fit_;
    DesignKit::RoundSymbol* keys_;
    DesignKit::RoundSymbol* fold_;
    DesignKit::RoundSymbol* alone_;
    std::unique_ptr<FlagPopover> keysHelp_;
};

} // namespace EditorFeature

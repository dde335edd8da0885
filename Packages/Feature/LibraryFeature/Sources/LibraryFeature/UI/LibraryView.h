#pragma once

#include <LibraryFeature/UI/LibraryReducer.h>

#include <StoreKit/Store.h>

#include <QWidget>

namespace LibraryFeature {

// The library panel's root view over the panel's store. Until the list arrives it shows the dot progress
// indicator; it tells the store each time it comes on screen.
class LibraryView : public QWidget {
    Q_OBJECT
public:
    using ViewStore = StoreKit::ScopedStore<LibraryReducer::State, LibraryReducer::Action>;

    explicit LibraryView(ViewStore store, QWidget* parent = nullptr);

    const ViewStore& store() const { return store_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ViewStore store_;
};

} // namespace LibraryFeature

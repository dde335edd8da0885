/*
 * Lets assistive tools read a list that is painted rather than built from widgets. The factory
 * answers Qt's request for a `LibraryRecordingsView` with a list interface, which hands out row
 * interfaces for the rows in view, and a row in turn hands out its button. Whenever children are
 * asked for, the list first brings its set of rows up to date with the view. Rows and buttons are
 * registered with `QAccessible`, so they are also deleted through it: the list deletes its rows,
 * and a row deletes its button.
 */
#include "LibraryListAccessible.h"

#include <LibraryFeature/UI/LibraryStrings.h>
#include <LibraryFeature/UI/List/LibraryRecordingsView.h>

#include <QAccessible>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

namespace LibraryFeature {

namespace {

const QString& actionsName = LibraryStrings::Row::actions;

class RowAccessible;

// The row's actions button.
class ActionsAccessible : public QAccessibleInterface {
public:
    explicit ActionsAccessible(RowAccessible* row)
        : row_(row)
    {
    }
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? actionsName : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override { return {}; }

private:
    // Not owned. The row deletes this button in its own destructor, so the pointer holds for the
    // button's whole life.
    RowAccessible* row_;
};

class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(QAccessibleInterface* list, LibraryRecordingsView* view, FoundationKit::Uuid id)
        : list_(list)
        , view_(view)
        , id_(id)
    {
    }
    ~RowAccessible() override
    {
        // The button was registered, so it must go through `QAccessible`, which drops its id and
        // deletes it. A plain delete would leave the id pointing at freed memory.
        if (actions_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(actions_));
    }

    const FoundationKit::Uuid& id() const { return id_; }
    LibraryRecordingsView* view() const { return view_; }

    // A row counts as valid while its view lives and gives it a rectangle that is not empty.
    bool isValid() const override { return view_ && !view_->rowRect(id_).isEmpty(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Hit testing may be what creates the button. Null means the point hits no child, which
        // leaves the row itself as the answer.
        return child(0) && child(0)->rect().contains(x, y) ? child(0) : nullptr;
    }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int index) const override
    {
        if (index != 0) return nullptr;
        if (!actions_) {
            // Made on first request, within a const method, hence the cast and the mutable field.
            // With no `QObject` behind it, Qt cannot find this interface by object, so it is
            // registered by hand.
            actions_ = new ActionsAccessible(const_cast<RowAccessible*>(this));
            QAccessible::registerAccessibleInterface(actions_);
        }
        return actions_;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override { return child == actions_ ? 0 : -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!view_ || t != QAccessible::Name) return {};
        // The name is looked up in the view's present list at each call, so a renamed recording
        // reads correctly without a new interface. Main rows and the rows under them are both
        // searched; an id no longer in the list gives an empty name.
        for (const auto& entry : *view_->list().entries) {
            if (entry.id() == id_) return entry.main().name;
            for (const auto& row : entry.under()) {
                if (row.id == id_) return row.name;
            }
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!view_) return {};
        const QRect local = view_->rowRect(id_);
        // `QAccessible` wants screen coordinates, while the view's row rectangles are relative to
        // its viewport.
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        return state;
    }

    QRect actionsRect() const
    {
        if (!view_) return {};
        const QRect local = view_->rowParts(id_).actions.toAlignedRect();
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

private:
    QAccessibleInterface* list_;
    // Turns null when the view is destroyed, which the methods here check before using it.
    QPointer<LibraryRecordingsView> view_;
    FoundationKit::Uuid id_;
    mutable ActionsAccessible* actions_ = nullptr;
};

bool ActionsAccessible::isValid() const
{
    return row_->isValid();
}

QAccessibleInterface* ActionsAccessible::parent() const
{
    return row_;
}

QRect ActionsAccessible::rect() const
{
    return row_->actionsRect();
}

// The list: its children are the rows now in view, made as they come into view and dropped as they leave.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(LibraryRecordingsView* view)
        : QAccessibleWidget(view, QAccessible::List)
    {
    }
    ~ListAccessible() override
    {
        for (auto& [key, row] : rows_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(row));
    }

    int childCount() const override { return int(current().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto rows = current();
        return index >= 0 && index < int(rows.size()) ? rows[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing pointers works because `current()` returns the same object for a row as long
        // as it stays in view.
        const auto rows = current();
        const auto found = std::find(rows.begin(), rows.end(), child);
        return found == rows.end() ? -1 : int(found - rows.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (auto* row : current()) {
            if (row->rect().contains(x, y)) return row;
        }
        return nullptr;
    }

private:
    LibraryRecordingsView* view() const { return static_cast<LibraryRecordingsView*>(widget()); }

    // Moves the rows still in view from `rows_` to `kept` and makes the ones that are new, so what
    // remains in `rows_` has left. With A, B, C known and B, C, D in view, B and C move over, D is
    // made and A is deleted. A pointer to a row must therefore not be held across calls that may
    // refresh the set.
    std::vector<RowAccessible*> current() const
    {
        std::vector<RowAccessible*> rows;
        std::map<std::string, RowAccessible*> kept;
        auto* self = const_cast<ListAccessible*>(this);
        for (const auto& id : view()->rowIdsInView()) {
            const std::string key = id.toString();
            auto found = rows_.find(key);
            RowAccessible* row = nullptr;
            if (found != rows_.end()) {
                row = found->second;
                rows_.erase(found);
            } else {
                row = new RowAccessible(self, view(), id);
                QAccessible::registerAccessibleInterface(row);
            }
            kept.emplace(key, row);
            rows.push_back(row);
        }
        // Rows that left the view go.
        for (auto& [key, row] : rows_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(row));
        rows_ = std::move(kept);
        return rows;
    }

    mutable std::map<std::string, RowAccessible*> rows_;
};

// Factories installed later are asked first, so this one is asked before the widgets' own for a scroll area.
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // Qt asks with the class names up the object's inheritance chain, and this answers at the
    // scroll area's step. Other scroll areas fail the cast, and null leaves them to the next
    // factory.
    if (className != QLatin1String("QAbstractScrollArea")) return nullptr;
    auto* view = dynamic_cast<LibraryRecordingsView*>(object);
    return view ? new ListAccessible(view) : nullptr;
}

} // namespace

void installLibraryListAccessible()
{
    // The static's initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace LibraryFeature

/*
 * Draws the copies section from the store's view model and sends taps back as actions. Each
 * published model throws away the whole widget tree and builds a new one, so no widget is updated
 * in place and optional rows simply appear or not. Until there is a model, a progress indicator
 * stands in for the content. Rows and buttons carry object names, by which row() and button() find
 * them.
 */
#include "SettingsFeature/UI/CloudCopies/CloudCopiesSectionView.h"

#include "SettingsFeature/SettingsStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/WrappedText.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace SettingsFeature {

using namespace DesignKit;
using R = CloudCopiesReducer;

namespace {

QString copiesText(const std::string& text)
{
    return QString::fromStdString(text);
}

// The "icloud" symbol, 12 pt, secondary.
class HeadingSymbol : public QWidget {
public:
    HeadingSymbol() { setFixedSize(16, 14); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(painter, QRectF(rect()), "icloud", 12, AppColor::secondary());
    }
};

// One note line: detail text in its tone's colour, wrapping, never cut short.
QWidget* cloudNote(const std::string& text, NoteTone tone)
{
    return new WrappedText(copiesText(text), textStyle(AppTextStyle::detail), noteToneColor(tone), 2);
}

// Returns the widget it was given, so a row can be named and added in one expression.
QWidget* named(QWidget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// Buttons sit at their own width at the leading edge.
QWidget* leading(std::vector<QWidget*> parts, int spacing)
{
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    // Adding a part to the layout makes holder its parent, so the parts are deleted along with the
    // row.
    for (auto* part : parts) line->addWidget(part, 0, Qt::AlignVCenter);
    // The stretch takes up the spare width, which keeps the parts together at the start of the
    // line.
    line->addStretch(1);
    return holder;
}

} // namespace

QColor noteToneColor(NoteTone tone)
{
    switch (tone) {
    case NoteTone::note: return AppColor::note();
    case NoteTone::secondary: return AppColor::secondary();
    case NoteTone::primary: return AppColor::ink();
    case NoteTone::warning: return AppColor::warning();
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new tone is not handled above.
    return AppColor::note();
}

CloudCopiesSectionView::CloudCopiesSectionView(CloudCopiesStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName("cloudCopiesSection");
    // The layout must exist before rebuild() runs, since rebuild() adds to it. Building once
    // before observing gives the section its content from the start.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    store_.observe(this, [](const R::State& state) { return state.viewModel; },
                   [this](const std::optional<CloudCopiesViewModel>&) { rebuild(); });
}

void CloudCopiesSectionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They are not a new appearance.
    if (event->spontaneous()) return;
    store_.send(R::View{R::OnAppear{}});
}

QWidget* CloudCopiesSectionView::row(const QString& name) const
{
    // Gives null for a row the current model does not call for, such as "trouble" when there is
    // none. Pointers obtained here go stale at the next rebuild.
    for (auto* row : rows_)
        if (row->objectName() == name) return row;
    return nullptr;
}

QAbstractButton* CloudCopiesSectionView::button(const QString& name) const
{
    // Searches the current tree only, at any depth, so a button of a replaced tree still waiting
    // to be deleted is not found.
    return shown_ ? shown_->findChild<QAbstractButton*>(name) : nullptr;
}

void CloudCopiesSectionView::rebuild()
{
    // The old tree is hidden at once but deleted later, when control is back in the event loop.
    // Deleting it directly could destroy a button whose click handler is still running.
    if (shown_) {
        column_->removeWidget(shown_);
        shown_->hide();
        shown_->deleteLater();
    }
    // Cleared before anything is built, so the early return below leaves no pointer into the old
    // tree: while loading, roomFigure_ is null and rows_ is empty.
    shown_ = nullptr;
    progress_ = nullptr;
    roomFigure_ = nullptr;
    rows_.clear();

    const auto& model = store_.state().viewModel;
    if (!model) {
        progress_ = new DotProgressView();
        // Both pointers name the same widget, so the next rebuild removes the indicator through
        // shown_ like any other content.
        shown_ = progress_;
        column_->addWidget(shown_);
        return;
    }
    namespace C = SettingsStrings::Cloud;
    shown_ = new QWidget;
    auto* content = new QVBoxLayout(shown_);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    // Adds to the layout and to rows_ together, which keeps rows_ in the order seen on screen.
    // Rows put in without it would be missing from row().
    auto add = [&](QWidget* row) {
        content->addWidget(row);
        rows_.push_back(row);
    };

    auto* title = new QLabel(copiesText(C::heading));
    title->setTextFormat(Qt::PlainText);
    title->setFont(caps(10.5, QFont::DemiBold, 1));
    QPalette ink = title->palette();
    ink.setColor(QPalette::WindowText, AppColor::ink());
    title->setPalette(ink);
    title->setText(copiesText(C::heading).toUpper());
    add(named(leading({new HeadingSymbol, title}, 8), "heading"));

    // The tap only sends an action. The new position comes with the rebuild that follows a
    // published model.
    auto* toggle = new SwitchRow(copiesText(model->switchTitle), copiesText(model->switchDetail), model->isOn,
                                 [this] { store_.send(R::View{R::SwitchTapped{}}); });
    toggle->setObjectName("copiesSwitch");
    add(named(toggle, "switch"));
    if (model->standingLine) add(named(cloudNote(*model->standingLine, NoteTone::secondary), "standing"));
    if (model->trouble) {
        add(named(cloudNote(model->trouble->text, model->trouble->tone), "trouble"));
        auto* troubleButton = new LineButton(copiesText(model->trouble->buttonTitle), LineButtonStyle(AppControlHeight::compact));
        // The button and the row around it have different names, so button("troubleButton") finds
        // the one and row("troubleButtonRow") the other.
        troubleButton->setObjectName("troubleButton");
        // With this as the context object, the connection ends when the view is destroyed, so the
        // lambda cannot run on a dead view.
        connect(troubleButton, &QAbstractButton::clicked, this, [this] { store_.send(R::View{R::TroubleButtonTapped{}}); });
        add(named(leading({troubleButton}, 8), "troubleButtonRow"));
    }
    auto* rule = new QWidget;
    auto* ruleLine = new QVBoxLayout(rule);
    ruleLine->setContentsMargins(0, 2, 0, 2);
    ruleLine->addWidget(new DottedRule);
    add(named(rule, "rule"));

    auto* room = new QWidget;
    auto* roomLine = new QHBoxLayout(room);
    roomLine->setContentsMargins(0, 0, 0, 0);
    roomLine->addWidget(new KitLabel(copiesText(C::roomLeftLabel), AppTextStyle::label, AppColor::secondary()), 0, Qt::AlignVCenter);
    // Pushes the label and the figure to opposite ends of the row.
    roomLine->addStretch(1);
    auto* figure = new KitLabel(copiesText(model->roomLeftText), AppTextStyle::body, noteToneColor(model->roomTone), QFont::Medium);
    figure->setObjectName("roomFigure");
    roomFigure_ = figure;
    roomLine->addWidget(figure, 0, Qt::AlignVCenter);
    add(named(room, "room"));
    if (model->roomNote) add(named(cloudNote(*model->roomNote, model->roomNoteTone), "roomNote"));

    auto* show = new LineButton(copiesText(C::showCopies), LineButtonStyle(AppControlHeight::compact));
    show->setObjectName("showCopies");
    show->setToolTip(copiesText(C::showCopiesHelp));
    // Disabled while the model has no folder to show; the storage button beside it stays enabled.
    show->setEnabled(model->canShowCopies);
    connect(show, &QAbstractButton::clicked, this, [this] { store_.send(R::View{R::ShowCopiesTapped{}}); });
    auto* storage = new LineButton(copiesText(C::storage), LineButtonStyle(AppControlHeight::compact));
    storage->setObjectName("storage");
    storage->setToolTip(copiesText(C::storageHelp));
    connect(storage, &QAbstractButton::clicked, this, [this] { store_.send(R::View{R::StorageTapped{}}); });
    add(named(leading({show, storage}, 8), "buttons"));
    add(named(cloudNote(C::trashNote, NoteTone::note), "trashNote"));
    column_->addWidget(shown_);
}

} // namespace SettingsFeature

/*
 * Builds the editor's widgets once from the view model and turns clicks, edits and keys into
 * actions for `send_`. What changes while it is open, the name, the error and the saving state,
 * comes in through setState, so a submit or cancel here closes nothing by itself. The name field
 * and the explanation exist only if the model asks for them, so their pointers can stay null. The
 * error line is always built and merely hidden. Escape takes two steps: event claims it, then
 * keyPressEvent sends the cancel.
 */
#include "LibraryFeature/UI/Projects/ProjectEditorView.h"

#include "LibraryFeature/UI/LibraryStrings.h"
#include "LibraryFeature/UI/List/SymbolGlyph.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/FieldBox.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Stacks.h>
#include <DesignKit/WrappedText.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace LibraryFeature {

using namespace DesignKit;

namespace {

// The name field's box: on the canvas colour, as it stands on the raised editor, 8 points in from its edge.
class NameBox : public FieldBox {
public:
    explicit NameBox(QLineEdit* field) : FieldBox(field)
    {
        const int inset = int(rawValue(AppSpacing::md));
        layout()->setContentsMargins(inset, inset, inset, inset);
    }

protected:
    // Replaces the base class's painting without calling it, so this fill is all the box draws of
    // itself.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, rect(), rawValue(AppRadius::field), AppColor::canvas());
    }
};

bool isEscape(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

} // namespace

ProjectEditorView::ProjectEditorView(const ProjectEditorViewModel& editor, Send send, QWidget* parent)
    : QWidget(parent), editor_(editor), send_(std::move(send))
{
    setObjectName(QStringLiteral("projectEditor"));
    // A click on the bare editor gives it the focus, so Escape still reaches keyPressEvent after
    // the user has left the name field.
    setFocusPolicy(Qt::ClickFocus);
    auto* stack = vStack(AppSpacing::sm, this);
    setPadding(stack, AppSpacing::md);

    // The widgets are made without a parent; adding them to the editor's layout makes the editor
    // their owner. The order of adding is the order from top to bottom.
    stack->addWidget(new KitLabel(editor_.title, AppTextStyle::title, AppColor::ink()));

    if (editor_.showsNameField) {
        field_ = new QLineEdit;
        field_->setObjectName(QStringLiteral("projectName"));
        field_->setPlaceholderText(LibraryStrings::ProjectsView::namePlaceholder);
        field_->setAttribute(Qt::WA_MacShowFocusRect, false);
        auto* box = new NameBox(field_);
        setTextStyle(field_, AppTextStyle::body);
        stack->addWidget(box);
        // Only the user's edits are sent, so the name that setState writes into the field does not
        // come back as a change.
        connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
            send_({ProjectsViewAction::NameChanged{text}});
        });
        connect(field_, &QLineEdit::returnPressed, this, [this] { send_({ProjectsViewAction::SubmitTapped{}}); });
    }

    if (editor_.explanation) {
        explanation_ = new WrappedText(*editor_.explanation, textStyle(AppTextStyle::detail), AppColor::secondary(), 0);
        stack->addWidget(explanation_);
    }

    // Made even when there is no error yet, so setState can fill and show it without rebuilding
    // the editor.
    errorLine_ = new QWidget;
    errorLine_->setObjectName(QStringLiteral("projectEditorError"));
    auto* errorRow = hStack(AppSpacing::xs, errorLine_);
    errorRow->addWidget(new SymbolGlyph(QStringLiteral("exclamationmark.circle"), 11, AppColor::alert()), 0,
                        Qt::AlignTop);
    errorText_ = new WrappedText(QString(), textStyle(AppTextStyle::detail), AppColor::alert(), 0);
    errorRow->addWidget(errorText_, 1);
    errorLine_->hide();
    stack->addWidget(errorLine_);

    auto* buttons = hStack(AppSpacing::sm);
    buttons->addStretch(1);
    buttons->addSpacing(2);
    cancel_ = new LineButton(LibraryStrings::ProjectsView::cancel, LineButtonStyle(AppControlHeight::small));
    cancel_->setObjectName(QStringLiteral("projectEditorCancel"));
    submit_ = new InkButton(editor_.submitLabel, InkButtonStyle(AppColor::ink(), AppControlHeight::small));
    submit_->setObjectName(QStringLiteral("projectEditorSubmit"));
    buttons->addWidget(cancel_);
    buttons->addWidget(submit_);
    // The row of buttons is a bare layout with no widget of its own; adding it here makes both
    // buttons children of the editor.
    stack->addLayout(buttons);
    connect(cancel_, &QAbstractButton::clicked, this, [this] { send_({ProjectsViewAction::CancelTapped{}}); });
    connect(submit_, &QAbstractButton::clicked, this, [this] { send_({ProjectsViewAction::SubmitTapped{}}); });
}

void ProjectEditorView::setState(const QString& name, const std::optional<QString>& error, bool isSaving)
{
    // Only a differing name is written, since setText moves the cursor to the end and would
    // disturb typing in the middle of the name.
    if (field_ && field_->text() != name) field_->setText(name);
    // Without an error the text is emptied as well as hidden, so an old message does not linger in
    // the line.
    errorText_->setText(error.value_or(QString()));
    errorLine_->setVisible(error.has_value());
    // Disabling the editor disables its children too, so neither button can be clicked again until
    // setState is called with `isSaving` false.
    setEnabled(!isSaving);
    // The line's height follows its text; its place in the editor keeps a measure of it until told.
    errorLine_->updateGeometry();
    // The error line can change the editor's own height, so the layout around it must ask
    // heightForWidth again.
    updateGeometry();
}

int ProjectEditorView::heightForWidth(int width) const
{
    // The layout answers -1 when its height does not depend on the width; the plain size hint then
    // gives the height. Both include the margins.
    const int height = layout()->totalHeightForWidth(width);
    return height >= 0 ? height : layout()->totalSizeHint().height();
}

bool ProjectEditorView::event(QEvent* event)
{
    // Escape is the editor's, before any shortcut of the window takes it.
    if (event->type() == QEvent::ShortcutOverride && isEscape(static_cast<QKeyEvent*>(event))) {
        // Accepted here, the key comes back as an ordinary press. Keys that a focused child does
        // not accept climb to its parents, so Escape typed in the name field arrives here as well.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ProjectEditorView::keyPressEvent(QKeyEvent* event)
{
    if (isEscape(event)) {
        send_({ProjectsViewAction::CancelTapped{}});
        event->accept();
        return;
    }
    // The base class ignores keys it has no use for, which lets them climb on to the editor's
    // parents.
    QWidget::keyPressEvent(event);
}

void ProjectEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs at every show, not just the first. An editor without a name field takes the focus
    // itself, as Escape would otherwise go elsewhere.
    if (field_) field_->setFocus(Qt::OtherFocusReason);
    else setFocus(Qt::OtherFocusReason);
}

void ProjectEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, rect(), rawValue(AppRadius::field), AppColor::raised());
}

} // namespace LibraryFeature

/*
 * Keeps the form and the welcome page in one stacked layout and turns the user's and the system's
 * events into actions for the store. The form is built once in the constructor; the welcome page
 * exists just while the state calls for it. pageOf reduces the state to a Page, and showPage acts
 * on that value, first directly and then as the store reports changes. Showing the view takes the
 * focus if it lies elsewhere, starts listening for application activation and sends OnAppear;
 * hiding it stops the listening.
 */
#include "RecordingFeature/UI/NewRecording/NewRecordingView.h"

#include "RecordingFeature/RecordingStrings.h"
#include "RecordingFeature/UI/Choices/OptionsStepView.h"
#include "RecordingFeature/UI/NewRecording/StartBarView.h"
#include "RecordingFeature/UI/ScreenAccess/ScreenAccessView.h"
#include "RecordingFeature/UI/Sources/SourcesStepView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotText.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/WrappedText.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace RecordingFeature {

using namespace DesignKit;

namespace {

// The length goes along because a string_view need not end in a null character.
QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

} // namespace

NewRecordingView::NewRecordingView(NewRecordingStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("newRecording");
    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    form_ = makeForm();
    pages_->addWidget(form_);

    // The one Escape of the screen: the header's "Back to the editor" only names it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut is heard while the focus is on this view or one of its descendants, which is
    // why showEvent brings the focus in.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this,
            [this] { store_.send(NewRecordingReducer::View{NewRecordingReducer::BackTapped{}}); });

    // Comes after makeForm, since showPage falls back to form_ when there is no access model.
    showPage(pageOf(store_.state()));
    store_.observe(this, &NewRecordingView::pageOf, [this](const Page& page) { showPage(page); });
}

QWidget* NewRecordingView::makeForm()
{
    auto* form = new QWidget;
    form->setObjectName("newRecordingForm");
    auto* stack = new QVBoxLayout(form);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // With the bar always present, the viewport keeps its width when the content outgrows it, so
    // wrapped texts don't reflow at that moment.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->setSpacing(0);
    column_ = new QWidget;
    column_->setObjectName("contentColumn");
    column_->setMaximumWidth(900);
    // The column alone has a stretch factor, so it takes the width first; what is left above its
    // 900 limit goes to the two zero stretches equally. A viewport 1100 wide leaves 100 on either
    // side, and one 800 wide is filled by the column.
    centring->addStretch(0);
    centring->addWidget(column_, 1, Qt::AlignTop);
    centring->addStretch(0);

    auto* parts = new QVBoxLayout(column_);
    parts->setContentsMargins(26, 26, 26, 30);
    parts->setSpacing(28);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(14);
    heading->addWidget(new DotText(text(RecordingStrings::newRecording), DotText::Size::screen, AppColor::ink()), 0,
                       Qt::AlignLeft);
    heading->addWidget(new WrappedText(text(RecordingStrings::formIntro), textStyle(AppTextStyle::field),
                                       AppColor::secondary(), 4));
    parts->addLayout(heading);
    sources_ = new SourcesStepView(store_);
    parts->addWidget(sources_);
    options_ = new OptionsStepView(store_);
    parts->addWidget(options_);
    parts->addStretch(1);
    scroll_->setWidget(content);
    // The canvas this view paints shows through (setWidget makes the content fill its own ground).
    content->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    stack->addWidget(scroll_, 1);

    stack->addWidget(new Hairline);
    startBar_ = new StartBarView(store_);
    stack->addWidget(startBar_);
    return form;
}

// An empty Page stands for the form. The permissions are dereferenced without a check of their
// own, so this relies on showsScreenAccess() being true only when they are present.
NewRecordingView::Page NewRecordingView::pageOf(const NewRecordingReducer::State& state)
{
    if (!state.showsScreenAccess()) return {};
    return {state.choices.permissions->access};
}

// The welcome page is made afresh for each access model it shows; the form stays.
void NewRecordingView::showPage(const Page& page)
{
    // Leaving the layout neither hides nor deletes the page, so both are done here. deleteLater
    // keeps it alive until control is back in the event loop, so a change set off by one of its
    // own buttons doesn't destroy that button during its click. Clearing the pointer makes
    // screenAccess() null at once.
    if (access_) {
        pages_->removeWidget(access_);
        access_->hide();
        access_->deleteLater();
        access_ = nullptr;
    }
    if (page.access) {
        access_ = new ScreenAccessView(store_, *page.access);
        pages_->addWidget(access_);
        // A stacked layout that already has a current page doesn't switch to one just added, so
        // the switch is explicit.
        pages_->setCurrentWidget(access_);
    } else {
        pages_->setCurrentWidget(form_);
    }
}

void NewRecordingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The button that brought it here may be hidden with the screen it was on, leaving the focus outside, and the
    // screen's Escape unheard.
    if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
    // Listened to only while shown; the store ignores appearances after the first.
    if (!activation_) {
        // A show event can arrive again without a connection being dropped, so the test above
        // keeps one activation from being sent twice.
        activation_ = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                store_.send(SourcesReducer::Action(SourcesReducer::View{SourcesReducer::AppBecameActive{}}));
        });
    }
    store_.send(NewRecordingReducer::View{NewRecordingReducer::OnAppear{}});
}

void NewRecordingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Clearing the handle lets the next showEvent connect again. Disconnecting an empty handle
    // does nothing harmful, so a hide without an earlier show is fine.
    disconnect(activation_);
    activation_ = {};
}

void NewRecordingView::paintEvent(QPaintEvent*)
{
    // The form's scroll area leaves its ground unfilled, so this colour is what appears behind its
    // parts.
    QPainter(this).fillRect(rect(), AppColor::canvas());
}

} // namespace RecordingFeature

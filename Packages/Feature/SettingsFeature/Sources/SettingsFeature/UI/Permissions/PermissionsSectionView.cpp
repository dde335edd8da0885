/*
 * Shows the permissions section from the store and sends its taps back as actions. The constructor
 * builds the first content and then observes the view model; every change reported there throws
 * the shown widget away and builds a new one, so no child is updated in place. The pointers and
 * lists behind the accessors describe the current content only and go stale with the next rebuild,
 * so callers must not keep them.
 */
#include "SettingsFeature/UI/Permissions/PermissionsSectionView.h"

#include "SettingsFeature/SettingsStrings.h"
#include "SettingsFeature/UI/Permissions/PermissionRowView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/WrappedText.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace SettingsFeature {

using namespace DesignKit;

namespace {

QString sectionText(const std::string& text)
{
    return QString::fromStdString(text);
}

// A string_view need not end in a null character, so the length is passed along. The strings from
// SettingsStrings and the models' std::string each find their own overload.
QString sectionText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A 21 pt ring in the line colour with the number centred in it.
class StepRing : public QWidget {
public:
    explicit StepRing(QString number) : number_(std::move(number))
    {
        // stepRings() finds the rings by this name, so the two must change together.
        setObjectName("permissionStepRing");
        setFixedSize(21, 21);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColor::line(), 1));
        // With the 1 pt pen the path runs from 0.5 to 20.5 and the stroke fills 0 to 21. The
        // painter has no brush by default, so the inside stays clear for the number.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(AppColor::ink());
        painter.setFont(textStyle(AppTextStyle::body, QFont::DemiBold));
        painter.drawText(rect(), Qt::AlignCenter, number_);
    }

private:
    QString number_;
};

// One numbered step: the ring, then the text, 11 pt apart.
QWidget* permissionStep(const PermissionStepViewModel& step)
{
    auto* row = new QWidget;
    row->setObjectName("permissionStep");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(11);
    line->addWidget(new StepRing(sectionText(step.number)), 0, Qt::AlignTop);
    // The stretch of 1 hands the text the width left beside the ring, and top alignment keeps the
    // number level with its first line.
    line->addWidget(new WrappedText(sectionText(step.text), textStyle(AppTextStyle::field), AppColor::ink(), 3), 1, Qt::AlignTop);
    return row;
}

// A 7 pt faint ring.
class NotAskedRing : public QWidget {
public:
    NotAskedRing() { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColor::faint(), 1));
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// A permission never asked for: the ring, its title on one line, its wrapping detail.
QWidget* notAskedRow(const NotAskedViewModel& item)
{
    auto* row = new QWidget;
    row->setObjectName("notAskedRow");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new NotAskedRing, 0, Qt::AlignTop);
    auto* title = new KitLabel(sectionText(item.title), AppTextStyle::title, AppColor::secondary());
    // Keeps the title at its full width, so the detail alone gives way and wraps.
    title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(title, 0, Qt::AlignTop);
    line->addWidget(new WrappedText(sectionText(item.detail), textStyle(AppTextStyle::detail), AppColor::faint(), 2), 1, Qt::AlignTop);
    return row;
}

} // namespace

PermissionsSectionView::PermissionsSectionView(PermissionsStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName("permissionsSection");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Needs column_ to be in place, and fills the section before any change is reported.
    rebuild();
    // Selects the view model alone: the observing and finished flags don't alter what is drawn.
    store_.observe(this, [](const PermissionsReducer::State& state) { return state.viewModel; },
                   [this](const std::optional<PermissionsViewModel>&) { rebuild(); });
}

void PermissionsSectionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. The section was not newly put on screen then, so nothing is sent.
    if (event->spontaneous()) return;
    store_.send(PermissionsReducer::View{PermissionsReducer::OnAppear{}});
}

std::vector<QWidget*> PermissionsSectionView::stepRings() const
{
    std::vector<QWidget*> rings;
    // Searches under shown_ and not under this, because replaced content stays a child until its
    // deferred deletion and its rings would be counted too.
    if (shown_)
        for (auto* ring : shown_->findChildren<QWidget*>("permissionStepRing")) rings.push_back(ring);
    return rings;
}

void PermissionsSectionView::rebuild()
{
    if (shown_) {
        column_->removeWidget(shown_);
        // Deletion waits for the event loop, since a rebuild may be reached from a click on a
        // button inside this very content. Until then the old widget is still a child of the
        // section, so it must be hidden or it would show along with the new one.
        shown_->deleteLater();
        shown_->hide();
    }
    // These all point into the content just discarded. Parts that the new content lacks stay null
    // or empty.
    shown_ = nullptr;
    progress_ = nullptr;
    items_.clear();
    rows_.clear();
    settingsButton_ = nullptr;
    warning_ = nullptr;
    rule_ = nullptr;
    notAskedLabel_ = nullptr;

    const auto& model = store_.state().viewModel;
    // Before the first model only the progress row exists, so items() and rows() are empty.
    if (!model) {
        progress_ = new DotProgressView();
        shown_ = progress_;
        column_->addWidget(shown_);
        return;
    }

    shown_ = new QWidget;
    auto* content = new QVBoxLayout(shown_);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(16);
    // Adding to the layout makes shown_ the item's parent and owner, while items_ records the
    // order from top to bottom.
    auto add = [&](QWidget* item) {
        content->addWidget(item);
        items_.push_back(item);
        return item;
    };
    add(new WrappedText(sectionText(model->intro), appRegular(11), AppColor::secondary(), 3));
    for (const auto& row : model->rows) {
        // The row reports only which button was pressed, so its kind is added here. It is copied
        // because the model may be replaced while the row still lives.
        auto* view = new PermissionRowView(row, [this, kind = row.id](PermissionButton button) {
            store_.send(PermissionsReducer::View{PermissionsReducer::ButtonTapped{kind, button}});
        });
        add(view);
        rows_.push_back(view);
        // Steps are items of the section, placed right after their row and not inside its box.
        for (const auto& step : row.steps) add(permissionStep(step));
    }
    if (model->settingsButton) {
        auto* button = new LineButton(sectionText(model->settingsButton->title), LineButtonStyle(26.0));
        button->setObjectName("permissionsSettingsButton");
        button->setToolTip(model->settingsButton->help ? sectionText(*model->settingsButton->help) : QString());
        connect(button, &QAbstractButton::clicked, this,
                [this] { store_.send(PermissionsReducer::View{PermissionsReducer::SystemSettingsTapped{}}); });
        // The holder lets the button keep its own width at the left while the item spans the
        // section. items() therefore contains the holder, and settingsButton() gives the button
        // itself.
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(button);
        line->addStretch(1);
        add(holder);
        settingsButton_ = button;
    }
    if (model->bareBinaryWarning)
        warning_ = add(new WrappedText(sectionText(*model->bareBinaryWarning), textStyle(AppTextStyle::detail), AppColor::warning(), 2));
    // The rule and the label appear with every model, even if its list of permissions never asked
    // for is empty.
    rule_ = add(new DottedRule);
    notAskedLabel_ = add(new KitLabel(sectionText(SettingsStrings::notAskedFor), AppTextStyle::label, AppColor::faint()));
    for (const auto& item : model->notAskedFor) add(notAskedRow(item));
    column_->addWidget(shown_);
}

} // namespace SettingsFeature

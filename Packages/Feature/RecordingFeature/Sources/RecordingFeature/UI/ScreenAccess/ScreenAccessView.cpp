/*
 * Builds the welcome page from one access model: a header with three buttons, the numbered steps,
 * and a note if the model has one. The model is read once, in the constructor, and nothing is
 * observed; NewRecordingView replaces the whole page when the model changes. Each button sends one
 * action, to the options step, to the screen itself or to the source step, and the page leaves
 * only when the resulting state no longer asks for it.
 */
#include "RecordingFeature/UI/ScreenAccess/ScreenAccessView.h"

#include "RecordingFeature/RecordingStrings.h"
#include "RecordingFeature/UI/NewRecording/StepNumber.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/EmptyState.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/WrappedText.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RecordingFeature {

using namespace DesignKit;

namespace {

QString screenAccessViewText(const std::string& value)
{
    return QString::fromStdString(value);
}

} // namespace

ScreenAccessView::ScreenAccessView(NewRecordingStore store, const ScreenAccessViewModel& access, QWidget* parent)
    : QScrollArea(parent), store_(std::move(store))
{
    setObjectName("screenAccess");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(30, 30, 30, 30);
    stack->setSpacing(18);

    // The buttons are made before the header because it takes them as its actions; the fields keep
    // them for the connections at the end.
    allow_ = new InkButton(screenAccessViewText(access.allowTitle), InkButtonStyle(AppColor::ink(), 30));
    permissions_ = new LineButton(screenAccessViewText(access.permissionsTitle), LineButtonStyle(AppControlHeight::large));
    cameraOnly_ = new LineButton(QString::fromUtf8(RecordingStrings::recordCameraOnly.data(),
                                                   qsizetype(RecordingStrings::recordCameraOnly.size())),
                                 LineButtonStyle(AppControlHeight::large));
    header_ = ContentUnavailableView::failure(screenAccessViewText(access.title), screenAccessViewText(access.message), {allow_, permissions_, cameraOnly_});
    // It centres its own lines.
    stack->addWidget(header_);

    steps_ = new QWidget;
    steps_->setMaximumWidth(430);
    steps_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* rows = new QVBoxLayout(steps_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    // Each step becomes a row of its own with the number aligned to the top, so it stays beside
    // the first line when the text wraps. An empty list leaves no rows.
    for (const auto& step : access.steps) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(new StepNumber(step.number), 0, Qt::AlignTop);
        line->addWidget(new WrappedText(screenAccessViewText(step.text), textStyle(AppTextStyle::field), AppColor::secondary(), 0), 1,
                        Qt::AlignTop);
        rows->addWidget(row);
        rows_.push_back(row);
    }
    // The note is optional. When present it joins rows_ as the last entry, so rows_ can hold one
    // more item than there are steps.
    if (access.bareBinaryNote) {
        auto* note = new WrappedText(screenAccessViewText(*access.bareBinaryNote), textStyle(AppTextStyle::detail), AppColor::warning(), 2);
        rows->addWidget(note);
        rows_.push_back(note);
    }
    // Centred, at most 430 wide: a row of stretches keeps the texts' height following their width.
    auto* centring = new QHBoxLayout;
    centring->addStretch(1);
    // The weight of 1000 against 1 and 1 gives the steps nearly all the width until they reach
    // 430; the rest then goes to the stretches. With 1000 available, the steps take 430 and about
    // 285 is left on each side.
    centring->addWidget(steps_, 1000);
    centring->addStretch(1);
    stack->addLayout(centring);
    stack->addStretch(1);
    // Follows the building of the layout, as QScrollArea asks, and hands the page over to the
    // scroll area.
    setWidget(page);
    // The canvas of the view beneath shows through.
    page->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    using Choices = ChoicesReducer;
    using Sources = SourcesReducer;
    // Goes to the options step's reducer, which handles permissions; the page doesn't change
    // itself here.
    connect(allow_, &QAbstractButton::clicked, this, [this] {
        store_.send(Choices::Action(Choices::View{Choices::AllowTapped{PermissionKind::screenRecording}}));
    });
    connect(permissions_, &QAbstractButton::clicked, this,
            [this] { store_.send(NewRecordingReducer::View{NewRecordingReducer::PermissionsTapped{}}); });
    // Choosing the camera picks a kind that doesn't need the screen, so showsScreenAccess() can
    // turn false and the form come back without the permission.
    connect(cameraOnly_, &QAbstractButton::clicked, this,
            [this] { store_.send(Sources::Action(Sources::View{Sources::KindChosen{SourceKind::camera}})); });
}

} // namespace RecordingFeature

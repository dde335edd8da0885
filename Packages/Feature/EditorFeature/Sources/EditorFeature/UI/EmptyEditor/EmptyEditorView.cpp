/*
 * Builds the editor's picture for when nothing is open, and turns button presses, drags and drops
 * into actions. State flows one way: input sends an action to the store, and the widgets are
 * redrawn when the store's view model changes. The outer view handles the drag and show events and
 * wraps the content view, which arranges header, stage, steps and tracks and hands the store or
 * its view model to those that need it. The stage places its own children by hand, so a face too
 * large for its box is cropped. Qt parents own the widgets; the raw pointers kept here merely
 * refer to them.
 */
#include "EditorFeature/UI/EmptyEditor/EmptyEditorView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/EmptyEditor/EmptyEditorLine.h"
#include "EditorFeature/UI/EmptyEditor/EmptyEditorStepsView.h"
#include "EditorFeature/UI/EmptyEditor/EmptyEditorTracksView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/DotText.h>
#include <DesignKit/DroppedFiles.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/WrappedText.h>

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace EditorFeature {

namespace {

using namespace DesignKit;
using Empty = EmptyEditorReducer;

QString emptyText(std::string_view text)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The stage's face sits in the largest 16:9 box inside these margins.
constexpr double stageSideMargin = 22;
// Both margins count twice, once per side: 44 points come off the stage's width and 28 off its
// height.
constexpr double stageEndMargin = 14;
// Shared by the corner fill and the border in EmptyStageFrame, so that the two follow the same
// curve.
constexpr double stageRadius = 8;

// The box of a stage of that size: the largest 16:9 rectangle inside the margins, centred.
QRectF emptyStageBox(const QSizeF& stage)
{
    // A stage smaller than its margins gives 0 here, not a negative size; the box then shrinks to
    // nothing at the centre.
    const double roomWidth = std::max(0.0, stage.width() - 2 * stageSideMargin);
    const double roomHeight = std::max(0.0, stage.height() - 2 * stageEndMargin);
    double width = roomWidth;
    double height = width * 9.0 / 16.0;
    // The full width is tried first, and the height decides only when that is too tall. For a 640
    // x 360 stage the room is 596 x 332; 596 wide would need 335.25 in height, so the box becomes
    // 332 high and about 590.2 wide, placed at about (24.9, 14).
    if (height > roomHeight) {
        height = roomHeight;
        width = height * 16.0 / 9.0;
    }
    return {(stage.width() - width) / 2, (stage.height() - height) / 2, width, height};
}

// The stage's border, drawn inside the box's rounded edge, and the window's colour in the corners outside it:
// so a face larger than the box is cut off at the rounded edge.
class EmptyStageFrame : public QWidget {
public:
    explicit EmptyStageFrame(QWidget* parent) : QWidget(parent)
    {
        // The frame lies over the whole face, so without this it would take the clicks meant for
        // the buttons beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName("emptyEditorStageFrame");
    }

    // Called at each redraw of the stage, whatever changed in the view model; the early return
    // keeps progress updates from repainting the border.
    void setTargeted(bool targeted)
    {
        if (targeted == targeted_) return;
        targeted_ = targeted;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QPainterPath corners;
        corners.addRect(box);
        // What is left is the four corner pieces between the square box and its rounded outline.
        // Filling them hides both the face and the black box there, since neither is clipped to a
        // curve.
        corners = corners.subtracted(roundedPath(box, stageRadius));
        painter.fillPath(corners, AppColor::canvas());

        // The dash lengths below are divided by this width to stay in points: at 1.4 a dash is 4 /
        // 1.4, about 2.86 pen widths, which is 4 points again.
        const double width = targeted_ ? 1.4 : 1.0;
        QPen pen(targeted_ ? AppColor::ink() : AppColor::line(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Qt counts dashes in pen widths.
        if (targeted_) pen.setDashPattern({4 / width, 3 / width});
        pen.setDashOffset(0);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen paints half its width to either side of the path. Moving the path in by that half
        // puts the stroke's outer edge on the box's edge, and taking it off the radius too keeps
        // the curves parallel: a width of 1 gives an inset of 0.5 and a radius of 7.5.
        const double inset = width / 2;
        painter.drawPath(roundedPath(box.adjusted(inset, inset, -inset, -inset), stageRadius - inset));
    }

private:
    bool targeted_ = false;
};

// The black of the stage behind its face.
class EmptyStageBox : public QWidget {
public:
    explicit EmptyStageBox(QWidget* parent) : QWidget(parent) { setObjectName("emptyEditorStageBox"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppColor::shade());
    }
};

// "Nothing open yet", and an Export that cannot be used yet.
class EmptyEditorHeaderView : public QWidget {
public:
    explicit EmptyEditorHeaderView(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName("emptyEditorHeader");
        auto* row = new QHBoxLayout(this);
        row->setSpacing(10);
        row->setContentsMargins(22, 16, 22, 2);
        auto* words = new QVBoxLayout;
        words->setSpacing(4);
        auto* title = new KitLabel("Nothing open yet", AppTextStyle::headline, AppColor::secondary());
        title->setObjectName("emptyEditorTitle");
        title->setFixedHeight(18);
        words->addWidget(title);
        auto* line = new EmptyEditorLine("What you record or bring in opens here", textStyle(AppTextStyle::label),
                                         AppColor::faint(), Qt::ElideRight);
        words->addWidget(line);
        row->addLayout(words);
        // Takes up the spare width, which keeps the words at the left and the button at the right.
        row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto* exportButton = new InkButton("Export", InkButtonStyle(AppColor::ink(), AppControlHeight::regular));
        exportButton->setObjectName("emptyEditorExport");
        exportButton->setLeadingSymbol("square.and.arrow.up", 9.5, 6);
        exportButton->setToolTip(emptyText(EditorStrings::Empty::exportHelp));
        exportButton->setFocusPolicy(Qt::NoFocus);
        // Nothing to save yet: it takes no press, and its action is empty.
        exportButton->setEnabled(false);
        row->addWidget(exportButton);
        // The fixed height leaves the column's spare height to the stage below.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
};

// The stage: a face in a 16:9 box, the start face or the file coming in.
class EmptyEditorStageView : public QWidget {
public:
    explicit EmptyEditorStageView(EmptyEditorStore store, QWidget* parent = nullptr)
        : QWidget(parent), store_(std::move(store))
    {
        setObjectName("emptyEditorStage");
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The order matters from here on: both faces and the frame are children of the box, and
        // the frame is made last so that it starts on top. draw() writes to widgets that
        // startHere() and bringingIn() create, so it can run only after both.
        box_ = new EmptyStageBox(this);
        startFace_ = startHere(store_.state().view);
        bringingFace_ = bringingIn();
        frame_ = new EmptyStageFrame(box_);
        draw(store_.state().view);
        store_.observe(
            this, [](const Empty::State& state) { return state.view; },
            [this](const EmptyEditorViewModel& view) { draw(view); });
    }

    // The stage has no layout to work out a size from, so these two answer for it. The minimum of
    // zero lets the window shrink below the size of a face, which is then cropped.
    QSize sizeHint() const override { return {640, 360}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // A new size changes no content, so the placing is enough and the view model is not read
    // again.
    void resizeEvent(QResizeEvent*) override { layOut(); }

private:
    // The start face: what to do first, the two buttons, and the line about dropping.
    QWidget* startHere(const EmptyEditorViewModel& view)
    {
        auto* face = new QWidget(box_);
        face->setObjectName("emptyEditorStartFace");
        auto* stack = new QVBoxLayout(face);
        stack->setSpacing(16);
        stack->setContentsMargins(24, 24, 24, 24);
        stack->addWidget(new DotText("Start here", DotText::Size::screen, AppColor::ink()), 0, Qt::AlignHCenter);
        auto* words = new WrappedText("Record your screen, or bring in a video or a picture you already have. It opens "
                                      "right here, with its tracks below, to be cut, joined with others and saved as a "
                                      "video.",
                                      textStyle(AppTextStyle::field), AppColor::secondary(), 4, Qt::AlignHCenter);
        // Keeps the paragraph to a readable measure on a wide stage; on a narrow one it may become
        // narrower and take more lines.
        words->setMaximumWidth(430);
        stack->addWidget(words, 0, Qt::AlignHCenter);

        auto* buttons = new QWidget;
        buttons->setObjectName("emptyEditorButtons");
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* record = new InkButton("Record the screen", InkButtonStyle(AppColor::record(), 34));
        record->setObjectName("emptyEditorRecord");
        record->setLeadingDot(8, 8);
        record->setToolTip(emptyText(EditorStrings::Empty::recordHelp));
        // The press is only reported. Nothing on the stage changes here; a new face appears when
        // the view model says so.
        connect(record, &QAbstractButton::clicked, this, [this] { store_.send(Empty::View{Empty::RecordTapped{}}); });
        row->addWidget(record);
        auto* add = new LineButton("Add videos", LineButtonStyle(34));
        add->setObjectName("emptyEditorAddVideos");
        add->setLeadingSymbol("plus", 9, 7);
        add->setToolTip(emptyText(EditorStrings::Empty::addVideosHelp));
        connect(add, &QAbstractButton::clicked, this, [this] { store_.send(Empty::View{Empty::AddVideosTapped{}}); });
        row->addWidget(add);
        // Never wrapped or squeezed: a box too small cuts the face off instead.
        buttons->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        stack->addWidget(buttons, 0, Qt::AlignHCenter);

        // Kept in a field because draw() sets its text and colour again at each change, even while
        // the start face is hidden.
        targetedLine_ = new EmptyEditorLine(QString::fromStdString(view.targetedText), caps(9, QFont::Medium, 0.7),
                                            AppColor::faint(), Qt::ElideRight);
        targetedLine_->setObjectName("emptyEditorTargetedLine");
        targetedLine_->setAlignment(Qt::AlignCenter);
        stack->addWidget(targetedLine_, 0, Qt::AlignHCenter);
        return face;
    }

    // The file coming in: its name, the dots and the percentage.
    QWidget* bringingIn()
    {
        auto* face = new QWidget(box_);
        face->setObjectName("emptyEditorBringingFace");
        auto* stack = new QVBoxLayout(face);
        stack->setSpacing(13);
        stack->setContentsMargins(24, 24, 24, 24);
        stack->addWidget(new DotText("Bringing it in", DotText::Size::screen, AppColor::ink()), 0, Qt::AlignHCenter);
        // Elided in the middle, so a long line keeps its beginning and its end.
        name_ = new EmptyEditorLine({}, textStyle(AppTextStyle::field), AppColor::secondary(), Qt::ElideMiddle);
        name_->setObjectName("emptyEditorBringingName");
        name_->setAlignment(Qt::AlignCenter);
        stack->addWidget(name_);
        progress_ = new DotProgressView(0.0);
        progress_->setObjectName("emptyEditorProgress");
        progress_->setAccessibleName(emptyText(EditorStrings::Empty::progressLabel));
        progress_->setFixedWidth(240);
        stack->addWidget(progress_, 0, Qt::AlignHCenter);
        percent_ = new KitLabel({}, AppTextStyle::body, AppColor::note());
        percent_->setObjectName("emptyEditorPercent");
        stack->addWidget(percent_, 0, Qt::AlignHCenter);
        return face;
    }

    // Brings the whole stage in line with the view model, and can be repeated at will. The face
    // follows from the variant: a file coming in shows the bringing face, otherwise the start face
    // shows, so exactly one is visible.
    void draw(const EmptyEditorViewModel& view)
    {
        const auto* bringing = std::get_if<EmptyEditorBringingIn>(&view.stage);
        // Without a file coming in, these three keep their last values, unseen, until the next
        // file overwrites them.
        if (bringing) {
            name_->setFullText(QString::fromStdString(bringing->name));
            progress_->setFraction(bringing->fraction);
            percent_->setText(QString::fromStdString(bringing->percentText));
        }
        targetedLine_->setFullText(QString::fromStdString(view.targetedText));
        targetedLine_->setColor(view.isTargeted ? AppColor::ink() : AppColor::faint());
        frame_->setTargeted(view.isTargeted);
        startFace_->setVisible(!bringing);
        bringingFace_->setVisible(bringing != nullptr);
        // Must come after the visibility is set: layOut() skips a hidden face, so one that has
        // just appeared may still have an outdated place.
        layOut();
    }

    // Places box, frame and visible face, in that order, since the later ones are measured against
    // the box. It runs after a resize and after a redraw, because new text can change a face's
    // natural size.
    void layOut()
    {
        const QRectF box = emptyStageBox(size());
        // Rounds outward to whole pixels, so the box can be up to a pixel larger on a side than
        // the exact rectangle.
        box_->setGeometry(box.toAlignedRect());
        frame_->setGeometry(box_->rect());
        for (QWidget* face : {startFace_, bringingFace_}) {
            // Asks whether the face itself was hidden. isVisible() would also be false while the
            // window is not yet on screen, and the first placing would then be skipped.
            if (face->isHidden()) continue;
            // Text or visibility may have changed a moment ago, and Qt recomputes layouts later by
            // event. Activating it now makes the size hints below current.
            if (face->layout()) face->layout()->activate();
            const int natural = face->sizeHint().width();
            const int least = face->minimumSizeHint().width();
            // Natural width if it fits, else the box's width, but not below the face's minimum. In
            // a box 300 wide, a face with natural width 478 and minimum 350 gets 350 and starts at
            // -25, losing 25 points on each side.
            const int width = std::max(least, std::min(box_->width(), natural));
            // Wrapped text grows taller as it gets narrower, so the height has to be asked for the
            // width just chosen.
            const int height = face->hasHeightForWidth() ? face->heightForWidth(width) : face->sizeHint().height();
            // Centred on the box, cut off by it when larger.
            face->setGeometry((box_->width() - width) / 2, (box_->height() - height) / 2, width, height);
        }
        // The frame has to stay above both faces, or a large face would cover the border and the
        // rounded corners.
        frame_->raise();
    }

    // The button handlers send through this copy, so it has to live as long as the stage does.
    EmptyEditorStore store_;
    QWidget* box_ = nullptr;
    EmptyStageFrame* frame_ = nullptr;
    QWidget* startFace_ = nullptr;
    QWidget* bringingFace_ = nullptr;
    // This and the three below point into the two faces. They are set while the constructor builds
    // the faces and are not null from the first draw() on.
    EmptyEditorLine* targetedLine_ = nullptr;
    EmptyEditorLine* name_ = nullptr;
    DotProgressView* progress_ = nullptr;
    KitLabel* percent_ = nullptr;
};

// The inspector's column: drawn at 0.72 of the window's colour over whatever lies behind.
class EmptyStepsColumn : public QWidget {
public:
    explicit EmptyStepsColumn(QWidget* parent = nullptr) : QWidget(parent) { setObjectName("emptyEditorStepsColumn"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppColor::withOpacity(AppColor::canvas(), 0.72));
    }
};

} // namespace

EmptyEditorView::EmptyEditorView(EmptyEditorStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("emptyEditorView");
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Uses the member, not the parameter, which has already been moved from.
    layout->addWidget(new EmptyEditorContentView(store_));
}

void EmptyEditorView::send(EmptyEditorReducer::View action) { store_.send(Empty::Action(std::move(action))); }

void EmptyEditorView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag that carries a file on this computer targets the area.
    if (DroppedFiles::dragged(event->mimeData()).empty()) {
        // Qt sends the moves and the drop to a widget that accepted the enter, so a refusal here
        // is what keeps other drags out of the handlers below.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Sent only when the flag would change. The highlight itself is not set here; it follows from
    // the view model.
    if (!store_.state().view.isTargeted) send(Empty::TargetedChanged{true});
}

// Needs no look at the data, because dragEnterEvent() has already turned away drags without files.
void EmptyEditorView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void EmptyEditorView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    if (store_.state().view.isTargeted) send(Empty::TargetedChanged{false});
}

void EmptyEditorView::dropEvent(QDropEvent* event)
{
    // Accepted at once; the files are read after.
    event->acceptProposedAction();
    // Qt sends no leave event after a drop, so the highlight has to be ended here as well.
    if (store_.state().view.isTargeted) send(Empty::TargetedChanged{false});
    // The callback holds its own copy of the store instead of this, so it does not depend on the
    // view still being there when the files arrive. It is mutable because a captured copy is const
    // otherwise.
    DroppedFiles::files({}, event->mimeData(), [store = store_](std::vector<QUrl> urls) mutable {
        std::vector<std::filesystem::path> files;
        files.reserve(urls.size());
        // The order of the dropped files is kept, which matters because the stage names the first
        // of the files under way.
        for (const QUrl& url : urls) files.emplace_back(url.toLocalFile().toStdString());
        store.send(Empty::Action(Empty::View{Empty::FilesDropped{std::move(files)}}));
    });
}

// May send OnAppear several times in the life of one view, so whatever handles it has to bear
// repetition.
void EmptyEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again by the program (not a window coming back from the task bar): the screen hears of it each time.
    if (!event->spontaneous()) send(Empty::OnAppear{});
}

EmptyEditorContentView::EmptyEditorContentView(EmptyEditorStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName("emptyEditorContent");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* upper = new QHBoxLayout;
    upper->setSpacing(0);

    auto* left = new QWidget;
    left->setObjectName("emptyEditorLeftColumn");
    left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* leftStack = new QVBoxLayout(left);
    leftStack->setContentsMargins(0, 0, 0, 0);
    leftStack->setSpacing(0);
    leftStack->addWidget(new EmptyEditorHeaderView);
    // The stretch of 1 gives the stage the height the header leaves over.
    leftStack->addWidget(new EmptyEditorStageView(store_), 1);
    upper->addWidget(left, 1);
    upper->addWidget(new Hairline(true));

    auto* column = new EmptyStepsColumn;
    // The column keeps this width at any window size; the left side, with its stretch of 1, takes
    // up the changes.
    column->setFixedWidth(332);
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* columnStack = new QVBoxLayout(column);
    columnStack->setContentsMargins(0, 0, 0, 0);
    columnStack->setSpacing(0);
    auto* steps = new EmptyEditorStepsView(store_.state().view);
    columnStack->addWidget(steps);
    // Keeps the steps at the top of the column when it is taller than they are.
    columnStack->addStretch(1);
    upper->addWidget(column);
    stack->addLayout(upper, 1);

    stack->addWidget(new EmptyEditorTracksView(store_));
    // The steps view is given a view model, not the store, so its updates are passed on from here.
    // The captured pointer stays good because the column, a child of this widget, owns the steps.
    store_.observe(
        this, [](const Empty::State& state) { return state.view; },
        [steps](const EmptyEditorViewModel& view) { steps->setView(view); });
}

} // namespace EditorFeature

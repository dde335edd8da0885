/*
 * Draws the export form from the store's view model and turns presses into view actions. The
 * constructor draws everything once and then observes the view; each later model is compared with
 * the last one shown, and only the parts that differ are drawn again. The choice rows keep their
 * widgets where they can, while the foot of the sheet swaps its widgets with the standing. The
 * widgets decide no choice themselves: a press goes to the store, and the model that comes back
 * says what is marked.
 */
#include "EditorFeature/UI/Export/ExportFormView.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/ChipRow.h>
#include <DesignKit/DotProgressView.h>
#include <DesignKit/DotText.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Stacks.h>
#include <DesignKit/WrappedText.h>

#include <QFontMetricsF>
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace EditorFeature {

namespace {

using namespace DesignKit;
namespace S = EditorStrings::Export;
using Reducer = ExportReducer;

// Shared by the form, the choice rows and the foot, so the nested stacks read as one evenly spaced
// column.
constexpr int formSpacing = 11;

QString qText(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A row of choice chips wrapping as the width needs. A press sends its chip's value, also for the chip already
// chosen; what shows as chosen is only what the chips say. Equal values and titles only move the mark, so a
// press under way is kept.
template <class Value>
class ExportChips : public QWidget {
public:
    using Row = ChipRow<std::optional<Value>>;

    // The callback may be empty; a press then only puts the mark back where the chips say.
    explicit ExportChips(std::function<void(const Value&)> chosen, QWidget* parent = nullptr)
        : QWidget(parent), chosen_(std::move(chosen))
    {
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
    }

    // Keeps the row when values and titles match in order, and builds a new one otherwise. With
    // chips 30 and 60, moving the mark from 30 to 60 keeps the row; a third chip replaces it.
    void setChips(std::vector<PanelChipViewModel<Value>> chips)
    {
        // Compared before chips_ is overwritten, since sameOptions reads the old chips.
        // chosenValue below needs the new ones.
        const bool same = row_ && sameOptions(chips);
        chips_ = std::move(chips);
        if (same) {
            row_->setValue(chosenValue());
            return;
        }
        // Null on the first call, which delete accepts. Deleting the old row also takes it out of
        // the layout.
        delete row_;
        std::vector<typename Row::Option> options;
        for (const auto& chip : chips_)
            options.emplace_back(QString::fromStdString(chip.title), std::optional<Value>(chip.value));
        row_ = new Row(std::move(options), chosenValue(), AppControlHeight::small);
        // The mark is set again from chips_ after a press. If the model has not changed by then,
        // the old chip stays marked until it does. An empty value carries no choice and is not
        // sent on.
        row_->onChange([this](const std::optional<Value>& value) {
            if (value && chosen_) chosen_(*value);
            if (row_) row_->setValue(chosenValue());
        });
        layout()->addWidget(row_);
    }

    // Null until the first setChips.
    Row* row() const { return row_; }

private:
    // The extra optional keeps "nothing chosen" apart from a chosen value that is itself empty.
    // For the sizes, Value is optional<int>: an empty outer one marks no chip, while a set outer
    // one around an empty inner one is a chip like the others.
    std::optional<Value> chosenValue() const
    {
        // The first chip marked as chosen wins, should there be more than one.
        for (const auto& chip : chips_)
            if (chip.isChosen) return chip.value;
        return std::nullopt;
    }
    // Leaves isChosen out, because a moved mark does not make a new set of options.
    bool sameOptions(const std::vector<PanelChipViewModel<Value>>& chips) const
    {
        // Equal sizes are also what makes the index into chips_ valid in the loop.
        if (chips.size() != chips_.size()) return false;
        for (std::size_t i = 0; i < chips.size(); ++i)
            if (!(chips[i].value == chips_[i].value) || chips[i].title != chips_[i].title) return false;
        return true;
    }

    std::function<void(const Value&)> chosen_;
    std::vector<PanelChipViewModel<Value>> chips_;
    Row* row_ = nullptr;
};

// A note under a row: detail text wrapped onto every line it needs.
WrappedText* note(const QString& text, const QColor& color)
{
    return new WrappedText(text, textStyle(AppTextStyle::detail), color, 2);
}

// One labelled row: the title in the label style, then each piece of its content, 6 pt apart.
QWidget* exportRow(std::string_view title, std::initializer_list<QWidget*> content)
{
    auto* row = new QWidget;
    auto* stack = vStack(AppSpacing::sm, row);
    stack->addWidget(new KitLabel(qText(title), AppTextStyle::label, AppColor::secondary()));
    for (QWidget* piece : content) stack->addWidget(piece);
    return row;
}

// The small green dot before the saved line.
class SavedDot : public QWidget {
public:
    // Matches the 6 by 6 ellipse in paintEvent; the two have to change together.
    SavedDot() { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::ok());
        painter.drawEllipse(QRectF(0, 0, 6, 6));
    }
};

// One line of plain text, cut in the middle when it is too long for its width.
class MiddleElided : public QWidget {
public:
    explicit MiddleElided(const QString& text) : text_(text), font_(textStyle(AppTextStyle::body))
    {
        // Ignored lets the layout make the line narrower than its text, which is when the cut in
        // the middle takes effect.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Painted, so the whole text is only told this way.
        setAccessibleName(text_);
    }

    // Worked out from the current width on each call, so the answer changes with a resize.
    // Painting and the form's savedLine both use it and so agree.
    QString shown() const { return QFontMetricsF(font_).elidedText(text_, Qt::ElideMiddle, width()); }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font_);
        // Rounded up so that text at its hinted width is not cut: an advance of 120.3 asks for
        // 121, where 120 would be too narrow.
        return {int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(metrics.height()))};
    }
    // A least width of zero keeps a long text from forcing the sheet wider; the height still holds
    // a full line.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font_);
        painter.setPen(AppColor::ink());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown());
    }

private:
    QString text_;
    QFont font_;
};

} // namespace

// The choice rows under the description.
class ExportFormView::Rows : public QWidget {
public:
    // Makes the rows without chips and with an empty note. The first draw fills them, so it has to
    // follow before the rows are shown.
    explicit Rows(const ExportStore& store)
    {
        // Copies the store into the callbacks, as the parameter is only borrowed for the
        // constructor.
        auto send = [store](Reducer::View action) { store.send(std::move(action)); };
        sizes = new ExportChips<std::optional<int>>([send](const std::optional<int>& height) {
            send(Reducer::SizeChosen{height});
        });
        goesOut = note({}, AppColor::note());
        goesOut->setObjectName(QStringLiteral("exportGoesOut"));
        rates = new ExportChips<int>([send](const int& fps) { send(Reducer::FpsChosen{fps}); });
        codecs = new ExportChips<ExportCodec>([send](const ExportCodec& codec) { send(Reducer::CodecChosen{codec}); });
        sounds = new ExportChips<bool>([send](const bool& sound) { send(Reducer::SoundChosen{sound}); });
        sizes->setObjectName(QStringLiteral("exportSizes"));
        rates->setObjectName(QStringLiteral("exportRates"));
        codecs->setObjectName(QStringLiteral("exportCodecs"));
        sounds->setObjectName(QStringLiteral("exportSounds"));

        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(formSpacing);
        stack->addWidget(exportRow(S::sizeRow, {sizes, goesOut}));
        stack->addWidget(exportRow(S::rateRow, {rates}));
        stack->addWidget(exportRow(S::formatRow, {codecs, note(qText(S::codecNote), AppColor::note())}));
        // Kept in a member so that draw can hide the title together with the chips.
        soundRow = exportRow(S::soundRow, {sounds});
        stack->addWidget(soundRow);
    }

    // A null before means the first draw, which fills every row. Later on, a row whose part of the
    // model is equal is left alone.
    void draw(const ExportViewModel& model, const ExportViewModel* before)
    {
        if (!before || model.sizes != before->sizes) sizes->setChips(model.sizes);
        if (!before || model.goesOut != before->goesOut) goesOut->setText(QString::fromStdString(model.goesOut));
        if (!before || model.frameRates != before->frameRates) rates->setChips(model.frameRates);
        if (!before || model.codecs != before->codecs) codecs->setChips(model.codecs);
        // An empty list of sound chips hides the whole row, so no title stands over nothing.
        if (!before || model.sounds != before->sounds) {
            sounds->setChips(model.sounds);
            soundRow->setVisible(!model.sounds.empty());
        }
    }

    // Set in the constructor and never replaced; the layouts make them children that go away with
    // this widget.
    ExportChips<std::optional<int>>* sizes;
    WrappedText* goesOut;
    ExportChips<int>* rates;
    ExportChips<ExportCodec>* codecs;
    ExportChips<bool>* sounds;
    QWidget* soundRow;
};

// The foot of the sheet: the save button, the progress with Cancel, the saved file, or the failure. Its one or
// two pieces stand 11 pt apart, as the form's own rows do.
class ExportFormView::Standing : public QWidget {
public:
    explicit Standing(ExportStore store) : store_(std::move(store))
    {
        stack_ = new QVBoxLayout(this);
        stack_->setContentsMargins(0, 0, 0, 0);
        stack_->setSpacing(formSpacing);
    }

    // Clears the foot and builds it for the model's case, unless a running row can be updated in
    // place. The visit picks the build overload by the case's type, so a new case needs an
    // overload of its own.
    void draw(const ExportStandingViewModel& model)
    {
        // Progress only moves the dots and the text: the row is not built again for every fraction.
        const auto* running = std::get_if<ExportStandingViewModel::Running>(&model.value);
        // Only the Running build sets progress and clear resets it, so both together mean the
        // running row is already there. Going from fraction 0.4 to 0.5 ends here; the first
        // Running after Idle finds progress null and builds the row with its Cancel button.
        if (running && progress) {
            progress->setFraction(running->fraction);
            progressText->setText(QString::fromStdString(running->text));
            return;
        }
        // Has to come before the build, which sets the pointers that this resets.
        clear();
        std::visit([this](const auto& standing) { build(standing); }, model.value);
    }

    // These are null unless the case on show has the control. Idle and Failed set save; Running
    // sets cancel, progress and progressText; Done sets reveal, saveAgain and saved.
    QAbstractButton* save = nullptr;
    QAbstractButton* cancel = nullptr;
    QAbstractButton* reveal = nullptr;
    QAbstractButton* saveAgain = nullptr;
    DotProgressView* progress = nullptr;
    KitLabel* progressText = nullptr;
    MiddleElided* saved = nullptr;

private:
    void clear()
    {
        // Reset before the widgets go, so the form's getters cannot hand out one that is about to
        // be deleted.
        save = cancel = reveal = saveAgain = nullptr;
        progress = nullptr;
        progressText = nullptr;
        saved = nullptr;
        // takeAt hands the item over, so it is deleted here. A layout item does not own its
        // widget, which needs its own deletion.
        while (QLayoutItem* item = stack_->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                // Deletion waits for the event loop, because the click that led here may still be
                // running inside one of these buttons. Hiding takes the widget off the sheet in
                // the meantime.
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
    }

    void send(Reducer::View action) const { store_.send(std::move(action)); }

    // Shared by Idle and Failed. It records the button in save, but placing it is left to the
    // caller.
    QAbstractButton* saveButton()
    {
        auto* button = new InkButton(qText(S::saveTitle), InkButtonStyle(AppColor::ink(), 30));
        button->setObjectName(QStringLiteral("exportSave"));
        QObject::connect(button, &QAbstractButton::clicked, this, [this] { send(Reducer::SaveTapped{}); });
        save = button;
        return button;
    }

    // The button alone on its row, at its own width.
    void addAlone(QWidget* widget)
    {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(widget);
        line->addStretch(1);
        stack_->addWidget(row);
    }

    void build(const ExportStandingViewModel::Idle& idle)
    {
        auto* button = saveButton();
        // With a note the button stays in sight but disabled. The note joins the stack first and
        // so stands above the button; the tooltip is set only when a press can work.
        if (idle.waitingNote) {
            auto* waiting = note(QString::fromStdString(*idle.waitingNote), AppColor::note());
            waiting->setObjectName(QStringLiteral("exportWaitingNote"));
            stack_->addWidget(waiting);
            button->setEnabled(false);
        } else {
            button->setToolTip(qText(S::saveHelp));
        }
        addAlone(button);
    }

    void build(const ExportStandingViewModel::Running& running)
    {
        // Setting progress here is what lets the next Running draw take the short way.
        progress = new DotProgressView(running.fraction);
        progress->setObjectName(QStringLiteral("exportProgress"));
        progress->setAccessibleName(qText(S::progressLabel));
        stack_->addWidget(progress);

        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        progressText = new KitLabel(QString::fromStdString(running.text), AppTextStyle::body, AppColor::secondary());
        progressText->setObjectName(QStringLiteral("exportProgressText"));
        line->addWidget(progressText, 0, Qt::AlignVCenter);
        // Takes up the spare width, so Cancel stays at the far edge while the text changes its
        // length.
        line->addStretch(1);
        auto* button = new LineButton(qText(S::cancelTitle), LineButtonStyle(AppControlHeight::small));
        button->setObjectName(QStringLiteral("exportCancel"));
        QObject::connect(button, &QAbstractButton::clicked, this, [this] { send(Reducer::CancelTapped{}); });
        cancel = button;
        line->addWidget(button, 0, Qt::AlignVCenter);
        stack_->addWidget(row);
    }

    void build(const ExportStandingViewModel::Done& done)
    {
        auto* savedRow = new QWidget;
        auto* line = new QHBoxLayout(savedRow);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(7);
        line->addWidget(new SavedDot, 0, Qt::AlignVCenter);
        saved = new MiddleElided(QString::fromStdString(done.savedText));
        saved->setObjectName(QStringLiteral("exportSaved"));
        // The stretch gives the line all the width left beside the dot, and the cut follows from
        // that width.
        line->addWidget(saved, 1, Qt::AlignVCenter);
        stack_->addWidget(savedRow);

        auto* buttons = new QWidget;
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* showIt = new InkButton(qText(S::revealTitle), InkButtonStyle(AppColor::ink(), AppControlHeight::regular));
        showIt->setObjectName(QStringLiteral("exportReveal"));
        QObject::connect(showIt, &QAbstractButton::clicked, this, [this] { send(Reducer::ShowInFinderTapped{}); });
        auto* again = new LineButton(qText(S::saveAgainTitle), LineButtonStyle(AppControlHeight::regular));
        again->setObjectName(QStringLiteral("exportSaveAgain"));
        // Sends the same action as the first save, so the reducer's conditions for saving hold
        // here too.
        QObject::connect(again, &QAbstractButton::clicked, this, [this] { send(Reducer::SaveTapped{}); });
        // Kept apart from save; the form's saveButton falls back to saveAgain when save is null.
        reveal = showIt;
        saveAgain = again;
        row->addWidget(showIt, 0, Qt::AlignVCenter);
        row->addWidget(again, 0, Qt::AlignVCenter);
        row->addStretch(1);
        stack_->addWidget(buttons);
    }

    void build(const ExportStandingViewModel::Failed& failed)
    {
        auto* reason = new KitLabel(QString::fromStdString(failed.reason), AppTextStyle::detail, AppColor::alert());
        reason->setObjectName(QStringLiteral("exportReason"));
        // A long reason runs onto further lines and is not cut.
        reason->setWordWrap(true);
        // Selectable, so the reason can be copied into a report.
        reason->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        stack_->addWidget(reason);
        // Offers another try through the ordinary save action, and the button is enabled in this
        // case.
        addAlone(saveButton());
    }

    ExportStore store_;
    QVBoxLayout* stack_;
};

// The rows and the foot are made from store_, as the parameter has been moved from by then. This
// relies on store_ being declared before them in the class.
ExportFormView::ExportFormView(ExportStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), rows_(new Rows(store_)), standing_(new Standing(store_))
{
    setObjectName(QStringLiteral("exportForm"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(formSpacing);
    stack->addWidget(new DotText(qText(S::title), DotText::Size::panel, AppColor::ink()), 0, Qt::AlignLeft);
    // The description keeps a little more room below it than the rows between them.
    auto* described = new QWidget;
    auto* describedStack = new QVBoxLayout(described);
    describedStack->setContentsMargins(0, 0, 0, int(rawValue(AppSpacing::xxxs)));
    description_ = new WrappedText(QString::fromStdString(store_.state().view.description),
                                   textStyle(AppTextStyle::body), AppColor::note(), 3);
    description_->setObjectName(QStringLiteral("exportDescription"));
    describedStack->addWidget(description_);
    stack->addWidget(described);
    stack->addWidget(rows_);
    // Comes on top of the usual 11, so the foot stands 13 below the rows.
    stack->addSpacing(2);
    stack->addWidget(standing_);

    // Drawn in full before observing, so the form is complete when the constructor returns and
    // draw has a shown_ to compare with.
    shown_ = store_.state().view;
    rows_->draw(shown_, nullptr);
    standing_->draw(shown_.standing);
    store_.observe(
        this, [](const ExportReducer::State& state) { return state.view; },
        [this](const ExportViewModel& model) { draw(model); });
}

ExportFormView::~ExportFormView() = default;

void ExportFormView::draw(const ExportViewModel& model)
{
    // The rows compare against the old model, so shown_ may be replaced only after all the parts
    // are drawn.
    rows_->draw(model, &shown_);
    if (model.description != shown_.description) description_->setText(QString::fromStdString(model.description));
    // Drawing an equal standing again would replace its buttons for nothing, and a press or the
    // focus on one would be lost.
    if (model.standing != shown_.standing) standing_->draw(model.standing);
    shown_ = model;
    // Wrapped notes and a new standing can change the form's height, so the layout around it has
    // to ask for the size again.
    updateGeometry();
}

// Gives the save button of Idle or Failed, else the save-again button of Done, and null while an
// export runs.
QAbstractButton* ExportFormView::saveButton() const { return standing_->save ? standing_->save : standing_->saveAgain; }
QAbstractButton* ExportFormView::cancelButton() const { return standing_->cancel; }
QAbstractButton* ExportFormView::revealButton() const { return standing_->reveal; }
DesignKit::DotProgressView* ExportFormView::progress() const { return standing_->progress; }

QString ExportFormView::savedLine() const
{
    // Empty in the cases that show no saved line.
    return standing_->saved ? standing_->saved->shown() : QString();
}

} // namespace EditorFeature

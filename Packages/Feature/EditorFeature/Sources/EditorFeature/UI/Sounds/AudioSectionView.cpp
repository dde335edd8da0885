/*
 * Draws the audio section from two stores: recorded sounds from one, added sounds from the other.
 * Each view draws once from the state its store already holds, then again from the sections it
 * observes. Sliders, buttons and row clicks only send actions back; the widgets change when a new
 * section arrives. Added rows are matched by clip id, while recorded rows are rebuilt when their
 * list of kinds changes and otherwise updated in place.
 */
#include "EditorFeature/UI/Sounds/AudioSectionView.h"

#include "EditorFeature/UI/Panel/PanelLabelView.h"
#include "EditorFeature/UI/Panel/PanelNoteView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace EditorFeature {

using namespace DesignKit;
using Sounds = SoundsReducer;
using Clips = ClipsReducer;

namespace {

QString audioSectionText(const std::string& text)
{
    return QString::fromStdString(text);
}

QVBoxLayout* audioSectionColumn(QWidget* widget, int spacing)
{
    // The layout is installed on the widget, which then owns it. Margins are zeroed because Qt
    // would otherwise take them from the style; callers that need padding set it afterwards.
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

SoundLevelRowView::Values audioSectionValues(const SoundRowViewModel& row)
{
    return {audioSectionText(row.title), audioSectionText(row.symbol), audioSectionText(row.note),
            audioSectionText(row.levelText), row.levelIsWarning, row.volume, row.sliderIsDimmed,
            audioSectionText(row.muteSymbol), audioSectionText(row.muteHelp)};
}

SoundLevelRowView::Values audioSectionValues(const ClipRowViewModel& row)
{
    // Clip rows share one fixed symbol, where recorded sounds bring their own. The values go by
    // position, so their order must stay the same as in the overload above.
    return {audioSectionText(row.title), QStringLiteral("music.note"), audioSectionText(row.note),
            audioSectionText(row.levelText), row.levelIsWarning, row.volume, row.sliderIsDimmed,
            audioSectionText(row.muteSymbol), audioSectionText(row.muteHelp)};
}

// The add button: a bold 9-point plus and the title side by side, centred in an outlined capsule.
class AudioSectionAddButton : public LineButton {
public:
    AudioSectionAddButton() : LineButton({}, LineButtonStyle(AppControlHeight::regular))
    {
        setObjectName("addSound");
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (isDown()) painter.setOpacity(0.55);
        const double height = style().height;
        // The capsule keeps the style's height and is centred, even when the widget is laid out
        // taller.
        const QRectF bounds(0, (this->height() - height) / 2, width(), height);
        strokeCapsuleInside(painter, bounds, AppColor::line());
        const QFont font = textStyle(AppTextStyle::title, QFont::Medium);
        const double symbol = 9, gap = 6;
        const double words = textWidth(text(), font);
        // Plus, gap and words are centred as one group. In a width of 200 with words 65 wide the
        // group is 80, so the plus starts at 60 and the words at 75.
        const double left = bounds.center().x() - (symbol + gap + words) / 2;
        Symbols::paint(painter, QRectF(left, bounds.top(), symbol, bounds.height()), "plus", symbol, AppColor::ink());
        drawCentredText(painter, QRectF(left + symbol + gap, bounds.top(), words, bounds.height()), text(), font,
                        AppColor::ink());
    }
};

} // namespace

AddedSoundRowView::AddedSoundRowView(ClipsStore store, const ClipRowViewModel& row, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), row_(row)
{
    setObjectName("addedSoundRow");
    auto* column = audioSectionColumn(this, 9);
    const int pad = int(rawValue(AppSpacing::lg));
    column->setContentsMargins(pad, pad, pad, pad);
    // Both callbacks read the id from row_ when they fire, so they follow whatever row was set
    // last instead of the one given here.
    level_ = new SoundLevelRowView(
        audioSectionValues(row), [this](double value) { store_.send(Clips::View{Clips::PanelVolumeChanged{row_.id, value}}); },
        [this] { store_.send(Clips::View{Clips::PanelMuteTapped{row_.id}}); });
    column->addWidget(level_);
    remove_ = new LineButton(audioSectionText(row.removeTitle), LineButtonStyle(AppControlHeight::small));
    remove_->setObjectName("removeSound");
    connect(remove_, &QAbstractButton::clicked, this, [this] { store_.send(Clips::View{Clips::RemoveTapped{row_.id}}); });
    column->addWidget(remove_, 0, Qt::AlignLeft);
    // Sets the Remove button's tooltip, which the lines above leave out. No repaint is asked for,
    // as row_ already holds this row.
    setRow(row);
}

void AddedSoundRowView::setRow(const ClipRowViewModel& row)
{
    // Must be compared before row_ is overwritten. Only the ground depends on the pick; the
    // controls are given their own values below.
    const bool redraw = row.isPicked != row_.isPicked;
    row_ = row;
    level_->setValues(audioSectionValues(row));
    remove_->setText(audioSectionText(row.removeTitle));
    remove_->setToolTip(audioSectionText(row.removeHelp));
    if (redraw) update();
}

void AddedSoundRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // The fill goes down before the outline so that it does not tint it. An unpicked row gets the
    // outline alone.
    if (row_.isPicked) fillRounded(painter, box, 8, AppColor::withOpacity(AppColor::ink(), 0.08));
    strokeRoundedInside(painter, box, 8, row_.isPicked ? AppColor::withOpacity(AppColor::ink(), 0.5) : AppColor::line());
}

// A click on the ground; the slider and the buttons take their own presses, so their releases that pass up
// here do not count.
void AddedSoundRowView::mousePressEvent(QMouseEvent* event)
{
    // A press with another button clears the flag, so a left release after it does not count as a
    // tap.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void AddedSoundRowView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged out of the row and released there picks nothing.
    const bool tapped = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before sending, so one press gives at most one tap.
    pressed_ = false;
    event->accept();
    if (tapped) store_.send(Clips::View{Clips::RowTapped{row_.id}});
}

AddedSoundsView::AddedSoundsView(ClipsStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("addedSounds");
    auto* column = audioSectionColumn(this, 8);
    label_ = new PanelLabelView({}, std::nullopt);
    column->addWidget(label_);
    emptyNote_ = new PanelNoteView({}, AppColor::note());
    column->addWidget(emptyNote_);
    auto* rows = new QWidget;
    rowColumn_ = audioSectionColumn(rows, 8);
    column->addWidget(rows);
    add_ = new AudioSectionAddButton;
    connect(add_, &QAbstractButton::clicked, this, [this] { store_.send(Clips::View{Clips::AddTapped{}}); });
    column->addSpacing(int(rawValue(AppSpacing::xxxs)));
    column->addWidget(add_);

    // The labels and the add button were made with empty texts; this first draw fills them.
    draw(store_.state().section);
    store_.observe(this, [](const Clips::State& state) -> const auto& { return state.section; },
                   [this](const ClipSectionViewModel& section) { draw(section); });
}

void AddedSoundsView::draw(const ClipSectionViewModel& section)
{
    label_->setTitle(audioSectionText(section.title));
    // Without a count the label's value is cleared, so an old number does not linger.
    label_->setValue(section.count ? std::optional(audioSectionText(*section.count)) : std::nullopt);
    emptyNote_->setText(audioSectionText(section.emptyNote.value_or(std::string())));
    emptyNote_->setVisible(section.emptyNote.has_value());

    // Rows are kept by clip: a row whose clip stays keeps its slider's grab.
    std::vector<AddedSoundRowView*> kept;
    for (const ClipRowViewModel& row : section.rows) {
        // Views already reused in this pass are null in rows_, hence the null test before reading
        // an id. If two rows carry the same id, the second cannot take the first one's view and
        // gets another match or a new view.
        const auto found = std::find_if(rows_.begin(), rows_.end(), [&](auto* view) { return view && view->row().id == row.id; });
        AddedSoundRowView* view = nullptr;
        if (found != rows_.end()) {
            view = *found;
            *found = nullptr;
            view->setRow(row);
        } else {
            view = new AddedSoundRowView(store_, row);
        }
        // Adding a widget that is already in the layout moves it to the end. Doing so for each row
        // in turn leaves the column in the section's order, even after a reorder.
        rowColumn_->addWidget(view);
        kept.push_back(view);
    }
    // Reused views were nulled above, and deleting null does nothing, so only rows whose clip has
    // gone are destroyed.
    for (auto* gone : rows_) delete gone;
    rows_ = std::move(kept);

    add_->setText(audioSectionText(section.addTitle));
    add_->setAccessibleName(add_->text());
    add_->setToolTip(audioSectionText(section.addHelp));
}

AudioSectionView::AudioSectionView(SoundsStore sounds, ClipsStore clips, QWidget* parent)
    : QWidget(parent), sounds_(std::move(sounds))
{
    setObjectName("section.audio");
    auto* column = audioSectionColumn(this, 10);
    noSoundNote_ = new PanelNoteView({}, AppColor::note());
    column->addWidget(noSoundNote_);
    auto* rows = new QWidget;
    // Hidden from the start, because draw touches the visibility only when the kinds change. A
    // first section without rows equals the empty kinds_, and the empty container would otherwise
    // take up spacing in the column.
    rows->setVisible(false);
    rowColumn_ = audioSectionColumn(rows, 10);
    column->addWidget(rows);
    added_ = new AddedSoundsView(std::move(clips));
    column->addWidget(added_);

    draw(sounds_.state().section);
    sounds_.observe(this, [](const Sounds::State& state) -> const auto& { return state.section; },
                    [this](const SoundSectionViewModel& section) { draw(section); });
}

void AudioSectionView::draw(const SoundSectionViewModel& section)
{
    noSoundNote_->setText(audioSectionText(section.noSoundNote.value_or(std::string())));
    noSoundNote_->setVisible(section.noSoundNote.has_value());

    std::vector<OwnSoundKind> kinds;
    for (const SoundRowViewModel& row : section.rows) kinds.push_back(row.kind);
    // Order counts as well as content: the same two kinds swapped rebuild both rows. Volume or
    // mute changes leave the kinds equal and go to the loop at the end, which keeps the widgets.
    if (kinds != kinds_) {
        for (auto* row : rows_) delete row;
        for (auto* rule : rules_) delete rule;
        rows_.clear();
        rules_.clear();
        kinds_ = kinds;
        const int pad = int(rawValue(AppSpacing::xxs));
        for (const SoundRowViewModel& row : section.rows) {
            // Copied for the callbacks, which outlive the section that row refers to.
            const OwnSoundKind kind = row.kind;
            auto* view = new SoundLevelRowView(
                audioSectionValues(row),
                [this, kind](double value) { sounds_.send(Sounds::View{Sounds::PanelVolumeChanged{kind, value}}); },
                [this, kind] { sounds_.send(Sounds::View{Sounds::PanelMuteTapped{kind}}); });
            rowColumn_->addWidget(view);
            rows_.push_back(view);
            auto* rule = new QWidget;
            rule->setObjectName("soundRule");
            auto* ruleColumn = audioSectionColumn(rule, 0);
            ruleColumn->setContentsMargins(0, pad, 0, pad);
            ruleColumn->addWidget(new DottedRule);
            rowColumn_->addWidget(rule);
            rules_.push_back(rule);
        }
        rowColumn_->parentWidget()->setVisible(!rows_.empty());
        return;
    }
    // Equal kinds mean equal counts and order, so one index fits both lists.
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->setValues(audioSectionValues(section.rows[i]));
}

} // namespace EditorFeature

/*
 * Shows the name of one timeline row, which is fixed for the life of the view and decides in the
 * constructor which child widgets exist. For most rows the static cell function reduces the state
 * to a comparable Cell, and showCell puts it on a shared name view with an optional button. Angle
 * rows go through showAngle instead, which fills an angle name view of their own. Clicks on the
 * button leave as child actions through accessoryTapped; the view changes nothing itself and waits
 * for the store to report a new state.
 */
#include "EditorFeature/UI/Tracks/TrackRowNameView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/Angles/AngleNameView.h"
#include "EditorFeature/UI/Playback/EyeButtonView.h"
#include "EditorFeature/UI/TrackViews/TrackButtonLabel.h"
#include "EditorFeature/UI/TrackViews/TrackNameView.h"

#include <DesignKit/AppColor.h>

#include <QAbstractButton>
#include <QPainter>

#include <type_traits>
#include <variant>

namespace EditorFeature {

using TL = TimelineReducer;

namespace {

constexpr const char* trackRowNameBandTitle = "New video";
constexpr const char* trackRowNameZoomTitle = "Zoom";

// Helps are plain text, never read as markup.
QString trackRowNameHelp(const std::string& help)
{
    // An empty help must stay an empty string, because the wrapping tags alone would count as a
    // tooltip text. Inside the tags Qt reads rich text, so the help is escaped: a title holding
    // "<b>" is shown with those three characters.
    if (help.empty()) return {};
    return QStringLiteral("<qt>") + QString::fromStdString(help).toHtmlEscaped() + QStringLiteral("</qt>");
}

// A round button of the name column: only its face, no bezel; only the circle takes clicks.
class TrackRowNameButton : public QAbstractButton {
public:
    static constexpr double symbolSize = 9.5;

    explicit TrackRowNameButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("trackNameButton"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    void setFace(QString symbol, QColor color)
    {
        // Showing a cell again sets the face each time, so an unchanged one ends here without a
        // repaint.
        if (symbol == symbol_ && color == color_) return;
        symbol_ = std::move(symbol);
        color_ = std::move(color);
        update();
    }
    const QColor& color() const { return color_; }

    QSize sizeHint() const override { return {int(TrackButtonLabel::face), int(TrackButtonLabel::face)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TrackButtonLabel{symbol_, color_, false, symbolSize}.paint(painter, rect());
    }
    bool hitButton(const QPoint& pos) const override { return TrackButtonLabel::hits(rect(), pos); }

private:
    QString symbol_;
    QColor color_;
};

// Searches in list order by the given member, so the first of several matches wins and no match
// gives null. The result points into the caller's list and may be used only as long as that list
// lives.
template <class Names, class Key>
const typename Names::value_type* trackRowNameFirst(const Names& names, Key Names::value_type::*field, const Key& key)
{
    for (const auto& name : names)
        if (name.*field == key) return &name;
    return nullptr;
}

// Sound and clip names share these member names, so one template serves both. The last field, the
// eye, stays empty because their button mutes.
template <class Name>
TrackRowNameView::Cell trackRowNameMuted(const Name& name)
{
    return {name.symbol, name.title, name.help, name.isDimmed, name.muteSymbol, name.muteIsWarning, name.muteHelp, {}};
}

} // namespace

TrackRowNameView::TrackRowNameView(TimelineStore store, TrackRow row, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), row_(std::move(row))
{
    setObjectName(QStringLiteral("trackRowName"));
    const bool hasEye = std::holds_alternative<TrackRow::Screen>(row_.value);
    // An angle row leaves the constructor early, so name_ and accessory_ stay null for it and
    // showCell is never used. Its cell_ is still kept up to date for shown().
    if (std::holds_alternative<TrackRow::Angle>(row_.value)) {
        cell_ = cell(store_.state(), row_);
        showAngle(store_.state());
        // The selector holds its own copy of the row, so it depends on nothing but that copy and
        // the state it is given.
        store_.observe(this, [row = row_](const TL::State& state) { return cell(state, row); },
                       [this](const std::optional<Cell>& cell) {
                           cell_ = cell;
                           showAngle(store_.state());
                       });
        // The name cell reads more of the name than the row's cell keeps.
        store_.observe(this, [](const TL::State& state) -> const auto& { return state.angles.names; },
                       [this](const std::vector<AngleNameViewModel>&) { showAngle(store_.state()); });
        return;
    }
    const bool hasButton = std::holds_alternative<TrackRow::Zoom>(row_.value) ||
                           std::holds_alternative<TrackRow::Sound>(row_.value) ||
                           std::holds_alternative<TrackRow::Clip>(row_.value);
    // The eye starts from a default model; the showCell call at the end of the constructor gives
    // it the real one or hides it.
    if (hasEye) accessory_ = new EyeButtonView(EyeViewModel{}, [this] { accessoryTapped(); });
    if (hasButton) {
        auto* button = new TrackRowNameButton(nullptr);
        connect(button, &QAbstractButton::clicked, this, [this] { accessoryTapped(); });
        accessory_ = button;
    }
    // The ruler has no name, so name_ stays null and showCell stops right after storing its empty
    // cell.
    if (!std::holds_alternative<TrackRow::Ruler>(row_.value)) {
        name_ = new TrackNameView(QString(), QString(), false, accessory_, this);
        name_->hide();
    } else if (accessory_) {
        accessory_->setParent(this);
    }
    showCell(cell(store_.state(), row_));
    store_.observe(this, [row = row_](const TL::State& state) { return cell(state, row); },
                   [this](const std::optional<Cell>& cell) { showCell(cell); });
}

// A pure function of state and row, used both for the first display and as the observed selector.
// Empty means that the row has nothing to show, which differs from a Cell with empty strings.
auto TrackRowNameView::cell(const TL::State& state, const TrackRow& row) -> std::optional<Cell>
{
    using Row = TrackRow;
    return std::visit(
        [&](const auto& kind) -> std::optional<Cell> {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, Row::Ruler>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<Kind, Row::Screen>) {
                const ScreenNameViewModel& screen = state.pieces.part.screen;
                Cell cell{screen.symbol, screen.title, screen.help, false, {}, false, {}, {}};
                // Without this the eye stays empty, and showCell then hides the button while the
                // name remains.
                if (screen.showsEye) cell.eye = state.playback.place.recordingEye;
                return cell;
            } else if constexpr (std::is_same_v<Kind, Row::Angle>) {
                const auto* name = trackRowNameFirst(state.angles.names, &AngleNameViewModel::file, kind.file);
                if (!name) return std::nullopt;
                Cell cell{"video", name->title, name->help, false, {}, false, {}, {}};
                const auto& eyes = state.playback.place.angleEyes;
                // An angle without an entry for its file keeps its name and just has no eye.
                if (const auto eye = eyes.find(kind.file); eye != eyes.end()) cell.eye = eye->second;
                return cell;
            } else if constexpr (std::is_same_v<Kind, Row::AddAngle>) {
                // This row is only a dimmed title: the constructor makes no button for it, so the
                // button fields stay empty.
                return Cell{"video", trackRowNameBandTitle, {}, true, {}, false, {}, {}};
            } else if constexpr (std::is_same_v<Kind, Row::Zoom>) {
                return Cell{"plus.magnifyingglass", trackRowNameZoomTitle,
                            std::string(EditorStrings::Zooms::trackHelp), false, "plus", false,
                            std::string(EditorStrings::Zooms::trackAddHelp), {}};
            } else if constexpr (std::is_same_v<Kind, Row::Sound>) {
                const auto* name = trackRowNameFirst(state.sounds.names, &SoundNameViewModel::kind, kind.kind);
                if (!name) return std::nullopt;
                return trackRowNameMuted(*name);
            } else {
                // The last branch takes what the others left. If the row variant gains another
                // kind, this stops the build instead of treating that kind as a clip lane.
                static_assert(std::is_same_v<Kind, Row::Clip>);
                const auto* name = trackRowNameFirst(state.clips.tracks.names, &ClipNameViewModel::lane, kind.lane);
                if (!name) return std::nullopt;
                return trackRowNameMuted(*name);
            }
        },
        row.value);
}

// The first name of the row's file, with its angle's eye when the playhead offers one.
void TrackRowNameView::showAngle(const TL::State& state)
{
    // std::get throws for any other kind of row, so this method may be called only from the angle
    // branch of the constructor and its observers.
    const auto& file = std::get<TrackRow::Angle>(row_.value).file;
    const auto* name = trackRowNameFirst(state.angles.names, &AngleNameViewModel::file, file);
    if (!name) {
        // The view is hidden, not deleted, so it can be filled and shown again when the file's
        // name comes back.
        if (angleName_) angleName_->hide();
        return;
    }
    std::optional<EyeViewModel> eye;
    const auto& eyes = state.playback.place.angleEyes;
    if (const auto found = eyes.find(file); found != eyes.end()) eye = found->second;
    // The view is built when the first name arrives, which may be long after the row got its size.
    // It therefore takes the current rect here, as no resize event need follow, and it needs the
    // show() below because a child added to a visible parent starts hidden.
    if (!angleName_) {
        angleName_ = new AngleNameView(store_.scope<AnglesReducer::Action>(&TL::State::angles), *name, eye, this);
        angleName_->setGeometry(rect());
    } else {
        angleName_->showName(*name, eye);
    }
    angleName_->show();
}

AngleNameView* TrackRowNameView::angleName() const
{
    // isHidden tells whether the view itself was hidden, whereas isVisible would also be false
    // while a parent or the window isn't shown yet.
    return angleName_ && !angleName_->isHidden() ? angleName_ : nullptr;
}

TrackNameView* TrackRowNameView::name() const
{
    return cell_ ? name_ : nullptr;
}

QColor TrackRowNameView::buttonColor() const
{
    // The cast gives null for the eye and for a row without a button, and the caller then gets an
    // invalid QColor.
    auto* button = dynamic_cast<TrackRowNameButton*>(accessory_);
    return button ? button->color() : QColor();
}

void TrackRowNameView::showCell(const std::optional<Cell>& cell)
{
    // Stored before anything else, because name() and accessoryTapped read cell_ even when the
    // rest is skipped. Without a cell the name view is hidden and keeps its old contents until the
    // next cell replaces them.
    cell_ = cell;
    if (!name_) return;
    name_->setVisible(cell_.has_value());
    if (!cell_) return;
    name_->showName(QString::fromStdString(cell_->symbol), QString::fromStdString(cell_->title), cell_->isDimmed);
    name_->setToolTip(trackRowNameHelp(cell_->help));
    if (auto* eye = dynamic_cast<EyeButtonView*>(accessory_)) {
        eye->setVisible(cell_->eye.has_value());
        if (cell_->eye) eye->setEye(*cell_->eye);
    } else if (auto* button = dynamic_cast<TrackRowNameButton*>(accessory_)) {
        // The zoom row's add button is ink whatever isWarning says; only the mute buttons switch
        // between the warning and the secondary colour.
        const QColor color = std::holds_alternative<TrackRow::Zoom>(row_.value) ? DesignKit::AppColor::ink()
                             : cell_->isWarning                                ? DesignKit::AppColor::warning()
                                                                               : DesignKit::AppColor::secondary();
        button->setFace(QString::fromStdString(cell_->button), color);
        button->setToolTip(trackRowNameHelp(cell_->buttonHelp));
    }
    name_->update();
}

void TrackRowNameView::accessoryTapped()
{
    // Works from the cell last shown: no cell, or a screen row without an eye, sends nothing. The
    // eye's action carries isLit as it stood at the click. Ruler, angle and add-angle rows match
    // no branch, as they have no accessory here.
    if (!cell_) return;
    std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TrackRow::Screen>) {
                if (!cell_->eye) return;
                store_.send(TL::child<AnglesReducer>(
                    AnglesReducer::View{AnglesReducer::EyeTapped{std::nullopt, cell_->eye->isLit}}));
            } else if constexpr (std::is_same_v<Kind, TrackRow::Zoom>) {
                store_.send(TL::child<ZoomsReducer>(ZoomsReducer::View{ZoomsReducer::AddTapped{}}));
            } else if constexpr (std::is_same_v<Kind, TrackRow::Sound>) {
                store_.send(TL::child<SoundsReducer>(SoundsReducer::View{SoundsReducer::TrackMuteTapped{kind.kind}}));
            } else if constexpr (std::is_same_v<Kind, TrackRow::Clip>) {
                store_.send(TL::child<ClipsReducer>(ClipsReducer::View{ClipsReducer::LaneMuteTapped{kind.lane}}));
            }
        },
        row_.value);
}

void TrackRowNameView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages these children, so each must be given the full rect by hand. At most one
    // of the two exists, and either may still be null when the first resize arrives.
    if (name_) name_->setGeometry(rect());
    if (angleName_) angleName_->setGeometry(rect());
}

} // namespace EditorFeature

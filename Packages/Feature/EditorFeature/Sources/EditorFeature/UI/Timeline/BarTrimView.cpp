/*
 * Builds the row of trim buttons, with words or, when tight, with single bracket characters, and
 * sends each click to the pieces store. Both forms fill the same start and end pointers, so object
 * names, tooltips, focus and connections are set once for either. The reset button follows
 * showsTrimReset in the state, first read directly and then observed.
 */
#include "EditorFeature/UI/Timeline/BarTrimView.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/Stacks.h>

#include <QPainter>
#include <QPainterPath>

namespace EditorFeature {

using namespace DesignKit;

namespace {

// A one-character round button of the tight trim group: bold ink letter in a line-coloured ring; only the
// circle takes clicks.
class BracketButton : public QAbstractButton {
public:
    BracketButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        setText(text);
        setFixedSize(24, 24);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColor::line(), 1));
        // The 1 wide pen is centred on the outline, so half a pixel of inset keeps the ring whole:
        // in the 24 square the ellipse runs from 0.5 to 23.5 and its stroke from 0 to 24.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(AppColor::ink());
        painter.setFont(appBold(11));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    bool hitButton(const QPoint& pos) const override
    {
        // A press at (1, 1) lies about 15.6 from the centre, beyond the radius of 12, and so
        // misses the button.
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        return circle.contains(pos);
    }
};

QString help(std::string_view text)
{
    // Passes the length along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

BarTrimView::BarTrimView(PiecesStore store, bool isTight, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("barTrim"));
    auto* row = hStack(AppSpacing::lg, this);
    if (isTight) {
        start_ = new BracketButton(QStringLiteral("["), this);
        end_ = new BracketButton(QStringLiteral("]"), this);
    } else {
        auto* title = new KitLabel(QStringLiteral("Trim"), AppTextStyle::label, AppColor::note(), std::nullopt, this);
        row->addWidget(title, 0, Qt::AlignVCenter);
        start_ = new LineButton(QStringLiteral("Start here"), LineButtonStyle(AppControlHeight::compact), this);
        end_ = new LineButton(QStringLiteral("End here"), LineButtonStyle(AppControlHeight::compact), this);
    }
    start_->setObjectName(QStringLiteral("trimStart"));
    end_->setObjectName(QStringLiteral("trimEnd"));
    start_->setToolTip(help(EditorStrings::Bar::startHelp));
    end_->setToolTip(help(EditorStrings::Bar::endHelp));
    reset_ = new RoundSymbol(QStringLiteral("arrow.uturn.backward"), 24, false, this);
    reset_->setObjectName(QStringLiteral("trimReset"));
    reset_->setToolTip(help(EditorStrings::Bar::trimResetHelp));
    // A braced list in a range-for needs one element type, hence the cast of reset_ to the base
    // class.
    for (QAbstractButton* button : {start_, end_, static_cast<QAbstractButton*>(reset_)}) {
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    connect(start_, &QAbstractButton::clicked, this, [this] { send(PiecesReducer::TrimStartTapped{}); });
    connect(end_, &QAbstractButton::clicked, this, [this] { send(PiecesReducer::TrimEndTapped{}); });
    connect(reset_, &QAbstractButton::clicked, this, [this] { send(PiecesReducer::TrimResetTapped{}); });
    // A hidden widget takes no room in a Qt layout, so the row closes up while there is nothing to
    // reset.
    reset_->setVisible(store_.state().track.showsTrimReset);
    store_.observe(this, [](const PiecesReducer::State& state) { return state.track.showsTrimReset; },
                   [this](bool shows) { reset_->setVisible(shows); });
}

} // namespace EditorFeature

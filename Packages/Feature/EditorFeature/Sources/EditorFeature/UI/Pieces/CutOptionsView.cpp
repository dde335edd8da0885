/*
 * Builds the content of a cut's popover from top to bottom in one constructor: title, text, join
 * button, dotted rule, heading, chip grid and note. The chip grid gets its column count once, from
 * the fixed inner width, so nothing is laid out anew when the popover moves. Clicks on the join
 * button and on the chips go straight to the two functions handed in; no state changes here.
 */
#include "EditorFeature/UI/Pieces/CutOptionsView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/Pieces/KindChipButton.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotText.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>
#include <DesignKit/WrappedText.h>

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

namespace {

// The view need not end in a zero byte, so its length is passed along with its start.
QString cutOptionsText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// n columns need n * least + (n - 1) * spacing; adding one spacing to both sides turns the count
// into a plain division. With the defaults and a width of 268 that is 272 / 78 = 3.48, so 3
// columns. A width too small for one column still gives 1, which the constructor needs because it
// divides by the count.
int ChipColumns::countFor(double width) const
{
    return std::max(1, int(std::floor((width + spacing) / (least + spacing))));
}

CutOptionsView::CutOptionsView(const CutOptionsViewModel& options, std::function<void()> onJoin,
                               std::function<void(TransitionKind)> onPickTransition, ChipColumns columns,
                               QWidget* parent)
    : QWidget(parent), options_(options)
{
    setObjectName(QStringLiteral("cutOptions"));
    // 304 less 18 on either side leaves 268.
    const double inside = panelWidth - 2 * panelMargin;
    setFixedWidth(int(inside));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(11);

    column->addWidget(new DotText(QString::fromStdString(options.title), DotText::Size::panel, AppColor::ink(), this),
                      0, Qt::AlignLeft);
    auto* leavesOut = new WrappedText(QString::fromStdString(options.leavesOut), textStyle(AppTextStyle::body),
                                      AppColor::note(), 3, Qt::AlignLeft, this);
    leavesOut->setObjectName(QStringLiteral("leavesOut"));
    column->addWidget(leavesOut);

    auto* join = new LineButton(QString::fromStdString(options.joinTitle), LineButtonStyle(AppControlHeight::compact),
                                this);
    join->setObjectName(QStringLiteral("join"));
    join->setToolTip(QString::fromStdString(options.joinHelp));
    join->setFocusPolicy(Qt::NoFocus);
    // The function is copied into the connection, and `this` as context ends the connection with
    // the view. It must hold a target, since calling an empty std::function throws.
    connect(join, &QAbstractButton::clicked, this, [onJoin] { onJoin(); });
    column->addWidget(join, 0, Qt::AlignLeft);

    // The wrapper's own margins give the rule more room above and below than the column's spacing
    // of 11 alone.
    auto* rule = new QWidget(this);
    auto* ruleBox = new QVBoxLayout(rule);
    const int ruleMargin = int(rawValue(AppSpacing::xxxs));
    ruleBox->setContentsMargins(0, ruleMargin, 0, ruleMargin);
    ruleBox->addWidget(new DottedRule(rule));
    column->addWidget(rule);

    column->addWidget(new KitLabel(cutOptionsText(EditorStrings::Pieces::transitionHeading), AppTextStyle::label,
                                   AppColor::secondary(), std::nullopt, this));

    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("chips"));
    auto* grid = new QGridLayout(chips);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(int(columns.spacing));
    grid->setVerticalSpacing(4);
    const int count = columns.countFor(inside);
    // Equal stretch also for columns that stay empty, so fewer chips than columns do not grow
    // wider.
    for (int c = 0; c < count; ++c) grid->setColumnStretch(c, 1);
    for (std::size_t i = 0; i < options.quickTransitions.size(); ++i) {
        const QuickTransitionViewModel& choice = options.quickTransitions[i];
        auto* chip = new KindChipButton(QString::fromStdString(choice.title), QString::fromStdString(choice.symbol),
                                        false, false, chips);
        chip->setObjectName(QString::fromUtf8(toString(choice.kind).data()));
        // The kind is copied, because `choice` refers into the caller's options, which may be gone
        // by the time of a click.
        connect(chip, &QAbstractButton::clicked, this, [onPickTransition, kind = choice.kind] { onPickTransition(kind); });
        // Filled row by row: with 3 columns, chip 4 lands in row 1, column 1.
        grid->addWidget(chip, int(i) / count, int(i) % count);
    }
    column->addWidget(chips);

    auto* note = new WrappedText(QString::fromStdString(options.transitionNote), textStyle(AppTextStyle::detail),
                                 AppColor::note(), 2, Qt::AlignLeft, this);
    note->setObjectName(QStringLiteral("transitionNote"));
    column->addWidget(note);
}

} // namespace EditorFeature

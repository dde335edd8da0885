#include "EditorFeature/UI/Pieces/CutOptionsView.h"

#include "EditorFeature/EditorStrings.h"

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

constexpr double cutOptionsChipSymbol = 9;
constexpr double cutOptionsChipGap = 3;

// A quick transition: its symbol and title on a raised rounded chip as wide as its cell.
class CutOptionsChip : public QAbstractButton {
public:
    CutOptionsChip(const QuickTransitionViewModel& choice, QWidget* parent)
        : QAbstractButton(parent), symbol_(QString::fromStdString(choice.symbol)),
          title_(QString::fromStdString(choice.title))
    {
        setObjectName(QString::fromUtf8(toString(choice.kind).data()));
        setText(title_);
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(int(CutOptionsView::chipHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const double content = cutOptionsChipSymbol + cutOptionsChipGap + textWidth(title_, textStyle(AppTextStyle::tag));
        return {int(std::ceil(content)) + 12, int(CutOptionsView::chipHeight)};
    }
    QSize minimumSizeHint() const override { return {0, int(CutOptionsView::chipHeight)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF whole = QRectF(rect());
        fillRounded(painter, whole, 7, AppColor::raised());
        strokeRoundedInside(painter, whole, 7, AppColor::line());
        if (isDown()) painter.setOpacity(0.55);
        const QFont font = textStyle(AppTextStyle::tag);
        const double label = textWidth(title_, font);
        const double left = (whole.width() - (cutOptionsChipSymbol + cutOptionsChipGap + label)) / 2;
        const double middle = whole.height() / 2;
        Symbols::paint(painter,
                       QRectF(left, middle - cutOptionsChipSymbol / 2, cutOptionsChipSymbol, cutOptionsChipSymbol),
                       symbol_, cutOptionsChipSymbol, AppColor::ink());
        drawCentredText(painter, QRectF(left + cutOptionsChipSymbol + cutOptionsChipGap, 0, label, whole.height()),
                        title_, font, AppColor::ink());
    }

private:
    QString symbol_;
    QString title_;
};

QString cutOptionsText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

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
    connect(join, &QAbstractButton::clicked, this, [onJoin] { onJoin(); });
    column->addWidget(join, 0, Qt::AlignLeft);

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
    for (int c = 0; c < count; ++c) grid->setColumnStretch(c, 1);
    for (std::size_t i = 0; i < options.quickTransitions.size(); ++i) {
        const QuickTransitionViewModel& choice = options.quickTransitions[i];
        auto* chip = new CutOptionsChip(choice, chips);
        connect(chip, &QAbstractButton::clicked, this, [onPickTransition, kind = choice.kind] { onPickTransition(kind); });
        grid->addWidget(chip, int(i) / count, int(i) % count);
    }
    column->addWidget(chips);

    auto* note = new WrappedText(QString::fromStdString(options.transitionNote), textStyle(AppTextStyle::detail),
                                 AppColor::note(), 2, Qt::AlignLeft, this);
    note->setObjectName(QStringLiteral("transitionNote"));
    column->addWidget(note);
}

} // namespace EditorFeature

/*
 * Builds the notice card as one row of dot, content and close button, and paints its rounded
 * background. The two factories differ only in tint and in the function that fills the middle of
 * the row. That function runs once, inside the constructor, which then measures the filled row to
 * set the card's height. Clicks go out through the callbacks given at creation, and the card does
 * not hide or delete itself.
 */
#include "VantrelApp/CornerNotice.h"

#include "VantrelApp/MainWindowStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace VantrelApp {

namespace {

// Takes its colour once, at creation; a card with another tint needs a new dot.
class Dot : public QWidget {
public:
    Dot(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

// An 18 pt square with a small bold cross; the whole square answers to clicks.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName("closeNotice");
        setAccessibleName(QStringLiteral("Close"));
        setFixedSize(18, 18);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Dimming while pressed is the button's only visual feedback.
        if (isDown()) painter.setOpacity(0.6);
        DesignKit::Symbols::paint(painter, QRectF(rect()), QStringLiteral("xmark"), 8, DesignKit::AppColor::secondary());
    }
};

// One line of text shortened in the middle when it has less room than it needs.
class MiddleElidedText : public QWidget {
public:
    MiddleElidedText(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
    {
        setObjectName("savedName");
        setFont(DesignKit::textStyle(DesignKit::AppTextStyle::body));
        // Preferred lets the layout squeeze the text below its ideal width, down to the minimum
        // hint, which is what makes the shortening happen. The height stays that of one line.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Screen readers get the full text even when the drawn one is shortened.
        setAccessibleName(text);
    }


    // Worked out from the current width at each call, so nothing goes stale after a resize. Text
    // that fits comes back whole.
    QString shown() const
    {
        return QFontMetricsF(font()).elidedText(text_, Qt::ElideMiddle, width());
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // Rounded up, as a text 120.3 wide given only 120 would be shortened for want of a
        // fraction.
        return {int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(metrics.height()))};
    }
    // Room for the ellipsis alone, so a long file name can never force the row wider than the
    // card.
    QSize minimumSizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))), int(std::ceil(metrics.height()))};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // What is drawn, for accessibility and the tests.
        setProperty("shown", shown());
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(DesignKit::AppColor::ink());
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, shown());
    }

private:
    QString text_;
};

} // namespace

// The dot, the close button and the row belong to the card and go with it. With margins of 12,
// gaps of 10, a 6 wide dot and an 18 wide button, the content has 400 - 24 - 20 - 6 - 18 = 332
// left.
CornerNotice::CornerNotice(const QColor& tint, std::function<void()> dismiss,
                           const std::function<void(QHBoxLayout&)>& fill, QWidget* parent)
    : QWidget(parent), tint_(tint), dismiss_(std::move(dismiss))
{
    setObjectName("cornerNotice");
    setFixedWidth(cardWidth);
    // Setting the row on the card at once makes row.parentWidget() the card, which both fill
    // functions use as the parent of their widgets.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(int(DesignKit::rawValue(DesignKit::AppSpacing::lg)));
    row->addWidget(new Dot(tint_, this), 0, Qt::AlignVCenter);
    fill(*row);
    closeButton_ = new CloseButton(this);
    row->addWidget(closeButton_, 0, Qt::AlignVCenter);
    connect(closeButton_, &QAbstractButton::clicked, this, [this] {
        if (dismiss_) dismiss_();
    });
    // Must come after the row is filled, since the height is measured from its content.
    resize(cardWidth, cardHeight());
}

CornerNotice* CornerNotice::problem(const QString& text, std::function<void()> dismiss, QWidget* parent)
{
    // Capturing by reference holds here because the constructor calls the function before it
    // returns and keeps no copy.
    return new CornerNotice(DesignKit::AppColor::alert(), std::move(dismiss), [&](QHBoxLayout& row) {
        auto* label = new DesignKit::KitLabel(text, DesignKit::AppTextStyle::body, DesignKit::AppColor::ink(),
                                              std::nullopt, row.parentWidget());
        label->setObjectName("problemText");
        label->setWordWrap(true);
        // Keyboard selection also lets the label take focus.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setCursor(Qt::IBeamCursor);
        // Its height follows its width: a new policy must keep saying so, or the card takes the label's
        // narrow ideal shape and grows too tall.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
        // The stretch gives the label all the spare width, which keeps the close button at the
        // trailing edge.
        row.addWidget(label, 1, Qt::AlignVCenter);
    }, parent);
}

CornerNotice* CornerNotice::saved(const std::filesystem::path& file, std::function<void()> dismiss,
                                  std::function<void(const std::filesystem::path&)> reveal, QWidget* parent)
{
    auto fill = [&](QHBoxLayout& row) {
        auto* host = row.parentWidget();
        auto* name = new MiddleElidedText(QStringLiteral("Saved ") + QString::fromStdString(file.filename().string()),
                                          host);
        row.addWidget(name, 0, Qt::AlignVCenter);
        // The flexible space between the name and the button; with the row's spacing around it.
        row.addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto* show = new DesignKit::LineButton(MainWindowStrings::showInFiles,
                                               DesignKit::LineButtonStyle(DesignKit::AppControlHeight::small), host);
        show->setObjectName("showInFiles");
        row.addWidget(show, 0, Qt::AlignVCenter);
        // Unlike the fill function, this handler runs long after the factory has returned, so it
        // holds its own copies. Either callback may be empty.
        QObject::connect(show, &QAbstractButton::clicked, host, [file, reveal, dismiss] {
            if (reveal) reveal(file);
            if (dismiss) dismiss();
        });
    };
    // The callback is copied, not moved: the fill function reads this same variable during
    // construction, and after a move "Show in Files" would reveal the file without dismissing the
    // card.
    return new CornerNotice(DesignKit::AppColor::ok(), dismiss, fill, parent);
}

// A wrapped problem text makes the row's height depend on its width, while a saved notice has one
// fixed height. Both results include the 9 pt margins, so content 24 high gives 42. Needs the row
// the constructor installs.
int CornerNotice::cardHeight() const
{
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(cardWidth) : layout()->totalSizeHint().height();
}

void CornerNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    const double radius = DesignKit::rawValue(DesignKit::AppRadius::card);
    DesignKit::fillRounded(painter, card, radius, DesignKit::AppColor::raised());
    // Drawn after the fill, because the half-transparent tint has to blend with the card's own
    // colour.
    DesignKit::strokeRoundedInside(painter, card, radius, DesignKit::AppColor::withOpacity(tint_, 0.5));
}

} // namespace VantrelApp

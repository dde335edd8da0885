/*
 * Builds one permission's row from a finished view model: symbol, title and detail on the left,
 * the standing's mark and word on the right, and a line of buttons below when the model has them.
 * The constructor creates every child once and no method here changes them later, so a changed
 * model needs a new row view. A click leaves through the callback with the button's id; the row
 * doesn't know what the press leads to.
 */
#include "SettingsFeature/UI/Permissions/PermissionRowView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RaisedBox.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/WrappedText.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace SettingsFeature {

using namespace DesignKit;

namespace {

QString rowText(const std::string& text)
{
    return QString::fromStdString(text);
}

// The row's symbol, 20 pt light, centred in a 30 pt wide frame.
class RowSymbol : public QWidget {
public:
    RowSymbol(QString name, QColor color) : name_(std::move(name)), color_(std::move(color))
    {
        setObjectName("permissionSymbol");
        setFixedSize(30, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(painter, QRectF(rect()), name_, 20, color_);
    }

private:
    QString name_;
    QColor color_;
};

// A row's button: ink-filled when prominent, else outlined; both 30 high.
QAbstractButton* rowButton(const PermissionButtonViewModel& button)
{
    // The button has no parent here; the layout it is added to gives it one, and with it an owner.
    QAbstractButton* made = nullptr;
    if (button.isProminent) made = new InkButton(rowText(button.title), InkButtonStyle(AppColor::ink(), AppControlHeight::large));
    else made = new LineButton(rowText(button.title), LineButtonStyle(AppControlHeight::large));
    // An empty string leaves the button without a tooltip, which is how a model without help ends
    // up.
    made->setToolTip(button.help ? rowText(*button.help) : QString());
    return made;
}

} // namespace

QColor toneColor(PermissionTone tone)
{
    // There is no default case, so a compiler can warn when a new tone is not handled; the return
    // after the switch covers a value outside the enum.
    switch (tone) {
    case PermissionTone::allowed: return AppColor::ok();
    case PermissionTone::alert: return AppColor::alert();
    case PermissionTone::warning: return AppColor::warning();
    case PermissionTone::secondary: return AppColor::secondary();
    }
    return AppColor::secondary();
}

StandingMark::StandingMark(QColor color, bool isRing, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), isRing_(isRing)
{
    setFixedSize(6, 6);
}

void StandingMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isRing_) {
        // The outline lies inside the circle's bounds.
        painter.setPen(QPen(color_, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 pt pen straddles its path, half inside and half outside. In the 6 pt square the path
        // runs from 0.5 to 5.5, so the stroke covers 0 to 6 and is not clipped at the edge.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        // Without a pen the fill alone reaches the full 6 pt, the same outer size as the ring.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }
}

PermissionRowView::PermissionRowView(PermissionRowViewModel row, std::function<void(PermissionButton)> onButton, QWidget* parent)
    : QWidget(parent), row_(std::move(row))
{
    // Gives each row its own object name, for example permissionRow-microphone. Any kind that is
    // neither of the first two is named camera, so a new kind needs its own branch.
    const char* kind = row_.id == PermissionKind::screenRecording ? "screenRecording"
                       : row_.id == PermissionKind::microphone    ? "microphone"
                                                                  : "camera";
    setObjectName(QString("permissionRow-") + kind);
    auto* content = new QWidget;
    // The whole width of the box, so the detail wraps there and the box's height follows.
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);

    auto* first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(10);
    // Only the allowed tone tints the symbol; for alert, warning and secondary it stays in ink,
    // while the mark and the word take the tone's colour.
    symbol_ = new RowSymbol(rowText(row_.symbol), row_.tone == PermissionTone::allowed ? AppColor::ok() : AppColor::ink());
    first->addWidget(symbol_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(new KitLabel(rowText(row_.title), AppTextStyle::strong, AppColor::ink()));
    texts->addWidget(new WrappedText(rowText(row_.detail), textStyle(AppTextStyle::detail), AppColor::faint(), 2));
    // The stretch of 1 gives the texts all spare width, which pushes the standing to the right
    // edge.
    first->addLayout(texts, 1);
    first->addSpacing(8);
    auto* standing = new QHBoxLayout;
    standing->setSpacing(6);
    const QColor tone = toneColor(row_.tone);
    mark_ = new StandingMark(tone, row_.isRing);
    standing->addWidget(mark_, 0, Qt::AlignVCenter);
    auto* word = new KitLabel(rowText(row_.standingText), AppTextStyle::label, tone, QFont::DemiBold);
    word->setObjectName("permissionStanding");
    // Holds the word at its own size, so a long detail wraps instead of squeezing the standing.
    word->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    standingWord_ = word;
    standing->addWidget(word, 0, Qt::AlignVCenter);
    first->addLayout(standing);
    lines->addLayout(first);

    // Without buttons no line is made: buttonLine() stays null and buttons() stays empty, so
    // callers must check the pointer.
    if (!row_.buttons.empty()) {
        buttonLine_ = new QWidget;
        auto* line = new QHBoxLayout(buttonLine_);
        // 40 is the symbol's width of 30 plus the spacing of 10 in the first line, which puts the
        // first button under the title. Change one and the others must follow.
        line->setContentsMargins(40, 0, 0, 0);
        line->setSpacing(8);
        for (const auto& button : row_.buttons) {
            auto* made = rowButton(button);
            // The id and the callback are copied into the connection, so it doesn't depend on the
            // loop variable or the constructor's argument. The callback must not be empty, since
            // calling an empty std::function throws.
            connect(made, &QAbstractButton::clicked, this, [onButton, id = button.id] { onButton(id); });
            line->addWidget(made, 0, Qt::AlignVCenter);
            buttons_.push_back(made);
        }
        line->addStretch(1);
        lines->addWidget(buttonLine_);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    box_ = raisedBox(content);
    outer->addWidget(box_);
}

} // namespace SettingsFeature

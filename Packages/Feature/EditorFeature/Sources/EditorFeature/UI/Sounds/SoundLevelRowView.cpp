/*
 * Lays out a sound's level row and passes what the hand does on to two callbacks. Everything that
 * varies is shown through setValues, which the constructor calls last and the owner calls again
 * with new values. A drag on the slider or a click on the mute button is only reported, through
 * volumeChanged or muteTapped, and the row shows the result when new values come back.
 */
#include "EditorFeature/UI/Sounds/SoundLevelRowView.h"

#include "EditorFeature/UI/Panel/PanelNoteView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/RoundSymbol.h>
#include <DesignKit/Symbols.h>

#include <QGraphicsOpacityEffect>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

namespace {

// The sound's symbol at 11 points, centred in a frame 16 points wide.
class SoundRowSymbol : public QWidget {
public:
    SoundRowSymbol()
    {
        setObjectName("soundRowSymbol");
        setFixedSize(16, 16);
    }
    void setName(const QString& name)
    {
        if (name == name_) return;
        name_ = name;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Symbols::paint(painter, QRectF(rect()), name_, 11, AppColor::secondary());
    }

private:
    QString name_;
};

// The title on one line, shortened in the middle when it does not fit.
class SoundRowTitle : public QWidget {
public:
    SoundRowTitle()
    {
        setObjectName("soundRowTitle");
        setFont(textStyle(AppTextStyle::title));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(QFontMetricsF(font()).height())));
        setMinimumWidth(24);
    }
    void setText(const QString& text)
    {
        if (text == text_) return;
        text_ = text;
        // The text is painted by hand, so assistive tools learn it only from this name.
        setAccessibleName(text_);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // The width of the whole text, not the shortened one, rounded up so that a fraction of a
        // point does not cause a shortening: 80.2 asks for 81.
        return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text_))), height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(AppColor::ink());
        const QString shown = QFontMetricsF(font()).elidedText(text_, Qt::ElideMiddle, width());
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    QString text_;
};

} // namespace

SoundLevelRowView::SoundLevelRowView(Values values, std::function<void(double)> volumeChanged,
                                     std::function<void()> muteTapped, QWidget* parent)
    : QWidget(parent), volumeChanged_(std::move(volumeChanged)), muteTapped_(std::move(muteTapped))
{
    setObjectName("soundLevelRow");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Neither the layout nor its widgets get a parent here; adding the header to the column, which
    // belongs to this widget, makes the row own them.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, int(rawValue(AppSpacing::xxs)), 0, 0);
    header->setSpacing(8);
    auto* symbol = new SoundRowSymbol;
    symbol_ = symbol;
    header->addWidget(symbol_, 0, Qt::AlignVCenter);
    title_ = new SoundRowTitle;
    header->addWidget(title_, 1, Qt::AlignVCenter);
    level_ = new KitLabel({}, AppTextStyle::detail, AppColor::secondary());
    level_->setObjectName("soundRowLevel");
    header->addWidget(level_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    note_ = new PanelNoteView({}, AppColor::note());
    column->addWidget(note_);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(10);
    slider_ = new DotSlider(values.volume, {0, 1}, 30, std::nullopt);
    slider_->setObjectName("soundRowSlider");
    slider_->setControlled(true);
    slider_->onChange([this](double value) {
        // Calling an empty std::function throws, so the check lets a row be built without this
        // callback.
        if (volumeChanged_) volumeChanged_(value);
    });
    // Only on while dimmed: an effect at full opacity draws its widget out of place.
    dim_ = new QGraphicsOpacityEffect(slider_);
    dim_->setOpacity(0.4);
    dim_->setEnabled(false);
    slider_->setGraphicsEffect(dim_);
    controls->addWidget(slider_, 1, Qt::AlignVCenter);
    mute_ = new RoundSymbol({}, 24, false);
    mute_->setObjectName("soundRowMute");
    connect(mute_, &QAbstractButton::clicked, this, [this] {
        if (muteTapped_) muteTapped_();
    });
    controls->addWidget(mute_, 0, Qt::AlignVCenter);
    column->addLayout(controls);

    // Has to come last, because it writes to the widgets and the effect made above.
    setValues(values);
}

// The effect keeps its 0.4 while switched off, so its opacity alone would report a dimmed slider;
// the enabled flag has to be asked first.
double SoundLevelRowView::sliderOpacity() const
{
    return dim_->isEnabled() ? dim_->opacity() : 1;
}

void SoundLevelRowView::setValues(const Values& values)
{
    values_ = values;
    // Both fields are plain QWidget pointers, as their classes are known only in this file. The
    // constructor fills them with exactly these types, which the static casts rely on; another
    // widget there would still compile.
    static_cast<SoundRowSymbol*>(symbol_)->setName(values.symbol);
    static_cast<SoundRowTitle*>(title_)->setText(values.title);
    level_->setText(values.levelText);
    level_->setColor(values.levelIsWarning ? AppColor::warning() : AppColor::secondary());
    note_->setText(values.note);
    slider_->setValue(values.volume);
    slider_->setAccessibleName(values.title);
    dim_->setEnabled(values.sliderIsDimmed);
    mute_->setName(values.muteSymbol);
    mute_->setToolTip(values.muteHelp);
    // The button shows only a symbol, so its help text doubles as its spoken name.
    mute_->setAccessibleName(values.muteHelp);
}

} // namespace EditorFeature

/*
 * Builds the controls the looks sections share and brings them up to date. A section makes a chip
 * or slider once, with its callback, then passes each new state to the matching show function,
 * which changes that widget in place.
 */
#include "EditorFeature/UI/Looks/LooksSectionParts.h"

#include <DesignKit/InspectorCard.h>

#include <QVBoxLayout>

namespace EditorFeature::LooksSectionParts {

using namespace DesignKit;

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

std::optional<QString> text(const std::optional<std::string>& value)
{
    if (!value) return std::nullopt;
    return QString::fromStdString(*value);
}

InspectorCard* card(const QString& title, QWidget* content)
{
    auto* made = new InspectorCard(title, std::nullopt, {}, content);
    made->setObjectName(QStringLiteral("card.") + title);
    return made;
}

QWidget* stacked(double spacing, QVBoxLayout** stack)
{
    // Made without a parent, so the caller must place it in a layout or give it an owner.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    if (stack) *stack = layout;
    return holder;
}

Chip* chip(const QString& title, bool chosen, std::function<void()> pressed)
{
    auto* made = new Chip(title, chosen, 22.0, true);
    // The chip is also the connection's context, so the callback goes when the chip does.
    QObject::connect(made, &QAbstractButton::clicked, made, [pressed = std::move(pressed)] { pressed(); });
    return made;
}

void showChip(Chip& chip, const QString& title, bool chosen)
{
    // An unchanged title skips the new layout pass; the chosen mark is set either way.
    if (chip.text() != title) {
        chip.setText(title);
        chip.setAccessibleName(title);
        chip.updateGeometry();
    }
    chip.setChosen(chosen);
}

DotSlider* slider(std::function<void(double)> changed)
{
    auto* made = new DotSlider(0, {0, 1}, 30, std::nullopt);
    made->setControlled(true);
    made->onChange(std::move(changed));
    return made;
}

void showSlider(DotSlider& slider, double value, RodeDid::ClosedRange range, double defaultValue)
{
    // The range goes in before the value, so the value is never set against the previous range.
    slider.setRange({range.lower, range.upper}, defaultValue);
    slider.setValue(value);
}

} // namespace EditorFeature::LooksSectionParts

#pragma once

#include <DesignKit/Chip.h>
#include <DesignKit/DotSlider.h>
#include <RodeDid/ClosedRange.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace DesignKit {
class InspectorCard;
}

// What the three looks sections build alike.
namespace EditorFeature::LooksSectionParts {

QString text(const std::string& value);
std::optional<QString> text(const std::optional<std::string>& value);

// A card of a section: a title, no reset of its own (the panel offers the reset), and its content stacked
// 8 pt apart.
DesignKit::InspectorCard* card(const QString& title, QWidget* content);
// A widget holding a vertical stack, `spacing` apart, without margins.
QWidget* stacked(double spacing, QVBoxLayout** stack);

// A choice chip as the preset rows and quick sizes draw it: 22 pt, tight; pressing calls `pressed`.
DesignKit::Chip* chip(const QString& title, bool chosen, std::function<void()> pressed);
void showChip(DesignKit::Chip& chip, const QString& title, bool chosen);

// A controlled slider of 30 dots: it reports each value the hand sets and shows only what it is given.
DesignKit::DotSlider* slider(std::function<void(double)> changed);
void showSlider(DesignKit::DotSlider& slider, double value, RodeDid::ClosedRange range, double defaultValue);

} // namespace EditorFeature::LooksSectionParts

/*
 * Registers a factory with Qt that wraps a DotSlider in an accessible interface with the slider
 * role. The wrapper holds no value of its own: reads and steps go to the slider, so increase and
 * decrease act exactly like the arrow keys.
 */
#include "DesignKit/DotSliderAccessible.h"

#include "DesignKit/DotSlider.h"

#include <QAccessibleWidget>

namespace DesignKit {

namespace {

class DotSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DotSliderAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result loses its type as a void pointer, so it must first be cast to the value
        // interface; with two base classes that part may sit at a different address from this.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        // The spoken value is a percentage, while currentValue is in the range's own units: 1 in a
        // range of 0 to 4 is 25 percent here and 1 there.
        if (kind == QAccessible::Value) return slider()->accessibilityValue();
        return QAccessibleWidget::text(kind);
    }

    // The slider's parts are not elements of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toDouble()); }
    QVariant maximumValue() const override { return slider()->range().upper; }
    QVariant minimumValue() const override { return slider()->range().lower; }
    QVariant minimumStepSize() const override { return (slider()->range().upper - slider()->range().lower) / 20; }

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == increaseAction()) slider()->accessibilityIncrement();
        else if (name == decreaseAction()) slider()->accessibilityDecrement();
        else QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because makeInterface creates this wrapper only for the DotSlider class name.
    DotSlider* slider() const { return static_cast<DotSlider*>(widget()); }
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    // The name must match the meta-object's, namespace included. Returning null for other classes
    // lets Qt go on looking elsewhere.
    if (className == QLatin1String("DesignKit::DotSlider") && object && object->isWidgetType())
        return new DotSliderAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void installDotSliderAccessibility()
{
    // The static initialiser runs on the first call only, so each slider's constructor can call
    // this freely.
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    (void)installed;
}

} // namespace DesignKit

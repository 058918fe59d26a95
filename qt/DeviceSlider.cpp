/*
 * Supplies the accessibility object for DeviceSlider through a factory that the first slider
 * installs. Numbers go out with the readout offset added and come in with it subtracted: at offset
 * 5 a thumb at 3 reads as 8, and setting 8 moves it to 3. The offset is read from the slider on
 * each call, so a later change counts at once.
 */
#include "qt/DeviceSlider.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace wordtools {

namespace {

class DeviceSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DeviceSliderAccessible(DeviceSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        // The cast above matters: the caller gets a bare pointer, which must point at the value
        // interface part of this object.
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::number(Shown(slider()->value()));
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return Shown(slider()->value()); }
    void setCurrentValue(const QVariant& value) override {
        // setValue clamps and emits valueChanged, which the binding takes as input.
        slider()->setValue(value.toInt() - slider()->readoutOffset());
    }
    QVariant maximumValue() const override { return Shown(slider()->maximum()); }
    QVariant minimumValue() const override { return Shown(slider()->minimum()); }
    // A step is a difference between two values, so no offset is added.
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    DeviceSlider* slider() const { return static_cast<DeviceSlider*>(widget()); }
    int Shown(int position) const { return position + slider()->readoutOffset(); }
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(DeviceSlider::staticMetaObject.className())) {
        if (auto* slider = qobject_cast<DeviceSlider*>(object))
            return new DeviceSliderAccessible(slider);
    }
    // Qt asks the factory about other classes too; null lets it look elsewhere.
    return nullptr;
}

}  // namespace

DeviceSlider::DeviceSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // A static local runs its initializer once, so further sliders do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace wordtools

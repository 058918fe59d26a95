#pragma once
// The trackbar's widget: a horizontal QSlider whose accessibility interface reports the number
// the dialog shows for the thumb's place (position + readout offset, a Complora weight) instead
// of the bare position. Setting a value through that interface moves the thumb as a drag would.
// It holds no state of the control's beyond what QSlider holds.

#include <QSlider>

namespace wordtools {

class DeviceSlider : public QSlider {
    Q_OBJECT

public:
    explicit DeviceSlider(QWidget* parent = nullptr);

    int readoutOffset() const { return readoutOffset_; }
    void SetReadoutOffset(int offset) { readoutOffset_ = offset; }

private:
    int readoutOffset_ = 0;
};

}  // namespace wordtools

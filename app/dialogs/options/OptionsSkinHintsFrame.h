#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QToolButton;

// How hints look and when they come and go. The example button shows a hint with the
// page's settings as they stand, before OK.
class TOptionsSkinHintsFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsSkinHintsFrame(QDialog* AOwner);

    void ShowHintExample();

protected:
    void GetData() override;
    void Init() override;
    void PutData() override;

private:
    QCheckBox* FCheckBoxAnimated;
    QComboBox* FComboBoxStyle;
    QToolButton* FSpeedButtonHintExample;
    QSpinBox* FSpinEditShowInterval;
    QSpinBox* FSpinEditHideInterval;
};

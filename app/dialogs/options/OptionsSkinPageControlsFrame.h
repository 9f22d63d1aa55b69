#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"

class QCheckBox;
class QComboBox;
class TMyColorComboBox;

// The look of the four page controls: each list edits a pair of options (highlighted
// active tab, simple bar), and the highlight colours when the skin's are not used.
class TOptionsSkinPageControlsFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsSkinPageControlsFrame(QDialog* AOwner);

protected:
    void GetData() override;
    void Init() override;
    void PutData() override;
    void UpdateControls() override;

private:
    QComboBox* FComboBoxes[4];
    QCheckBox* FCheckBoxUseSkinColors;
    TMyColorComboBox* FColorComboBoxBackground;
    TMyColorComboBox* FColorComboBoxForeground;
};

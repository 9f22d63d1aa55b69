#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QRadioButton;

// The skin pages whose choices act at once. Each keeps what it changed live and puts it
// back when the options window is cancelled.

// Window effects: animation is an option; the others are values of the skin that Qt's
// styles have no use for, kept in the settings and written back.
class TOptionsSkinEffectsFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsSkinEffectsFrame(QDialog* AOwner);

protected:
    void CancelData() override;
    void GetData() override;
    void PutData() override;

private:
    bool FUpdating = false;
    bool FSavedBlendOnMoving = false;
    QCheckBox* FCheckBoxAllowAeroBluring;
    QCheckBox* FCheckBoxAllowAnimation;
    QCheckBox* FCheckBoxAllowGlowing;
    QCheckBox* FCheckBoxAllowOuterEffects;
    QCheckBox* FCheckBoxBlendOnMove;
};

// The application font: default, the desktop's, or a family of the user's choice.
class TOptionsSkinFontFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsSkinFontFrame(QDialog* AOwner);

protected:
    void CancelData() override;
    void GetData() override;
    void PutData() override;
    void UpdateControls() override;

private:
    void UpdateFont();

    bool FInitializing = false;
    int FSavedMode = 0;
    QString FSavedName;
    QRadioButton* FRadioButtonDefault;
    QRadioButton* FRadioButtonFromSkin;
    QRadioButton* FRadioButtonCustom;
    QFontComboBox* FFontComboBox;
};

// Group box style and the skin's arrow style.
class TOptionsSkinStylesFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsSkinStylesFrame(QDialog* AOwner);

protected:
    void CancelData() override;
    void GetData() override;
    void PutData() override;

private:
    int FSavedArrowIndex = 0;
    QCheckBox* FCheckBoxUseCardGroupBoxStyle;
    QComboBox* FComboBoxArrowStyle;
};

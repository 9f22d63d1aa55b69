#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QUrl;

// The skin, its tint and the windows' transparency. Every change shows at once; OK
// keeps it (the main window writes the skin's state at exit), Cancel puts back the
// look the windows had when the page was made.
class TOptionsSkinFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsSkinFrame(QDialog* AOwner);

    // Opens the address of "Download all skins"; the real one hands it to the desktop.
    std::function<bool(const QUrl&)> OpenUrl;

protected:
    void CancelData() override;
    void GetData() override;
    void Init() override;
    void PutData() override;
    void UpdateControls() override;

private:
    QSlider* AddSlider(const char* AName, const QString& ACaption, int AMin, int AMax, QLabel*& AValueLabel);
    void SliderReleased(QSlider* ASlider);
    void SetTransparency(int AValue);
    void ApplySkinLive();
    QWidget* MainWindow() const;
    void DownloadAllSkins();

    // The state to put back on Cancel.
    struct TSaved {
        bool Active = false;
        QString SkinName;
        int HueOffset = 0;
        int Saturation = 0;
        int Brightness = 0;
        bool ExtendedBorders = false;
        int ExtendedBordersMode = 0;
        int Priority = 0;
        qreal MainOpacity = 1;
        qreal FormOpacity = 1;
    } FSaved;
    bool FUpdating = false;

    QCheckBox* FCheckBoxActive;
    QPushButton* FButtonDownload;
    QComboBox* FSkinSelector;
    QWidget* FGroupColorization;
    QSlider* FTrackBarHueOffset;
    QSlider* FTrackBarSaturation;
    QSlider* FTrackBarBrightness;
    QSlider* FTrackBarTransparency;
    QLabel* FLabelHueOffsetValue;
    QLabel* FLabelSaturationValue;
    QLabel* FLabelBrightnessValue;
    QLabel* FLabelTransparencyValue;
    QWidget* FHueStrip;
    QComboBox* FComboBoxOptimizingPriority;
    QWidget* FGroupExtendedBorders;
    QCheckBox* FCheckBoxExtendedBorders;
    QCheckBox* FCheckBoxExtendedBordersFull;
};

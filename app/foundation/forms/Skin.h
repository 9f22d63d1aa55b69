#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>

// The skin arrow styles and optimizing priorities the option pages store by index.
enum class TacArrowsStyle { arsDefault, arsLines1, arsLines2, arsSolid1, arsSolid2 };
enum class TacOptimizingPriority { opSpeed, opMemory };

// Animation times in milliseconds. Kept as settings; Qt's Fusion style does not animate
// window changes, so they change nothing on screen.
struct TSkinAnimations {
    int BlendOnMoving = 0;
    int SkinChanging = 0;
    int DialogShow = 0;
    int DialogHide = 0;
    int FormShow = 0;
    int FormHide = 0;
    int Minimizing = 0;
};

// One selectable skin: a palette for the Fusion style and a style sheet on top of it.
struct TSkin {
    QString Name;
    QPalette Palette;
    QString StyleSheet;
    QString FileName; // the ".qss" file it came from; empty for a built-in skin
};

// Values the settings keep for the skin that have no meaning for Qt's styles (window
// effects of a compositor-less skin engine): stored and written back unchanged.
struct TSkinStoredValues {
    bool BlendOnMoving = false;
    bool ExtendedBorders = false;
    int ExtendedBordersMode = 0;
    bool AllowAeroBluring = false;
    bool AllowGlowing = false;
    bool AllowOuterEffects = false;
};

// A skin here is a named palette plus style sheet on the Fusion style. The manager holds
// the list of skins (built-in ones, then the ".qss" files of a skins folder), the chosen
// skin with its tint (hue, saturation, brightness) and whether skinning is on.
class QStyle;

class TSkinManager {
public:
    TSkinManager();

    // The skins to choose from, built-in ones first. A ".qss" skin is named after its file;
    // it may give palette colours in a leading comment:
    //   /* palette: Window=#202020 WindowText=#e0e0e0 Highlight=#3d6fb4 */
    const QList<TSkin>& Skins() const { return FSkins; }
    QStringList SkinNames() const;
    // Adds the ".qss" skins of AFolder to the built-in ones (a name already listed is
    // replaced by the file); returns how many were added. A missing folder adds none.
    // Files that cannot be read are left out and reported in one error message; a file
    // is reported only the first time, however often its folder is read.
    int AddSkinsFromFolder(const QString& AFolder);
    QString SkinsFolder() const { return FSkinsFolder; }
    static QString DefaultSkinName() { return QStringLiteral("Windows 11 dark"); }

    // Choosing a listed skin (without regard to case) takes its palette and style sheet;
    // an unknown name is kept (it is stored back) and the default skin's look is used.
    QString SkinName() const { return FSkinName; }
    void SetSkinName(const QString& AValue);
    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    // The skin's palette with the tint applied.
    QPalette Palette() const;
    void SetPalette(const QPalette& AValue) { FPalette = AValue; }
    QString StyleSheet() const { return FStyleSheet; }
    void SetStyleSheet(const QString& AValue) { FStyleSheet = AValue; }
    // The extra sections text (GetCommonSkinSections) and its style-sheet form.
    QString CommonSections() const { return FCommonSections; }
    void SetCommonSections(const QString& AText, const QString& AStyleSheet);

    // Tint: hue offset 0 to 360 degrees, saturation and brightness -100 to 100 percent.
    int HueOffset = 0;
    int Saturation = 0;
    int Brightness = 0;

    // Highlight colours: AFocused false is the colour of an unfocused highlight (the
    // palette's inactive group).
    QColor HighlightColor(bool AFocused = true) const;
    QColor HighlightFontColor(bool AFocused = true) const;
    QColor EditColor() const { return Palette().color(QPalette::Active, QPalette::Base); }
    QColor EditFontColor() const { return Palette().color(QPalette::Active, QPalette::Text); }

    // Screen pixels per inch / 96 (the skin adds no scaling of its own).
    double Scale() const;
    int ScaleInt(int APixels) const { return qRound(APixels * Scale()); }

    TSkinAnimations Animations;
    TacArrowsStyle ArrowStyle = TacArrowsStyle::arsDefault;
    TacOptimizingPriority OptimizingPriority = TacOptimizingPriority::opSpeed;
    TSkinStoredValues Stored;
    int FontMode = 0; // 0 default, 1 from the skin, 2 custom (FontName)
    QString FontName;
    QStringList SkinKeys; // read from the settings, never written

    // Puts the skin on the application (Fusion, the palette and the style sheets) while
    // active, and gives the application back its own style, palette and style sheet when
    // switched off. Applying an unchanged skin again changes nothing.
    void Apply();

private:
    const TSkin* FindSkin(const QString& AName) const;

    QList<TSkin> FSkins;
    QStringList FReportedUnreadable;
    QString FSkinsFolder;
    QString FSkinName;
    bool FActive = false;
    QPalette FPalette;
    QString FStyleSheet;
    QString FCommonSections;
    QString FCommonStyleSheet;
    // The application's look before the first skin was applied.
    bool FSaved = false;
    QString FSavedStyle;
    QPalette FSavedPalette;
    QString FSavedStyleSheet;
    QPointer<QStyle> FFusion; // the style put in while active; gone once replaced
};

TSkinManager* SkinManager(); // process-wide, user-interface thread only

// Reads a ".qss" skin: its style sheet and the palette of its leading comment, over the
// Fusion style's standard palette. False when the file cannot be read, with the system's
// reason in AError.
bool LoadSkinFile(const QString& AFileName, TSkin& ASkin, QString* AError = nullptr);
// The palette shifted by the tint (see TSkinManager); no change with all three at 0.
QPalette TintPalette(const QPalette& APalette, int AHueOffset, int ASaturation, int ABrightness);

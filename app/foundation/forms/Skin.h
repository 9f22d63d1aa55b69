#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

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

// A skin here is a named palette plus style sheet on the Fusion style. The skin list
// and the choice of skin belong to the main window; this holds the skin in use.
class TSkinManager {
public:
    QString SkinName() const { return FSkinName; }
    void SetSkinName(const QString& AValue) { FSkinName = AValue; }
    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    QPalette Palette() const { return FPalette; }
    void SetPalette(const QPalette& AValue) { FPalette = AValue; }
    QString StyleSheet() const { return FStyleSheet; }
    void SetStyleSheet(const QString& AValue) { FStyleSheet = AValue; }
    // The extra sections text (GetCommonSkinSections) and its style-sheet form.
    QString CommonSections() const { return FCommonSections; }
    void SetCommonSections(const QString& AText, const QString& AStyleSheet);

    // The active state's highlight colours: the palette's unless set.
    QColor HighlightColor() const;
    QColor HighlightFontColor() const;
    QColor EditColor() const { return FPalette.color(QPalette::Active, QPalette::Base); }
    QColor EditFontColor() const { return FPalette.color(QPalette::Active, QPalette::Text); }

    // Screen pixels per inch / 96 (the skin adds no scaling of its own).
    double Scale() const;
    int ScaleInt(int APixels) const { return qRound(APixels * Scale()); }

    TSkinAnimations Animations;
    TacArrowsStyle ArrowStyle = TacArrowsStyle::arsDefault;
    TacOptimizingPriority OptimizingPriority = TacOptimizingPriority::opSpeed;

    // Puts the skin on the application: Fusion, the palette and the style sheets.
    void Apply() const;

private:
    QString FSkinName;
    bool FActive = false;
    QPalette FPalette;
    QString FStyleSheet;
    QString FCommonSections;
    QString FCommonStyleSheet;
};

TSkinManager* SkinManager(); // process-wide, user-interface thread only

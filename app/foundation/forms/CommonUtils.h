#pragma once

#include "app/foundation/forms/Skin.h"
#include "platform/runtime/Color.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QComboBox;
class QScreen;
class QTabWidget;
class QToolButton;
class QTreeView;
class QWidget;

// Window helpers shared by the forms, dialogs, option pages and panels. Stateless;
// user-interface thread only.

bool IsDarkSkin(const TSkinManager* ASkinManager);
// Perceived brightness below 130; R, G and B from the low, middle and high byte as given.
bool IsColorDark(TColor AColor);

// Without a program: the desktop's default handler for the file. With one: the program
// started with the file as its one argument (no shell, no command string).
bool ShellOpen(const QString& AFileName, const QString& AProgram = QString());

// 1 when B is newer, -1 when older, 0 when equal; parts split at "."; a missing,
// empty or non-numeric part counts -1.
int CompareVersion(const QString& AVersionA, const QString& AVersionB);

// The extra skin sections as text (CR LF lines, colours as signed decimals). Without
// AUseSkinColors the colours come from the texts; raises EConvertError for a text that
// names no colour.
QString GetCommonSkinSections(
    const TSkinManager* ASkinManager, bool AUseSkinColors, const QString& ABackground, const QString& AForeground);
// The same highlight colours as a style-sheet fragment: widgets whose "skinSection"
// property is HLTAB, HLPANEL, HLSPLITTER, ACCESS_BUTTON or ROLLOUT_TITLE_HL take them.
QString CommonSkinSectionsStyleSheet(const QColor& AHighlight, const QColor& AHighlightFont);

bool IntegerInArray(int AValue, const QList<int>& AArray);
// AValueList: "name=value" lines of a value list; the values of the keys "0", "1", ...
// (up to the line count) become the items, each once. The edit text is kept.
void FillComboBoxFromValueList(const QStringList& AValueList, QComboBox* AComboBox);
// Moves (or adds) the current text to the top of the items: -1 for an empty text, else 0.
int InsertTextToComboBoxItems(QComboBox* AComboBox);

void SetFormCaption(QWidget* AForm, const QString& ACaption);

// Top-left corner of a form of AFormSize asked at (ALeft, ATop): kept when more than
// 100 x 100 pixels of it lie on one monitor and the point is not (0, 0); else centred on
// the main window (ACenterOnMain and AMainForm valid), else on the primary screen.
QPoint FormPosition(QSize AFormSize, int ALeft, int ATop, bool ACenterOnMain, const QList<QRect>& AMonitors,
    const QRect& AMainForm, const QRect& APrimaryScreen);
void SetFormPosition(QWidget* AForm, int ALeft, int ATop, bool ACenterOnMain);

// The geometry of AForm kept inside the work area with a 3-pixel margin; a sizeable
// form is also shrunk to fit.
QRect KeepRectInWorkArea(const QRect& AForm, const QRect& AWorkArea, bool ASizeable);
void KeepFormInWorkArea(QWidget* AForm, QScreen* AMonitor = nullptr);

// The desktop draws window captions and tree themes itself: these do nothing.
inline void SetWindowCaptionColor(QWidget*) { }
inline void SetVirtualTreeWindowTheme(QTreeView*) { }

// Pops the button's menu up under it unless Ctrl, Shift or Alt is held.
void DropdownSpeedButtonMenu(QToolButton* AButton);

inline int PostInc(int& AValue)
{
    return AValue++;
}

// The history list file (kind Uni.ini) section replaced by the strings under "0", "1",
// ...; only when a settings file is used.
void WriteStringsToUniIni(const QString& ASection, const QStringList& AStrings);

// Selection colours of a tree: the palette's highlight with skins, a light blue without.
void SetVirtualTreeColors(QTreeView* ATree);
struct TNodeColors {
    QColor Brush;
    QColor Font;
};
// The colours a row is painted with; ASkinSection false: the tree has no skin section.
TNodeColors SetDrawNodeColors(const TSkinManager* ASkinManager, bool ASkinSection, bool ASelected);

// Close buttons on tabs for AOption > 0; the mode (AOption - 1) is kept as the tab
// widget's "closeButtonMode" property for the drawing code.
void SetPageControlCloseButtons(QTabWidget* APageControl, int AOption);

int ArrowStyleToIndex(TacArrowsStyle AStyle);
TacArrowsStyle IndexToArrowStyle(int AIndex);
int OptimizingPriorityToIndex(TacOptimizingPriority APriority);
TacOptimizingPriority IndexToOptimizingPriority(int AIndex);
void SetSkinAnimations(TSkinManager* ASkinManager, bool AOn);

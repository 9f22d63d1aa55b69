/*
 * Collects window helpers for skins, versions, combo boxes, form placement and option lists.
 * Placement is split in two: FormPosition and KeepRectInWorkArea compute on plain rectangles,
 * while SetFormPosition and KeepFormInWorkArea read the widget and its screens and apply the
 * result. Colours come as TColor, with red in the low byte, or as QColor, and are converted where
 * the two meet. The functions between enum values and list indexes form pairs that must be changed
 * together.
 */
#include "app/foundation/forms/CommonUtils.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/forms/MyForm.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <cmath>

namespace {

const char* const DarkSkins[] = { "AFTERBURNER", "ALUMINIUM", "AUTUMNSKY", "BLACK BOX", "CALCIUM", "CLEAN CARD", "COLD",
    "DEEP", "FLAT BOX", "FLUENT NIGHT", "KARAKUM", "MOONLIGHT", "NAUTILUS", "OFFICE2013 BLUE", "OFFICE2013 GREEN",
    "OFFICE2013 RED", "PULSAR", "SAPPHIRE", "SHINE", "SMOKY", "STEAM2", "TERMINAL4BIT", "UNDERWATER", "WINDOWS 10 DARK",
    "WINDOWS 11 DARK", "WLM", "WMP 2008", "WMP 11", "WOT" };

// Blue is the high byte: red 204, green 232, blue 255.
const TColor LightSelection = 0xFFE8CC;

// One part of a version and the remainder after its ".".
int TakeVersionPart(QString& AVersion)
{
    // Shortens the caller's string as it goes: "12.3" yields 12 and leaves "3", then "3" yields 3
    // and leaves it empty. Once empty it keeps yielding -1.
    const qsizetype dot = AVersion.indexOf(u'.');
    const QString part = dot < 0 ? AVersion : AVersion.left(dot);
    AVersion = dot < 0 ? QString() : AVersion.mid(dot + 1);
    bool ok = false;
    const int value = part.toInt(&ok);
    return ok ? value : -1;
}

TColor ColorFromText(const QString& AText)
{
    TColor color = 0;
    if (!TryStringToColor(AText.trimmed(), color))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AText));
    return color;
}

QString ColorCss(const QColor& AColor)
{
    return AColor.name(QColor::HexRgb);
}

} // namespace

bool IsDarkSkin(const TSkinManager* ASkinManager)
{
    // Whole names are compared regardless of case, so a name that merely contains an entry counts
    // as not dark.
    const QString name = ASkinManager->SkinName().toUpper();
    for (const char* dark : DarkSkins)
        if (name.compare(QLatin1String(dark), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsColorDark(TColor AColor)
{
    const double r = AColor & 0xFF, g = (AColor >> 8) & 0xFF, b = (AColor >> 16) & 0xFF;
    // The weights follow the eye's sensitivity: pure red gives about 125 and counts as dark, pure
    // green about 212 and does not.
    return std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b) < 130;
}

bool ShellOpen(const QString& AFileName, const QString& AProgram)
{
    // The path is made absolute because a file URL does not depend on the current directory. In
    // the other branch the name is passed as given, and true means only that the program started.
    if (AProgram.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(AFileName).absoluteFilePath()));
    return QProcess::startDetached(AProgram, { AFileName });
}

int CompareVersion(const QString& AVersionA, const QString& AVersionB)
{
    QString a = AVersionA, b = AVersionB;
    // Parts are compared as numbers, so "1.10" is newer than "1.9". The loop goes on until both
    // strings are used up: for "1.2" against "1.2.0" the third turn compares -1 with 0 and returns
    // 1.
    for (;;) {
        const int partA = TakeVersionPart(a);
        const int partB = TakeVersionPart(b);
        if (partA < partB)
            return 1;
        if (partA > partB)
            return -1;
        if (a.isEmpty() && b.isEmpty())
            return 0;
    }
}

QString GetCommonSkinSections(
    const TSkinManager* ASkinManager, bool AUseSkinColors, const QString& ABackground, const QString& AForeground)
{
    TColor l, f;
    if (AUseSkinColors) {
        l = QColorToTColor(ASkinManager->HighlightColor());
        f = QColorToTColor(ASkinManager->HighlightFontColor());
    } else {
        // A text that names no colour raises here, before any section is built.
        l = ColorFromText(ABackground);
        f = ColorFromText(AForeground);
    }
    const QString L = QString::number(l), F = QString::number(f);
    const QStringList sections[] = {
        { "[EDIT_NOBORDER]", "PARENTCLASS=EDIT", "BORDERSMASK=NA", "BORDERWIDTH=0" },
        { "[HLTAB]", "PARENTCLASS=TABTOP", "COLOR=" + L, "HOTCOLOR=" + L, "FONTCOLOR=" + F, "HOTFONTCOLOR=" + F,
            "HOTTRANSPARENCY=0", "TRANSPARENCY=0", "GRADIENTPERCENT=0", "IMAGEPERCENT=0", "BORDERSMASK=NA",
            "BORDERWIDTH=0", "HOTGRADIENTPERCENT=0", "USESTATE2=0" },
        { "[HLPANEL]", "PARENTCLASS=PANEL", "COLOR=" + L, "BORDERSMASK=NA", "BORDERWIDTH=0", "GRADIENTPERCENT=0",
            "IMAGEPERCENT=0", "BORDERRADIUS=0", "TRANSPARENCY=0", "OUTERMASK=NA", "OUTOPACITY=0" },
        { "[HLTRANSPARENT]", "PARENTCLASS=PANEL", "TRANSPARENCY=0", "BORDERWIDTH=0", "BORDERCOLOR0=0",
            "BORDERSMASK=NA" },
        { "[HLSPLITTER]", "PARENTCLASS=SPLITTER", "TRANSPARENCY=100", "GRADIENTPERCENT=0", "HOTGRADIENTPERCENT=0",
            "BORDERWIDTH=0", "HOTCOLOR=" + L, "COLOR2=" + L, "OUTERMASK=NA", "OUTOPACITY=40", "HOTTRANSPARENCY=0" },
        { "[ACCESS_BUTTON]", "PARENTCLASS=TOOLBUTTON", "COLOR2=" + L, "FONTCOLOR=" + F, "HOTFONTCOLOR=" + F },
        { "[ROLLOUT_TITLE_HL]", "PARENTCLASS=PANEL_LOW", "COLOR=" + L, "FONTCOLOR=" + F },
    };
    QStringList blocks;
    // Lines are joined by CR LF and sections parted by an empty line; nothing follows the last
    // line.
    for (const QStringList& section : sections)
        blocks << section.join(QStringLiteral("\r\n"));
    return blocks.join(QStringLiteral("\r\n\r\n"));
}

QString CommonSkinSectionsStyleSheet(const QColor& AHighlight, const QColor& AHighlightFont)
{
    const QString l = ColorCss(AHighlight), f = ColorCss(AHighlightFont);
    // %1 is the highlight and %2 its font colour; arg() replaces every occurrence. Qt matches
    // property selectors when it polishes a widget, so one whose skinSection changes later must be
    // polished again.
    return QStringLiteral("QTabBar[skinSection=\"HLTAB\"]::tab:selected { background-color: %1; color: %2; }\n"
                          "*[skinSection=\"HLPANEL\"] { background-color: %1; }\n"
                          "QSplitter[skinSection=\"HLSPLITTER\"]::handle:hover { background-color: %1; }\n"
                          "*[skinSection=\"ACCESS_BUTTON\"] { color: %2; }\n"
                          "*[skinSection=\"ROLLOUT_TITLE_HL\"] { background-color: %1; color: %2; }\n")
        .arg(l, f);
}

bool IntegerInArray(int AValue, const QList<int>& AArray)
{
    return AArray.contains(AValue);
}

void FillComboBoxFromValueList(const QStringList& AValueList, QComboBox* AComboBox)
{
    // Saved first, because clear() empties the edit field as well.
    const QString text = AComboBox->currentText();
    AComboBox->clear();
    // Walking the keys rather than the lines puts the items in key order: "1=b", "0=a" gives a, b.
    // With three lines only keys 0 to 2 are looked up, so "5=x" is ignored.
    for (qsizetype i = 0; i < AValueList.size(); ++i) {
        // The "=" belongs to the key, or "1" would also match "10=x".
        const QString key = QString::number(i) + u'=';
        for (const QString& line : AValueList)
            if (line.startsWith(key)) {
                const QString value = line.mid(key.size());
                // MatchFixedString alone ignores case; the second flag keeps "Foo" and "foo" as
                // separate items.
                if (AComboBox->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                    AComboBox->addItem(value);
                break;
            }
    }
    AComboBox->setCurrentText(text);
}

int InsertTextToComboBoxItems(QComboBox* AComboBox)
{
    const QString text = AComboBox->currentText();
    if (text.isEmpty())
        return -1;
    const int present = AComboBox->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Removing an item can change the current text, so the text was copied before and is set again
    // at the end.
    if (present >= 0)
        AComboBox->removeItem(present);
    AComboBox->insertItem(0, text);
    AComboBox->setCurrentText(text);
    return 0;
}

void SetFormCaption(QWidget* AForm, const QString& ACaption)
{
    AForm->setWindowTitle(ACaption);
}

QPoint FormPosition(QSize AFormSize, int ALeft, int ATop, bool ACenterOnMain, const QList<QRect>& AMonitors,
    const QRect& AMainForm, const QRect& APrimaryScreen)
{
    const QRect placed(QPoint(ALeft, ATop), AFormSize);
    bool onMonitor = false;
    for (const QRect& monitor : AMonitors) {
        const QRect overlap = placed.intersected(monitor);
        // Both sides must exceed 100 on the same monitor; parts on two monitors are not added up.
        // A form 100 pixels wide or less therefore never passes and is always centred.
        if (overlap.width() > 100 && overlap.height() > 100) {
            onMonitor = true;
            break;
        }
    }
    // Only the exact point (0, 0) stands for "no position"; (0, 50) is kept.
    if (onMonitor && (ALeft != 0 || ATop != 0))
        return { ALeft, ATop };
    // With the main window at left 100 and 1000 wide, a form 400 wide goes to 100 + 300 = 400. An
    // invalid rectangle means there is no main window.
    if (ACenterOnMain && AMainForm.isValid())
        return { AMainForm.left() + (AMainForm.width() - AFormSize.width()) / 2,
            AMainForm.top() + (AMainForm.height() - AFormSize.height()) / 2 };
    return { APrimaryScreen.left() + (APrimaryScreen.width() - AFormSize.width()) / 2,
        APrimaryScreen.top() + (APrimaryScreen.height() - AFormSize.height()) / 2 };
}

void SetFormPosition(QWidget* AForm, int ALeft, int ATop, bool ACenterOnMain)
{
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors << screen->geometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QWidget* main = ApplicationMainForm();
    // The empty QRect is invalid and so turns off centring on the main window; 1024 x 768 stands
    // in when no primary screen is reported.
    AForm->move(FormPosition(AForm->frameGeometry().size(), ALeft, ATop, ACenterOnMain, monitors,
        main ? main->frameGeometry() : QRect(), primary ? primary->geometry() : QRect(0, 0, 1024, 768)));
}

QRect KeepRectInWorkArea(const QRect& AForm, const QRect& AWorkArea, bool ASizeable)
{
    const int margin = 3;
    // QRect's right()/bottom() are inclusive; the work area's edges are exclusive here.
    const int wLeft = AWorkArea.left(), wTop = AWorkArea.top();
    const int wRight = AWorkArea.left() + AWorkArea.width(), wBottom = AWorkArea.top() + AWorkArea.height();
    int left = AForm.left(), top = AForm.top(), width = AForm.width(), height = AForm.height();
    if (top < wTop)
        top = wTop + margin;
    // In a work area from 0 to 1000, a form at 900 with height 300 moves to 697. At height 1200
    // the maximum picks 3, so the top edge stays visible; a sizeable form then shrinks to 994, a
    // fixed one keeps its height and runs over the bottom.
    if (top + height > wBottom) {
        top = std::max(wBottom - height - margin, wTop + margin);
        if (ASizeable && top + height + margin > wBottom)
            height = wBottom - top - margin;
    }
    if (left < wLeft)
        left = wLeft + margin;
    // The same steps sideways; the left edge has priority over the right.
    if (left + width > wRight) {
        left = std::max(wRight - width - margin, wLeft + margin);
        if (ASizeable && left + width + margin > wRight)
            width = wRight - left - margin;
    }
    return { left, top, width, height };
}

void KeepFormInWorkArea(QWidget* AForm, QScreen* AMonitor)
{
    QScreen* screen = AMonitor ? AMonitor : AForm->screen();
    if (!screen)
        return;
    // Equal minimum and maximum sizes mark a form of fixed size, which is moved but not shrunk.
    const bool sizeable = AForm->minimumSize() != AForm->maximumSize();
    AForm->setGeometry(KeepRectInWorkArea(AForm->geometry(), screen->availableGeometry(), sizeable));
}

void DropdownSpeedButtonMenu(QToolButton* AButton)
{
    if (QApplication::queryKeyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        return;
    // popup() returns at once, without waiting for a choice.
    if (QMenu* menu = AButton->menu())
        menu->popup(AButton->mapToGlobal(QPoint(0, AButton->height())));
}

void WriteStringsToUniIni(const QString& ASection, const QStringList& AStrings)
{
    if (!AppParams.UseIni)
        return;
    QString fileName;
    GetDataFilename(dfUniIni, QString(), fileName);
    TIniFile ini(fileName, TEncoding::Unicode());
    // Without erasing first, a list shrinking from five strings to three would leave the old keys
    // "3" and "4" behind. The numbering from "0" suits FillComboBoxFromValueList.
    ini.EraseSection(ASection);
    for (qsizetype i = 0; i < AStrings.size(); ++i)
        ini.WriteString(ASection, QString::number(i), AStrings.at(i));
    ini.UpdateFile();
}

void SetVirtualTreeColors(QTreeView* ATree)
{
    QPalette palette = ATree->palette();
    const QColor selection
        = AppParams.SkinActive ? palette.color(QPalette::Active, QPalette::Highlight) : TColorToQColor(LightSelection);
    // Both groups get the same colour, so the selection looks alike when the window loses the
    // focus.
    palette.setColor(QPalette::Active, QPalette::Highlight, selection);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, selection);
    ATree->setPalette(palette);
}

TNodeColors SetDrawNodeColors(const TSkinManager* ASkinManager, bool ASkinSection, bool ASelected)
{
    const QPalette palette = QApplication::palette();
    const QColor window = palette.color(QPalette::Base), windowText = palette.color(QPalette::Text);
    if (ASkinManager && ASkinManager->Active()) {
        // Selection is tested before the section, so a selected row takes the highlight colours
        // either way.
        if (ASelected)
            return { ASkinManager->HighlightColor(), ASkinManager->HighlightFontColor() };
        if (!ASkinSection)
            return { window, windowText };
        return { ASkinManager->EditColor(), ASkinManager->EditFontColor() };
    }
    // Without skins the selection is light, so the normal text colour is kept for it.
    return { ASelected ? TColorToQColor(LightSelection) : window, windowText };
}

void SetPageControlCloseButtons(QTabWidget* APageControl, int AOption)
{
    APageControl->setTabsClosable(AOption > 0);
    // Option 1 stores mode 0. When the buttons are turned off, the property keeps its last value.
    if (AOption > 0)
        APageControl->setProperty("closeButtonMode", AOption - 1);
}

int ArrowStyleToIndex(TacArrowsStyle AStyle)
{
    // Must stay the inverse of IndexToArrowStyle. A style outside these four becomes 0, which
    // reads back as arsDefault.
    switch (AStyle) {
    case TacArrowsStyle::arsSolid1:
        return 3;
    case TacArrowsStyle::arsLines1:
        return 1;
    case TacArrowsStyle::arsSolid2:
        return 4;
    case TacArrowsStyle::arsLines2:
        return 2;
    default:
        return 0;
    }
}

TacArrowsStyle IndexToArrowStyle(int AIndex)
{
    switch (AIndex) {
    case 1:
        return TacArrowsStyle::arsLines1;
    case 2:
        return TacArrowsStyle::arsLines2;
    case 3:
        return TacArrowsStyle::arsSolid1;
    case 4:
        return TacArrowsStyle::arsSolid2;
    default:
        return TacArrowsStyle::arsDefault;
    }
}

int OptimizingPriorityToIndex(TacOptimizingPriority APriority)
{
    return APriority == TacOptimizingPriority::opMemory ? 1 : 0;
}

TacOptimizingPriority IndexToOptimizingPriority(int AIndex)
{
    // Any index but 0 means opMemory, so 2 is accepted but comes back as 1 from
    // OptimizingPriorityToIndex.
    return AIndex != 0 ? TacOptimizingPriority::opMemory : TacOptimizingPriority::opSpeed;
}

void SetSkinAnimations(TSkinManager* ASkinManager, bool AOn)
{
    TSkinAnimations& a = ASkinManager->Animations;
    // Turning animations on writes these fixed values, so other values set before are not brought
    // back.
    a.BlendOnMoving = AOn ? 200 : 0;
    a.SkinChanging = AOn ? 100 : 0;
    a.DialogShow = a.DialogHide = a.FormShow = a.FormHide = a.Minimizing = AOn ? 40 : 0;
}

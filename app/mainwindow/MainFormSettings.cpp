/*
 * Moves the main window's state between the main ini file and memory: command and file lists,
 * skin, window placement and column widths. The lists live in the shared options container between
 * reading and writing, and both directions spell the section and key names out, so a renamed key
 * has to change on both sides. Window placement is stored per monitor arrangement, while lists and
 * column widths are common to all arrangements. Reading ends with a conversion of old chat
 * settings that needs the options already loaded. The desktop's open-with entry is also brought in
 * line with its option here.
 */
#include "app/mainwindow/MainForm.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/ColumnProportions.h"
#include "app/mainwindow/ExternalTools.h"
#include "app/mainwindow/Magnifier.h"
#include "app/mainwindow/MainFormSkin.h"
#include "app/mainwindow/MonitorLayout.h"
#include "app/mainwindow/OpenWithEntry.h"
#include "app/viewers/sqlformatter/SQLFormatterOptions.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>

#include <memory>

namespace {

const QString OptionsSection = QStringLiteral("Options");

QString MainIniFilename()
{
    QString path;
    GetDataFilename(dfIni, QString(), path);
    return path;
}

// Terminal commands of the same purposes, in the same order, as the defaults of the
// command prompt: file associations, disk check, network addresses, sockets, system file
// check, system information, processes, version, upgrades, firmware version.
QStringList DefaultCommandPromptItems()
{
    return { QStringLiteral("xdg-mime query default text/plain"), QStringLiteral("fsck -n (admin)"),
        QStringLiteral("ip address"), QStringLiteral("ss -tuan"), QStringLiteral("dpkg --verify (admin)"),
        QStringLiteral("hostnamectl"), QStringLiteral("ps aux"), QStringLiteral("uname -a"),
        QStringLiteral("apt-get update && apt-get upgrade (admin)"),
        QStringLiteral("cat /sys/class/dmi/id/bios_version") };
}

// Used only while the ini file has no PowerShellItems section; a stored list replaces these
// entries as a whole and is not merged with them.
QStringList DefaultPowerShellItems()
{
    return { QStringLiteral("Get-Process"), QStringLiteral("Get-EventLog -LogName System -Newest 30"),
        QStringLiteral("Get-NetIPAddress"), QStringLiteral("Get-Service"),
        QStringLiteral("Get-WmiObject -Class Win32_BIOS | Select-Object Version, Manufacturer, SMBIOSBIOSVersion"),
        QStringLiteral("Get-WmiObject -Class Win32_OperatingSystem") };
}

// The values of a list section in file order; the keys are not interpreted.
QStringList SectionValues(TIniFile& AIni, const QString& ASection)
{
    QStringList lines;
    AIni.ReadSectionValues(ASection, lines);
    QStringList values;
    for (const QString& line : std::as_const(lines)) {
        // Only the first equals sign separates key from value, so "3=set A=B" yields "set A=B". A
        // line without one, or with nothing after it, adds no entry.
        const int at = line.indexOf(u'=');
        const QString value = at < 0 ? QString() : line.mid(at + 1);
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

// Keys are the item's position; empty items are skipped, so keys may have gaps.
void WriteList(TIniFile& AIni, const QString& ASection, const QStringList& AItems)
{
    // Erasing first removes keys left from a longer list: going from five items to three would
    // otherwise leave keys 3 and 4 behind, and they would come back at the next read.
    AIni.EraseSection(ASection);
    for (int i = 0; i < AItems.size(); ++i)
        if (!AItems[i].isEmpty())
            AIni.WriteString(ASection, QString::number(i), AItems[i]);
}

QRect PrimaryScreen()
{
    // The available geometry leaves out panels and docks. The fixed rectangle keeps the default
    // placement computable when no screen is reported.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// The name depends on the monitors connected at the moment of the call, so plugging one in between
// reading and writing makes the placement go to a different section than it came from.
QString TMainForm::GetMonitorLayoutSection() const
{
    return MonitorLayoutSection(CurrentMonitors());
}

void TMainForm::ReadIniFile()
{
    TOptionsContainer* options = OptionsContainer();
    // Without an ini file nothing is read: the lists are emptied, not filled with the default
    // commands, and the early return also skips the chat conversion, which works on stored files.
    if (!AppParams.UseIni) {
        options->NoIni();
        options->CommandPromptStrings.clear();
        options->PowerShellStrings.clear();
        options->ReopenFileStrings.clear();
        options->MacroReopenFileStrings.clear();
        options->FavouriteFileStrings.clear();
        SetNoIniSkinSettings(*SkinManager());
        statusBar()->setVisible(true);
        return;
    }
    // Has to come first: the skin animation flag and the status bar visibility used further down
    // are taken from the options loaded here.
    options->ReadIniFile();
    SQLFormatterOptionsContainer()->ReadIniFile();
    {
        // The block ends this reader before ConvertOldAIChatSettings opens and changes the same
        // file.
        TIniFile ini(MainIniFilename());
        // The test is for the section, not for its content: the defaults appear only if the
        // section is absent, and a section without usable values gives an empty list.
        options->CommandPromptStrings = ini.SectionExists(QStringLiteral("CommandPromptItems"))
            ? SectionValues(ini, QStringLiteral("CommandPromptItems"))
            : DefaultCommandPromptItems();
        options->PowerShellStrings = ini.SectionExists(QStringLiteral("PowerShellItems"))
            ? SectionValues(ini, QStringLiteral("PowerShellItems"))
            : DefaultPowerShellItems();
        options->ReopenFileStrings = SectionValues(ini, QStringLiteral("FileReopenFiles"));
        options->MacroReopenFileStrings = SectionValues(ini, QStringLiteral("MacroFileReopenFiles"));
        options->FavouriteFileStrings = SectionValues(ini, QStringLiteral("FileFavouriteFiles"));
        // The tools are appended one by one, unlike the lists above, which are assigned; without
        // clearing, a second read would double them.
        options->ExecuteFileStrings.clear();
        for (const QString& tool : SectionValues(ini, QStringLiteral("ExecuteFileItems")))
            options->ExecuteFileStrings.append(ExecuteFileItemFromText(tool));
        ReadSkinSettings(ini, *SkinManager(), options->SkinAllowAnimation());
        FRollOutPanelWidth = ini.ReadInteger(OptionsSection, QStringLiteral("RollOutPanelWidth"), 150);
    }
    statusBar()->setVisible(options->StatusBarVisible());
    ReadTranslateIndexes();
    ConvertOldAIChatSettings();
}

// Carries old chat settings over once. The old key serves as the marker: while it is present the
// conversion runs at each start, and once it is deleted the method returns early. Errors end in a
// warning, so a failed conversion does not stop the start.
void TMainForm::ConvertOldAIChatSettings()
{
    try {
        QString legacy;
        QString current;
        GetDataFilename(dfChatGPT, QString(), legacy);
        GetDataFilename(dfAIChat, QString(), current);
        // The old file is moved only if no new one exists, so newer data is not overwritten. A
        // failed move is reported and the settings are still converted.
        if (QFile::exists(legacy) && !QFile::exists(current) && !QFile::rename(legacy, current))
            qWarning("Cannot move %s to %s", qUtf8Printable(legacy), qUtf8Printable(current));

        const QString filename = MainIniFilename();
        QString key;
        {
            // This reader is closed before the options are written to the same file below.
            TIniFile ini(filename);
            // Without an old key the other old settings are left where they are, and the values
            // the options have already loaded stay in force.
            key = ini.ReadString(OptionsSection, QStringLiteral("ChatGPTProjectAPIKey"), QString());
            if (key.isEmpty())
                return;
            TOptionsContainer* o = OptionsContainer();
            // From here on old values replace those just loaded into the options; a missing old
            // entry replaces them too, with the default given in its call.
            o->SetAIChatSaveConversations(
                ini.ReadBool(OptionsSection, QStringLiteral("ChatGPTSaveConversations"), false));
            o->SetAIChatShowInTab(ini.ReadBool(OptionsSection, QStringLiteral("ChatGPTShowInTab"), false));
            o->SetAIChatConnectionTimeout(
                ini.ReadInteger(OptionsSection, QStringLiteral("ChatGPTConnectionTimeout"), 60000));
            o->SetAIChatResponseTimeout(
                ini.ReadInteger(OptionsSection, QStringLiteral("ChatGPTResponseTimeout"), 120000));
            o->SetAIChatSendTimeout(ini.ReadInteger(OptionsSection, QStringLiteral("ChatGPTSendTimeout"), 120000));
            o->SetAIChatPresencePenalty(ini.ReadInteger(OptionsSection, QStringLiteral("ChatGPTPresencePenalty"), 0));
            o->SetAIChatFrequencyPenalty(ini.ReadInteger(OptionsSection, QStringLiteral("ChatGPTFrequencyPenalty"), 0));
            o->SetAIChatTemperature(ini.ReadInteger(OptionsSection, QStringLiteral("ChatGPTTemperature"), 7));
            o->SetAIChatTopP(ini.ReadInteger(OptionsSection, QStringLiteral("ChatGPTTopP"), 10));
            o->SetAIChatMaxTokensForQuery(
                ini.ReadInteger(OptionsSection, QStringLiteral("ChatGPTMaxTokensForQuery"), 2048));
            o->SetAIChatMaxTokensOfModel(
                ini.ReadInteger(OptionsSection, QStringLiteral("ChatGPTMaxTokensOfModel"), 4096));
        }
        // The key goes to the OpenAI slot in its protected form. The clear text stays in
        // the file until that form is on disk: a failed write must not lose the key.
        TOptionsContainer* o = OptionsContainer();
        // The key is stored for the service currently selected, so the selection is switched for
        // one call. It is put back before the result is tested, so the user's choice survives a
        // failure too.
        const QString service = o->AIChatAPI();
        o->SetAIChatAPI(QStringLiteral("OpenAI"));
        const bool protectedKey = o->SetAIChatAPIKey(key);
        o->SetAIChatAPI(service);
        if (!protectedKey)
            return;
        o->WriteIniFile();
        // A new reader is opened after the write so that the check looks at what reached the file,
        // not at what the options hold in memory.
        TIniFile ini(filename);
        if (ini.ReadString(OptionsSection, QStringLiteral("AIChatAPIKeyOpenAI"), QString()).isEmpty()) {
            qWarning("The stored key could not be written in its protected form; the old key stays.");
            return;
        }
        // Reached only with the protected key found in the file. ChatGPTModel is removed without
        // having been carried over; the other names were all read above.
        for (const char* old : { "ChatGPTProjectAPIKey", "ChatGPTSaveConversations", "ChatGPTShowInTab",
                 "ChatGPTConnectionTimeout", "ChatGPTResponseTimeout", "ChatGPTSendTimeout", "ChatGPTModel",
                 "ChatGPTPresencePenalty", "ChatGPTFrequencyPenalty", "ChatGPTTemperature", "ChatGPTTopP",
                 "ChatGPTMaxTokensForQuery", "ChatGPTMaxTokensOfModel" })
            ini.DeleteKey(OptionsSection, QString::fromLatin1(old));
    } catch (const std::exception& AError) {
        qWarning("Old chat settings not converted: %s", AError.what());
    }
}

void TMainForm::WriteIniFile()
{
    TIniFile ini(MainIniFilename());
    ini.WriteString(QStringLiteral("Scrivelle"), QStringLiteral("Version"), QStringLiteral(SCRIVELLE_VERSION));
    const QString section = GetMonitorLayoutSection();
    // A maximized or full-screen window covers the screen, so its normal geometry is stored
    // instead. Otherwise leaving that state after a restart would give a window as large as the
    // screen.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    ini.WriteInteger(section, QStringLiteral("Top"), normal.top());
    ini.WriteInteger(section, QStringLiteral("Left"), normal.left());
    ini.WriteInteger(section, QStringLiteral("Height"), normal.height());
    ini.WriteInteger(section, QStringLiteral("Width"), normal.width());
    ini.WriteBool(section, QStringLiteral("Maximized"), isMaximized());
    ini.WriteBool(section, QStringLiteral("FullScreen"), isFullScreen());
    // Widths of columns that are not shown would be taken, at the next start with more
    // columns, as shares beside ones measured in another window: they are dropped.
    const QList<int> widths = FSplitter->sizes();
    // Keys count from 1: with two columns, Editor1Width and Editor2Width are written and
    // Editor3Width is deleted.
    for (int i = 0; i < 3; ++i)
        if (i < widths.size())
            ini.WriteInteger(OptionsSection, QStringLiteral("Editor%1Width").arg(i + 1), widths[i]);
        else
            ini.DeleteKey(OptionsSection, QStringLiteral("Editor%1Width").arg(i + 1));
    // Qt reports a child of a hidden window as not visible, so this has to run while the main
    // window is still shown.
    ini.WriteBool(OptionsSection, QStringLiteral("ShowStatusBar"), statusBar()->isVisible());
    ini.WriteInteger(OptionsSection, QStringLiteral("RollOutPanelWidth"), RollOutPanelWidth());
    WriteSkinSettings(ini, *SkinManager());
    const TOptionsContainer* o = OptionsContainer();
    WriteList(ini, QStringLiteral("CommandPromptItems"), o->CommandPromptStrings);
    WriteList(ini, QStringLiteral("PowerShellItems"), o->PowerShellStrings);
    WriteList(ini, QStringLiteral("FileReopenFiles"), o->ReopenFileStrings);
    WriteList(ini, QStringLiteral("MacroFileReopenFiles"), o->MacroReopenFileStrings);
    WriteList(ini, QStringLiteral("FileFavouriteFiles"), o->FavouriteFileStrings);
    // Tools are structured entries, so each is turned into one line of text here; ReadIniFile
    // turns it back with ExecuteFileItemFromText.
    QStringList tools;
    for (const TExecuteFileEntry& tool : std::as_const(o->ExecuteFileStrings))
        tools.append(ExecuteFileItemText(tool));
    WriteList(ini, QStringLiteral("ExecuteFileItems"), tools);
    // If no magnifier was created, its stored settings are left untouched.
    if (FMagnifier)
        FMagnifier->WriteIniFile(ini);
}

void TMainForm::ReadWindowPlacement()
{
    const QRect defaults = DefaultWindowRect(PrimaryScreen());
    if (!AppParams.UseIni) {
        setGeometry(defaults);
        return;
    }
    TIniFile ini(MainIniFilename());
    const QString section = GetMonitorLayoutSection();
    // Each value falls back on its own, so a section with only a width still gives a complete
    // rectangle. The order is left, top, width, height, as QRect expects.
    const QRect stored(ini.ReadInteger(section, QStringLiteral("Left"), defaults.left()),
        ini.ReadInteger(section, QStringLiteral("Top"), defaults.top()),
        ini.ReadInteger(section, QStringLiteral("Width"), defaults.width()),
        ini.ReadInteger(section, QStringLiteral("Height"), defaults.height()));
    // Where the platform refuses positions (Wayland) the size still applies.
    setGeometry(stored);
    // The geometry is set before this so that the window has a normal size to return to. Full
    // screen wins over maximized, and only a normal window is fitted to a screen. Example: a
    // stored 800 by 600 window at 1920, 0 has its centre at 2319, 299; with a single screen 1920
    // wide no screen holds that point, and the defaults apply.
    if (ini.ReadBool(section, QStringLiteral("FullScreen"), false))
        showFullScreen();
    else if (ini.ReadBool(section, QStringLiteral("Maximized"), false))
        showMaximized();
    else if (const QScreen* screen = QGuiApplication::screenAt(stored.center()))
        setGeometry(KeepRectInWorkArea(stored, screen->availableGeometry(), true));
    else
        setGeometry(defaults); // stored for a monitor that is gone
}

// Applies the size alone, from the same keys ReadWindowPlacement uses; position, window state and
// fitting to the screen are left to that method.
void TMainForm::ReadWindowSize()
{
    // Before the documents open, so they are laid out at the final size.
    const QRect defaults = DefaultWindowRect(PrimaryScreen());
    TIniFile ini(MainIniFilename());
    const QString section = GetMonitorLayoutSection();
    resize(ini.ReadInteger(section, QStringLiteral("Width"), defaults.width()),
        ini.ReadInteger(section, QStringLiteral("Height"), defaults.height()));
}

void TMainForm::ReadEditorWidths()
{
    // The stored widths are shares of the columns' width; without them the columns are
    // equal. They apply once the window has its size, and whenever it changes.
    QList<int> widths;
    // Without an ini file the list stays empty. With one, it has an entry for each current column,
    // and 0 stands for a width that was not stored. Stored widths of 600 and 300 mean two thirds
    // and one third, whatever the window's width is now.
    if (AppParams.UseIni) {
        TIniFile ini(MainIniFilename());
        for (int i = 0; i < ColumnCount(); ++i)
            widths.append(ini.ReadInteger(OptionsSection, QStringLiteral("Editor%1Width").arg(i + 1), 0));
    }
    FColumnProportions->SetShares(widths);
}

void TMainForm::UpdateExplorerContextMenu()
{
    // Trimming drops the leading space that would remain if the language had no text for the
    // constant.
    const QString name
        = (LanguageDataModule()->GetConstant(QStringLiteral("OpenWith")) + QStringLiteral(" Scrivelle")).trimmed();
    // This is the user's own applications folder, so no administrator rights are needed. Qt
    // returns an empty path if it cannot determine one, and then there is nowhere to put the
    // entry.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (folder.isEmpty())
        return;
    // The option is passed on, not tested here, so the call is made when it is off as well. The
    // current executable path goes along each time, which lets the entry follow a program that was
    // moved.
    if (!UpdateOpenWithEntry(OptionsContainer()->AddProgramOpeningToContextMenu(), name,
            QCoreApplication::applicationFilePath(), folder))
        qWarning("The open-with entry in %s was not updated.", qUtf8Printable(folder));
}

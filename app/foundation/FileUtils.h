#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QFileInfo;
class QSslConfiguration;
class QWidget;

// Start-up switches of the command line; filled once by ParseCommandLine before any
// window exists, only read afterwards.
struct TAppParams {
    bool ApplicationIniPath = false; // settings beside the program ("-appinipath")
    QString ApplicationIniFilename; // base name of the settings files ("-inifilename=")
    bool Combine = false;
    QString IniPath; // settings folder ("-inipath=")
    bool AllowMultipleInstances = false;
    bool UseIni = true;
    bool SkinActive = true;
    QString SearchText;
};

extern TAppParams AppParams;

// Data-file kinds of GetDataFilename.
enum : int {
    dfAIChat = 0,
    dfChatGPT = 1,
    dfIni = 2,
    dfOut = 3,
    dfUniIni = 4,
    dfJson = 5,
    dfHistory = 6,
    dfStatements = 7,
    dfSnippets = 8,
    dfBookmarks = 9
};

// The program file; tests and tools may point it elsewhere (empty restores the real one).
QString ApplicationFilename();
void SetApplicationFilename(const QString& AFilename);

// Resets AppParams and reads the switches of the process's arguments (or of AArguments,
// the program name excluded). Arguments that are no switch of this set are left alone.
void ParseCommandLine();
void ParseCommandLine(const QStringList& AArguments);

// Full path of a data file of a kind (dfIni ...). AKey names a history file of kind
// dfHistory; it must be a plain name inside its braces. Raises Exception when the
// per-user folder is missing or cannot be created, or for an unusable kind or key.
void GetDataFilename(int AKind, const QString& AKey, QString& APath);
void GetHotSavesPath(QString& APath); // with a trailing "/"
void GetApplicationPath(QString& APath); // the program file's folder, with a trailing "/"
// The user's Themes folder, where theme files are written (the program's folder may be
// read-only); with a trailing "/". Not created here.
void GetThemesPath(QString& APath);
// The folders a theme file is looked for in, in order: the user's, then the program's.
QStringList ThemeFolders();
// A data folder of the program (Themes, Highlighters, Languages ...): beside the program
// when present there, else the installed share/scrivelle/ folder; with a trailing "/".
QString GetProgramDataPath(const QString& AName);
// The user's own language files (written by the language-file editor), read before the
// program's; no trailing "/".
QString UserLanguagesFolder();
// The language file ALanguage + AExtension (".lng", ".override"), the user's copy first;
// empty when neither exists. ALanguage must already be a plain name.
QString FindLanguageFile(const QString& ALanguage, const QString& AExtension);

// "major.minor.release" of the program when AFilename is blank; other files carry no
// version here, which gives the "VersionInfoNotFound" text.
void GetFileVersion(const QString& AFilename, QString& AVersion);

// Called for every entry of a walk; answer true to stop the whole walk.
using TFindFileCallback = std::function<bool(const QString& AFolder, const QFileInfo& AEntry)>;
// Depth first, in the file system's order, hidden entries included; a folder reached a
// second time (through a symbolic link) is not entered again. Returns false when stopped.
bool FindFilesRecursive(
    const QString& AFolder, const QString& AMask, const TFindFileCallback& ACallback, bool ARecursive);
// Files whose names match one of the ";"-separated masks ("*", "?", "[a-z]", "[!x]",
// without regard to case); every file when AMasks is empty.
void GetFiles(const QString& AFolder, const QString& AMasks, bool ARecursive, QStringList& AFiles);
int GetFileCount(const QString& AFolders, const QString& AMasks);
bool MatchesMask(const QString& AName, const QString& AMask);
QDateTime GetFileTimeStamp(const QString& AFilename); // local time; invalid when missing
// Allocation block size of the file system holding APath; 0 when it cannot be queried.
int GetClusterSize(const QString& APath);

// The file manager, asked over D-Bus; without one, the containing folder is opened.
void ShowFileProperties(const QString& AFilename);
void OpenExplorerAndSelectFile(const QString& AFilename);

// Download progress: total length (-1 when unknown) and bytes so far; set AAbort to stop.
using TDownloadReceiveDataEvent = std::function<void(qint64 AContentLength, qint64 AReadCount, bool& AAbort)>;

// Downloads an https URL into AFilename: certificate checks, TLS 1.2 or later, no
// redirect to plain http, 60 s without progress ends the transfer. The file is replaced
// only when the whole answer (status 200) arrived. Failures are reported through
// ReportErrorMessage (ADialog as the parent) and give false. Blocks until the transfer
// ends; with ADialog (a modal progress dialog) user input still reaches it meanwhile.
// ASslConfiguration may add trusted certificates; verification always stays on.
bool DownloadFile(const QString& AURL, const QString& AFilename, const TDownloadReceiveDataEvent& AOnReceiveData = {},
    QWidget* ADialog = nullptr, const QSslConfiguration* ASslConfiguration = nullptr);

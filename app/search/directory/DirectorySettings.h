#pragma once

#include <QString>

// One stored local tab: a value of section "LastPaths".
struct TLocalTabLine {
    QString Caption;
    QString RootDirectory;
    QString SelectedPath;
    int ShowDrives = 1; // combo position: 0 hidden, 1 below the tree, 2 above
    bool ExcludeOtherBranches = false;
    int ShowFileType = 0;
    QString FileType = QStringLiteral("*.*"); // may itself hold ";"
};

// One stored SFTP tab: a value of section "SFTPConnections". PasswordField is the stored
// form (protected, older scrambled, or empty), never the password itself.
struct TSFTPTabLine {
    QString Caption;
    QString Host;
    int Port = 22;
    QString RootDirectory;
    QString Username;
    QString PasswordField;
    bool SavePassword = false;
    QString PrivateKeyFile;
    bool ShowOutput = true;
};

// Fields are cut at ";" from the left; the last field takes the rest. False for a value
// whose numbers do not read (such a line is skipped, and kept as it is).
bool ParseLocalTabLine(const QString& AValue, TLocalTabLine& ALine);
QString FormatLocalTabLine(const TLocalTabLine& ALine);
bool ParseSFTPTabLine(const QString& AValue, TSFTPTabLine& ALine);
QString FormatSFTPTabLine(const TSFTPTabLine& ALine);

// A stored flag: any non-zero number or "True".
bool ReadStoredBool(const QString& AText, bool& AOk);
bool IsValidPort(int APort);

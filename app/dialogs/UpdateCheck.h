#pragma once

#include <QString>

#include <functional>

class QSslConfiguration;
class QWidget;

// Asks the program's web server for the latest version, offers a package of it, downloads
// it with progress and verifies it. Nothing downloaded is ever opened or run: a package
// that passes is shown in the file manager and the program keeps running.
//
// Server: the build setting SCRIVELLE_UPDATE_SERVER (an https address), overridden by the
// key "Server" of section "Update" in the main settings file. Version page
// "<server>/newversioncheck.php" answers a version with dots; packages lie in
// "<server>/downloads/", an archive's SHA-256 digest beside it ("<package>.sha256", hex
// digits first).

QString UpdateServerAddress();

// The version page's text, at most 65,536 bytes in the ANSI code page; empty when the
// connection, certificate, request or read fails. Only https addresses are asked.
QString GetLatestVersion(const QString& AURL);
// A reply counts only when, trimmed, it is digits and dots beginning with a digit.
bool IsVersionReply(const QString& AReply);

// The package extension of a result of TConfirmDownloadDialog (12 EXE, 4 MSI, 3 Zip,
// 5 7-Zip); empty for any other result.
QString PackageExtension(int AResult);
// The product name without spaces, "32" and the extension ("Scrivelle32.msi").
QString PackageFilename(const QString& AApplicationName, const QString& AExtension);

// Checks an archive against the digest published beside it; installers have no such
// digest and pass. False, with the reason, when the digest cannot be fetched or differs.
bool VerifyPackage(const QString& AFilename, const QString& ADownloadURL, QString& AReason);

void CheckForUpdates(const QString& AApplicationName, const QString& AVersion, bool AShowLatestVersionMessage);

// What the check asks the user and the desktop; tests replace them. Each member left
// empty uses the real dialog.
struct TUpdateCheckHooks {
    std::function<bool(const QString& AText)> AskYesOrNo;
    std::function<int()> ChoosePackage; // TConfirmDownloadDialog::ClassShowModal
    std::function<QString(const QString& ADefaultFilename, const QString& AURL)> Download; // TDownloadURLDialog::Open
    std::function<void(const QString& AFilename)> ShowFile; // OpenExplorerAndSelectFile
    std::function<void(const QString& AText)> ShowInformation;
    std::function<void(const QString& AText)> ShowError;
};
TUpdateCheckHooks& UpdateCheckHooks();

// Extra trusted certificates for the update requests (tests); verification always stays on.
void SetUpdateSslConfiguration(const QSslConfiguration* AConfiguration);
const QSslConfiguration* UpdateSslConfiguration();

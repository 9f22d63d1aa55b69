/*
 * Gives option tests a clean, isolated state. SetUp resets the process-wide application
 * parameters, points them at a fresh temporary folder, and installs an in-memory secret store and
 * a fixed list of file-type texts. TearDown undoes these steps in reverse order. The path helpers
 * name files inside that folder, and the two static helpers prepare file contents or identify a
 * file on disk.
 */
#pragma once

#include "app/foundation/FileUtils.h"
#include "app/foundation/credentials/Crypt.h"
#include "app/foundation/options/FileTypeTexts.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/secrets/SecretStore.h"
#include "tests/app/foundation/FoundationTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// A settings folder of its own, a memory secret store and a small set of file-type
// texts (with the INI text's filter of its own and the six other filters at the end).
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppParams = TAppParams();
        AppParams.IniPath = FDir.path();
        // IniFilename() and SnippetsFilename() repeat this folder and base name, so a change here
        // has to be made there too.
        AppParams.ApplicationIniFilename = QStringLiteral("Scrivelle");
        SetCredentialSecretStore(std::make_unique<TMemorySecretStore>());
        SetFileTypeTextsSource([] {
            return QList<TFileTypeText> {
                { "ABAP", "ABAP files (*.abap)" },
                { "Ada", "Ada files (*.ads, *.adb)" },
                { "C", "C files (*.c;*.h)" },
                { "C++", "C++ files (*.cpp;*.hpp)" },
                { "INI", "INI files (*.ini;*.lng)|*.ini;*.lng" },
                { "SQL - Standard", "SQL files (*.sql)" },
                { "Text", "Text files (*.txt;*.ini)" },
                { "XML", "XML files (*.xml;*.xsd)" },
                { "Macro", "Macro files (*.mcr)|*.mcr" },
                { "Language", "Language files (*.lng)|*.lng" },
                { "Zip", "Zip files (*.zip)|*.zip" },
                { "Exe", "Executable files (*.exe)|*.exe" },
                { "MSI", "Microsoft installer files (*.msi)|*.msi" },
                { "7Zip", "7-Zip files (*.7z)|*.7z" },
            };
        });
    }
    void TearDown() override
    {
        SetFileTypeTextsSource(nullptr);
        SetCredentialSecretStore(nullptr);
        AppParams = TAppParams();
    }

    QString IniFilename() const { return FDir.path() + QStringLiteral("/Scrivelle.ini"); }
    QString SnippetsFilename() const { return FDir.path() + QStringLiteral("/Scrivelle.snippets"); }

    // Puts the UTF-8 byte order mark in front; the text must already be encoded.
    static QByteArray Utf8Ini(const QByteArray& AText) { return QByteArray("\xEF\xBB\xBF") + AText; }
    // Zero stands for a failed stat, so two missing files compare as equal.
    static ino_t Inode(const QString& AFilename)
    {
        struct stat info { };
        return ::stat(QFile::encodeName(AFilename).constData(), &info) == 0 ? info.st_ino : 0;
    }

    // Deletes itself with its contents when the fixture is destroyed, which happens after
    // TearDown.
    QTemporaryDir FDir;
    TErrorCollector FErrors;
};

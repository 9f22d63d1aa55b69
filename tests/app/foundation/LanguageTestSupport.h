#pragma once

#include "app/foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A program file in a temporary folder, with helpers that place language and theme
// files beside it.
class TProgramFolderTest : public testing::Test {
protected:
    void SetUp() override { SetApplicationFilename(FDir.path() + QStringLiteral("/scrivelle")); }
    void TearDown() override { SetApplicationFilename(QString()); }

    QString ProgramFolder() const { return FDir.path() + u'/'; }

    // UTF-16 LE with its byte-order mark, CR LF line breaks, as language files are kept.
    void WriteLanguageFile(const QString& AFileName, const QString& AText)
    {
        QByteArray bytes("\xFF\xFE", 2);
        const QString text = QString(AText).replace(QLatin1String("\n"), QLatin1String("\r\n"));
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        WriteFile(QStringLiteral("Languages/") + AFileName, bytes);
    }

    void WriteFile(const QString& ARelativeName, const QByteArray& ABytes)
    {
        const QString path = ProgramFolder() + ARelativeName;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
    }

private:
    QTemporaryDir FDir;
};

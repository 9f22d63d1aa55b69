#pragma once

// Files that tests write into a scratch folder and whose bytes they read back.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// AName may hold sub-folders; they are made first.
inline QString WriteTestFile(const QTemporaryDir& ADir, const QString& AName, const QByteArray& AContent)
{
    const QString path = ADir.filePath(AName);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(AContent);
    return path;
}

// Empty when the file cannot be read.
inline QByteArray ReadTestFile(const QString& APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

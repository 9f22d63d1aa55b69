/*
 * Checks the file information dialog: how it words sizes and times, what it shows for a real file,
 * and what it leaves blank for a document with no file. The fixture fixes the default locale so
 * that decimal signs are predictable, and the tests compare label texts with values taken from the
 * file system or built by Expected. Static text functions are tested directly first, then reused
 * as the yardstick for the filled labels.
 */
#include "app/dialogs/InformationDialog.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include <sys/stat.h>

namespace {

class InformationDialogs : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // The default locale belongs to the whole process, so it is kept here and put back in
        // TearDown; otherwise later tests would inherit it.
        FLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        QLocale::setDefault(FLocale);
        DialogsFixture::TearDown();
    }
    QLocale FLocale;
};

} // namespace

// The unit words are the language module's ("Bytes", "Kilobyte" ... by key).
QString Expected(const char* ANumber, const char* AUnit, quint64 ASize)
{
    // Gives, for example, "12.33 Kilobyte (12636 Bytes)". QString::number ignores the locale, so
    // the byte count in brackets has no group separators.
    return QLatin1String(ANumber) + u' ' + DialogText(AUnit, AUnit) + QStringLiteral(" (") + QString::number(ASize)
        + u' ' + DialogText("Bytes", "Bytes") + u')';
}

TEST_F(InformationDialogs, SizeTexts)
{
    const struct {
        quint64 Size;
        const char* Number;
        const char* Unit;
    } cases[] = {
        { 0, "0", "Bytes" }, { 1023, "1023", "Bytes" }, { 1024, "1", "Kilobyte" },
        { 12636, "12.33", "Kilobyte" }, // 12.339: cut, not rounded
        { 1536, "1.5", "Kilobyte" }, // no trailing zero
        { 8192, "8", "Kilobyte" }, { 1048575, "1023.99", "Kilobyte" }, { 1048576, "1", "Megabyte" },
        { 1073741824ULL * 5 / 2, "2.5", "Gigabyte" },
        { 18446744073709551615ULL, "17179869183.99", "Gigabyte" }, // no overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(TInformationDialog::SizeText(c.Size), Expected(c.Number, c.Unit, c.Size)) << c.Size;
    // Only the decimal sign follows the locale: 12636 now starts with "12,33", while the exact
    // count in brackets stays plain.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TInformationDialog::SizeText(12636), Expected("12,33", "Kilobyte", 12636));
}

TEST_F(InformationDialogs, RealFile)
{
    const QString name = FDir.filePath(QStringLiteral("five.txt"));
    {
        // The inner block closes the file, so all 5000 bytes are written out before stat and the
        // dialog look at it.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
    }
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &info), 0);
    TInformationDialog dialog;
    dialog.Fill(name, 3, 7, 5000, 5002);
    EXPECT_EQ(dialog.FilenameText(), QStringLiteral("five.txt"));
    EXPECT_EQ(dialog.LocationText(), FDir.path() + u'/');
    EXPECT_EQ(dialog.Value("LabelSizeValue")->text(), Expected("4.88", "Kilobyte", 5000));
    const quint64 onDisk = TInformationDialog::SizeOnDisk(name, 5000);
    // st_blocks counts units of 512 bytes. Where the file system reports none, only the lower
    // bound below is checked.
    if (info.st_blocks > 0) {
        EXPECT_EQ(onDisk, quint64(info.st_blocks) * 512);
    }
    EXPECT_GE(onDisk, 5000u);
    EXPECT_EQ(dialog.Value("LabelSizeOnDiskValue")->text(), TInformationDialog::SizeText(onDisk));
    const QFileInfo file(name);
    EXPECT_EQ(dialog.Value("LabelModifiedValue")->text(), TInformationDialog::TimeText(file.lastModified()));
    // Not every file system records a creation time; without one the label must be empty.
    EXPECT_EQ(dialog.Value("LabelCreatedValue")->text().isEmpty(), !file.birthTime().isValid());
    EXPECT_EQ(dialog.Value("LabelLineCountValue")->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.Value("LabelLengthValue")->text(), QStringLiteral("5002"));
}

TEST_F(InformationDialogs, TimesAreLocal)
{
    const QDateTime utc(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(TInformationDialog::TimeText(utc), TInformationDialog::TimeText(utc.toLocalTime()));
    const QDateTime local = utc.toLocalTime();
    EXPECT_TRUE(TInformationDialog::TimeText(utc).endsWith(QLocale().toString(local.time(), QLocale::LongFormat)));
}

TEST_F(InformationDialogs, NeverSavedDocument)
{
    // A file named like the caption in the working folder must not be picked up.
    const QString previous = QDir::currentPath();
    // The bare caption is a relative name, so it would resolve to the stray file only from this
    // folder.
    QDir::setCurrent(FDir.path());
    QFile stray(QStringLiteral("Untitled 1"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    TInformationDialog dialog;
    dialog.Fill(QStringLiteral("Untitled 1"), 1, 0, 0, 0);
    EXPECT_EQ(dialog.FilenameText(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(dialog.LocationText(), QString());
    for (const char* name :
        { "LabelSizeValue", "LabelSizeOnDiskValue", "LabelCreatedValue", "LabelModifiedValue", "LabelAccessedValue" })
        EXPECT_TRUE(dialog.Value(name)->text().isEmpty()) << name;
    EXPECT_EQ(dialog.Value("LabelLineCountValue")->text(), QStringLiteral("1"));
    QDir::setCurrent(previous);
}

/*
 * Exercises INI persistence through a sample class whose table ties section and key to a default
 * text and a member. The fixture puts the file in a temporary folder, and each test either loads
 * it and compares the members, or saves and inspects what landed on disk. Loading must give every
 * member a value, from the file or else from the table, whatever the text says.
 */
#include "app/foundation/IniPersist.h"

#include "tests/app/foundation/FoundationTestSupport.h"

#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The position of a value is its only link to its name in the array below, so both lists must keep
// the same order.
enum TSampleStyle : uint8_t { ssPlain, ssBold, ssItalic };
const char* const SampleStyleNames[] = { "ssPlain", "ssBold", "ssItalic" };
using TSampleStyles = TSet<TSampleStyle, 3>;

class TSampleSettings {
public:
    int Width() const { return FWidth; }
    void SetWidth(int AValue) { FWidth = AValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { FVisible = AValue; }

    // The starting values differ from the table defaults, apart from FWrap, so a default seen
    // after loading was really assigned.
    int FWidth = -1;
    bool FVisible = false;
    int FCount = -1;
    uint32_t FColor = 0;
    qint64 FSize = -1;
    bool FWrap = false;
    TSampleStyle FStyle = ssItalic;
    double FZoom = -1;
    TSampleStyles FStyles;
    QString FName;
    QChar FMark;

    static const TIniValues& IniValues()
    {
        // Built once, on the first call. The View rows go through getter and setter, the Data rows
        // straight to the member. Two defaults also probe width: 4294967295 does not fit a signed
        // 32-bit integer, and 5000000000 needs more than 32 bits.
        static const TIniValues values = {
            IniValue("View", "Width", "80", &TSampleSettings::Width, &TSampleSettings::SetWidth),
            IniValue("View", "Visible", "True", &TSampleSettings::Visible, &TSampleSettings::SetVisible),
            IniValue("Data", "Count", "3", &TSampleSettings::FCount),
            IniValue("Data", "Color", "4294967295", &TSampleSettings::FColor),
            IniValue("Data", "Size", "5000000000", &TSampleSettings::FSize),
            IniValue("Data", "Wrap", "False", &TSampleSettings::FWrap),
            IniValue("Data", "Style", "ssBold", &TSampleSettings::FStyle, IniEnum<TSampleStyle>(SampleStyleNames)),
            IniValue("Data", "Zoom", "1.5", &TSampleSettings::FZoom),
            IniValue("Data", "Styles", "[ssPlain,ssItalic]", &TSampleSettings::FStyles,
                IniSet<TSampleStyle, 3>(SampleStyleNames)),
            IniValue("Data", "Name", "untitled", &TSampleSettings::FName),
            IniValue("Data", "Mark", "~", &TSampleSettings::FMark),
        };
        return values;
    }
};

class IniPersistTest : public testing::Test {
protected:
    // Returns the path so that a test can write the file inside the argument of Load.
    QString Given(const QByteArray& AContent)
    {
        WriteBytes(Path(), AContent);
        return Path();
    }
    QString Path() const { return FDir.filePath(QStringLiteral("settings.ini")); }

    QTemporaryDir FDir;
    TErrorCollector FErrors;
};

// Repeats the table's defaults as typed values; a default changed in the table must be changed
// here too.
void ExpectDefaults(const TSampleSettings& s)
{
    EXPECT_EQ(s.FWidth, 80);
    EXPECT_TRUE(s.FVisible);
    EXPECT_EQ(s.FCount, 3);
    EXPECT_EQ(s.FColor, 4294967295u);
    EXPECT_EQ(s.FSize, Q_INT64_C(5000000000));
    EXPECT_FALSE(s.FWrap);
    EXPECT_EQ(s.FStyle, ssBold);
    EXPECT_DOUBLE_EQ(s.FZoom, 1.5);
    EXPECT_EQ(s.FStyles, TSampleStyles({ ssPlain, ssItalic }));
    EXPECT_EQ(s.FName, QStringLiteral("untitled"));
    EXPECT_EQ(s.FMark, QChar(u'~'));
}

TEST_F(IniPersistTest, EmptyFileAndNoIniFileGiveTheDefaults)
{
    TSampleSettings fromFile, withoutFile;
    TIniPersist::Load(Path(), &fromFile);
    TIniPersist::NoIniFile(&withoutFile);
    ExpectDefaults(fromFile);
    ExpectDefaults(withoutFile);
    EXPECT_FALSE(QFile::exists(Path())); // loading writes nothing
}

TEST_F(IniPersistTest, LoadsEachKindFromItsText)
{
    TSampleSettings s;
    // Covers lenient spellings: True counts as 1 for an integer, 0 as false, and enum names match
    // in either case. A set may lack its brackets and have spaces around names, while a string
    // keeps its spaces and a character takes the first of several.
    TIniPersist::Load(Given("[View]\r\nWidth=120\r\nVisible=0\r\n"
                            "[Data]\r\nCount=True\r\nColor=16777215\r\nSize=9223372036854775807\r\nWrap=TRUE\r\n"
                            "Style=SSITALIC\r\nZoom=0.25\r\nStyles= ssBold , ssItalic\r\nName= a b \r\nMark=xy\r\n"),
        &s);
    EXPECT_EQ(s.FWidth, 120);
    EXPECT_FALSE(s.FVisible);
    EXPECT_EQ(s.FCount, 1);
    EXPECT_EQ(s.FColor, 16777215u);
    EXPECT_EQ(s.FSize, Q_INT64_C(9223372036854775807));
    EXPECT_TRUE(s.FWrap);
    EXPECT_EQ(s.FStyle, ssItalic);
    EXPECT_DOUBLE_EQ(s.FZoom, 0.25);
    EXPECT_EQ(s.FStyles, TSampleStyles({ ssBold, ssItalic }));
    EXPECT_EQ(s.FName, QStringLiteral(" a b "));
    EXPECT_EQ(s.FMark, QChar(u'x'));
}

TEST_F(IniPersistTest, UnconvertibleTextGivesTheDefaultAndLoadingGoesOn)
{
    struct Case {
        const char* Key;
        const char* Text;
    };
    // 3000000000 exceeds the int maximum of 2147483647, and -1 is below the unsigned range. One
    // unknown name rejects a whole set, so ssBold is not kept from the eighth case.
    const Case cases[] = {
        { "Count", "many" },
        { "Count", "3000000000" },
        { "Color", "-1" },
        { "Size", "1e3" },
        { "Wrap", "yes" },
        { "Style", "ssUnderline" },
        { "Zoom", "wide" },
        { "Styles", "[ssBold,ssStrike]" },
        { "Mark", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        TSampleSettings s;
        // Name comes after the bad key, so reading it proves that loading went on.
        TIniPersist::Load(Given(QByteArray("[Data]\r\n") + c.Key + "=" + c.Text + "\r\nName=after\r\n"), &s);
        TSampleSettings expected;
        TIniPersist::NoIniFile(&expected);
        expected.FName = QStringLiteral("after");
        EXPECT_EQ(s.FCount, expected.FCount);
        EXPECT_EQ(s.FColor, expected.FColor);
        EXPECT_EQ(s.FSize, expected.FSize);
        EXPECT_EQ(s.FWrap, expected.FWrap);
        EXPECT_EQ(s.FStyle, expected.FStyle);
        EXPECT_EQ(s.FZoom, expected.FZoom);
        EXPECT_EQ(s.FStyles, expected.FStyles);
        EXPECT_EQ(s.FMark, expected.FMark);
        EXPECT_EQ(s.FName, QStringLiteral("after"));
    }
}

TEST_F(IniPersistTest, SavesTextFormsAndRoundTripsUnderAnotherLocale)
{
    TSampleSettings s;
    TIniPersist::NoIniFile(&s);
    // Saved with 15 digits, a third comes back about 3.3e-16 too small, more than EXPECT_DOUBLE_EQ
    // tolerates. The check after loading therefore compares with the written digits, not with
    // s.FZoom.
    s.FZoom = 1.0 / 3;
    s.FStyles = { ssBold };
    s.FSize = std::numeric_limits<qint64>::min();
    // The default locale is process-wide, so it is put back at the end. An ASSERT added before
    // that would return early and skip it.
    const QLocale saved;
    // German writes a decimal comma; the file must still get a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TIniPersist::Save(Path(), &s);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QByteArray bytes = ReadBytes(Path());
    EXPECT_TRUE(bytes.contains("Zoom=0.333333333333333\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("Styles=[ssBold]\r\n"));
    EXPECT_TRUE(bytes.contains("Visible=True\r\n"));
    EXPECT_TRUE(bytes.contains("Style=ssBold\r\n"));
    EXPECT_TRUE(bytes.contains("Size=-9223372036854775808\r\n"));

    TSampleSettings loaded;
    TIniPersist::Load(Path(), &loaded);
    EXPECT_DOUBLE_EQ(loaded.FZoom, 0.333333333333333);
    EXPECT_EQ(loaded.FStyles, s.FStyles);
    EXPECT_EQ(loaded.FSize, s.FSize);
    QLocale::setDefault(saved);
}

TEST_F(IniPersistTest, SavingUnchangedValuesLeavesTheFileUntouched)
{
    TSampleSettings s;
    TIniPersist::NoIniFile(&s);
    TIniPersist::Save(Path(), &s);
    QFile file(Path());
    // A day back, because two saves within the same second would look alike below.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    TIniPersist::Save(Path(), &s);
    EXPECT_EQ(QFileInfo(Path()).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

} // namespace

/*
 * Checks how command line switches, the program's location and the per-user configuration folder
 * together decide where the data files lie, and then file masks, folder walks and small file
 * queries. ParseCommandLine fills the global AppParams, and the path functions read it, so a test
 * parses first and asks for paths afterwards. The fixture moves the program file and the
 * configuration root into a temporary folder and puts the process-wide settings back at the end.
 */
#include "app/foundation/FileUtils.h"

#include "platform/runtime/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Puts the parameters into one string, so that a single comparison covers them and a failure shows
// which differs. A field that isn't listed here goes unchecked.
QString Describe(const TAppParams& p)
{
    return QStringLiteral("a=%1 if=%2 c=%3 ip=%4 mi=%5 ini=%6 skin=%7 s=%8")
        .arg(p.ApplicationIniPath)
        .arg(p.ApplicationIniFilename)
        .arg(p.Combine)
        .arg(p.IniPath)
        .arg(p.AllowMultipleInstances)
        .arg(p.UseIni)
        .arg(p.SkinActive)
        .arg(p.SearchText);
}

// The folder is made first, because opening a file for writing doesn't create it. A failed
// assertion leaves only this helper, not the calling test.
void Touch(const QString& APath)
{
    QDir().mkpath(QFileInfo(APath).path());
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A program file in a temporary "bin" folder and a temporary per-user configuration root.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override
    {
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        FOldName = QCoreApplication::applicationName();
        // Keeps the tests away from the user's real settings. The folder itself is not made here,
        // so tests can check when it gets created.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Root() + QStringLiteral("/config")));
        QCoreApplication::setApplicationName(QStringLiteral("Scrivelle"));
        QDir().mkpath(Root() + QStringLiteral("/bin"));
        // Only the folder exists, not the file "ed". Its name is the base of the data files, such
        // as ed.ini.
        SetApplicationFilename(Root() + QStringLiteral("/bin/ed"));
    }
    void TearDown() override
    {
        SetApplicationFilename(QString());
        QCoreApplication::setApplicationName(FOldName);
        qputenv("XDG_CONFIG_HOME", FOldConfig);
        // AppParams is global, so without this the switches of one test would reach the next.
        AppParams = TAppParams();
    }
    QString Root() const { return FDir.path(); }
    QString DataFile(int AKind, const QString& AKey = QString())
    {
        QString path;
        GetDataFilename(AKind, AKey, path);
        return path;
    }

    QTemporaryDir FDir;
    QByteArray FOldConfig;
    QString FOldName;
};

TEST_F(FileUtilsTest, ParsesEverySwitchAndItsShortForm)
{
    const TAppParams defaults;
    struct Case {
        QStringList Arguments;
        std::function<void(TAppParams&)> Expect;
    };
    // Switches are compared without regard to case and as whole words, so "-mix" isn't "-mi". The
    // value starts after the first equals sign, so "-search=a=b" gives "a=b"; a later switch
    // replaces an earlier one, and "-ip" without a value is ignored.
    const Case cases[] = {
        { {}, [](TAppParams&) {} },
        { { "-mi" }, [](TAppParams& p) { p.AllowMultipleInstances = true; } },
        { { "-M" }, [](TAppParams& p) { p.AllowMultipleInstances = true; } },
        { { "-noini" }, [](TAppParams& p) { p.UseIni = false; } },
        { { "-NI" }, [](TAppParams& p) { p.UseIni = false; } },
        { { "-noskin" }, [](TAppParams& p) { p.SkinActive = false; } },
        { { "-ns" }, [](TAppParams& p) { p.SkinActive = false; } },
        { { "-appinipath" }, [](TAppParams& p) { p.ApplicationIniPath = true; } },
        { { "-a" }, [](TAppParams& p) { p.ApplicationIniPath = true; } },
        { { "-inipath=/tmp" }, [](TAppParams& p) { p.IniPath = "/tmp"; } },
        { { "-IP=/a b/c" }, [](TAppParams& p) { p.IniPath = "/a b/c"; } },
        { { "-inifilename=work" }, [](TAppParams& p) { p.ApplicationIniFilename = "work"; } },
        { { "-if=work" }, [](TAppParams& p) { p.ApplicationIniFilename = "work"; } },
        { { "-search=a=b" }, [](TAppParams& p) { p.SearchText = "a=b"; } },
        { { "-s=x" }, [](TAppParams& p) { p.SearchText = "x"; } },
        { { "-combine" }, [](TAppParams& p) { p.Combine = true; } },
        { { "-c" }, [](TAppParams& p) { p.Combine = true; } },
        { { "-s=first", "-s=second" }, [](TAppParams& p) { p.SearchText = "second"; } },
        // Arguments for other parts, and near misses, change nothing here.
        { { "file.txt", "-runcommand", "-addfont=x.ttf", "-mix", "-showcommandlist", "-ip" }, [](TAppParams&) {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        // Left in place on purpose: parsing must start from the defaults and not keep values from
        // an earlier call.
        AppParams.SearchText = QStringLiteral("left over");
        ParseCommandLine(c.Arguments);
        TAppParams expected = defaults;
        c.Expect(expected);
        EXPECT_EQ(Describe(AppParams), Describe(expected));
    }
}

TEST_F(FileUtilsTest, SettingsFileBesideTheProgramIsUsedWhenPresent)
{
    // Must exist before parsing, since that is when the file is looked for. Finding it acts like
    // the -appinipath switch, and the per-user folder is then never made.
    Touch(Root() + QStringLiteral("/bin/ed.ini"));
    ParseCommandLine({});
    EXPECT_TRUE(AppParams.ApplicationIniPath);
    EXPECT_EQ(DataFile(2), Root() + QStringLiteral("/bin/ed.ini"));
    EXPECT_EQ(DataFile(4), Root() + QStringLiteral("/bin/edUni.ini"));
    EXPECT_FALSE(QFileInfo::exists(Root() + QStringLiteral("/config")));
}

TEST_F(FileUtilsTest, DataFilePathsForEachSwitchCombination)
{
    const QString user = Root() + QStringLiteral("/config/Scrivelle/");
    struct Case {
        QStringList Arguments;
        int Kind;
        QString Key;
        QString Expected; // relative to Root() unless absolute
    };
    // An -inipath folder wins over -a. The -inifilename value is cut to its base name, so
    // /elsewhere/work.cfg gives "work", which names both the per-user folder and the file in it;
    // with -inipath it names the file alone. A history key loses its braces and moves the file
    // into History, while without a key the file stays beside the others.
    const Case cases[] = {
        { {}, 2, {}, "/config/Scrivelle/ed.ini" },
        { { "-a" }, 2, {}, "/bin/ed.ini" },
        { { "-if=work" }, 2, {}, "/config/work/work.ini" },
        { { "-if=/elsewhere/work.cfg" }, 4, {}, "/config/work/workUni.ini" },
        { { "-ip=" + Root() + "/ip", "-a" }, 2, {}, "/ip/ed.ini" },
        { { "-ip=" + Root() + "/ip/", "-if=work" }, 8, {}, "/ip/work.snippets" },
        { { "-ip=/tmp" }, 2, {}, "/tmp/ed.ini" },
        { {}, 6, "{0A1B-2C}", "/config/Scrivelle/History/0A1B-2C.history" },
        { {}, 6, {}, "/config/Scrivelle/ed.history" },
        { { "-a" }, 0, {}, "/bin/ed.aichat" },
        { { "-a" }, 1, {}, "/bin/ed.chatgpt" },
        { { "-a" }, 3, {}, "/bin/ed.out" },
        { { "-a" }, 5, {}, "/bin/ed.json" },
        { { "-a" }, 7, {}, "/bin/ed.statements" },
        { { "-a" }, 9, {}, "/bin/ed.bookmarks" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Arguments.join(u' ') + QStringLiteral(" kind %1").arg(c.Kind)).toStdString());
        ParseCommandLine(c.Arguments);
        // The "/tmp" start marks an expected path that is absolute already; the others are
        // completed with the temporary root.
        const QString expected = c.Expected.startsWith(QLatin1String("/tmp")) ? c.Expected : Root() + c.Expected;
        EXPECT_EQ(DataFile(c.Kind, c.Key), expected);
    }
    // Only the per-user folder is created; neither the -inipath folder nor History.
    EXPECT_TRUE(QFileInfo(user).isDir());
    EXPECT_FALSE(QFileInfo::exists(Root() + QStringLiteral("/ip")));
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("History")));

    // The loop ended with -a in force, so the switches are parsed afresh to get the per-user
    // folder again.
    ParseCommandLine({});
    QString hotSaves;
    GetHotSavesPath(hotSaves);
    EXPECT_EQ(hotSaves, user + QStringLiteral("HotSaves/"));
}

// Without their braces the keys are "../x", "a/b", an empty name and "..", none of which names a
// file directly inside History. Kind 10 is one past the last kind in the table above.
TEST_F(FileUtilsTest, RejectsHistoryKeysThatAreNoPlainName)
{
    ParseCommandLine({ "-a" });
    for (const char* key : { "{../x}", "{a/b}", "{}", "{..}" })
        EXPECT_THROW(DataFile(6, QString::fromLatin1(key)), Exception) << key;
    EXPECT_THROW(DataFile(10), Exception);
}

TEST_F(FileUtilsTest, UnusablePerUserFolderRaises)
{
    Touch(Root() + QStringLiteral("/config")); // a file where the folder should be
    // Parsing stands outside the try block because it must not raise; the error comes when a path
    // is asked for and the folder can't be made.
    ParseCommandLine({});
    try {
        DataFile(2);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String("Can't create path "))) << e.what();
    }
}

TEST_F(FileUtilsTest, ProgramFolders)
{
    QString path;
    GetApplicationPath(path);
    EXPECT_EQ(path, Root() + QStringLiteral("/bin/"));
    // Themes are written into the user's folder and read from it before the program's.
    GetThemesPath(path);
    EXPECT_EQ(path, Root() + QStringLiteral("/config/Scrivelle/Themes/"));
    EXPECT_EQ(ThemeFolders(), QStringList({ path, Root() + QStringLiteral("/share/scrivelle/Themes/") }));
    // Once a Themes folder lies beside the program, it takes the place of the one under share.
    QDir().mkpath(Root() + QStringLiteral("/bin/Themes"));
    EXPECT_EQ(ThemeFolders().last(), Root() + QStringLiteral("/bin/Themes/"));

    const QString oldVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.10.3.77"));
    GetFileVersion(QStringLiteral("  "), path);
    EXPECT_EQ(path, QStringLiteral("2.10.3"));
    GetFileVersion(Root() + QStringLiteral("/bin/ed"), path);
    EXPECT_EQ(path, QStringLiteral("Version info not found."));
    QCoreApplication::setApplicationVersion(oldVersion);
}

TEST_F(FileUtilsTest, MasksMatchWithoutCase)
{
    // In "abcabd" against "*abd" the first "ab" is followed by "c", so the star has to be tried
    // again further on, where it covers "abc".
    const struct {
        const char* Name;
        const char* Mask;
        bool Match;
    } cases[] = {
        { "a.txt", "*.txt", true },
        { "A.TXT", "*.txt", true },
        { "a.txt.bak", "*.txt", false },
        { "a.txt", "*", true },
        { "", "*", true },
        { "ab.c", "?b.c", true },
        { "b.c", "?b.c", false },
        { "x.txt", "[xy].txt", true },
        { "z.txt", "[xy].txt", false },
        { "z.txt", "[!xy].txt", true },
        { "m.txt", "[a-p].txt", true },
        { "aXbXc", "a*b*c", true },
        { "abcabd", "*abd", true },
        { "file", "*.*", true }, // every file, with or without an extension
        { "a.txt", "*.*", true },
        { "file", "*.txt", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(QString::fromLatin1(c.Name), QString::fromLatin1(c.Mask)), c.Match)
            << c.Name << " " << c.Mask;
}

TEST_F(FileUtilsTest, FolderWalksListFilesAndSurviveLinkLoops)
{
    const QString a = Root() + QStringLiteral("/a");
    for (const char* name : { "x.txt", "y.TXT", ".hidden.txt", "sub/z.txt", "sub/w.log" })
        Touch(a + u'/' + QLatin1String(name));
    // The link leads from sub back to its own ancestor. A walk that followed it would list the
    // same files again under sub/loop.
    ASSERT_TRUE(QFile::link(a, a + QStringLiteral("/sub/loop")));

    // Cuts the folder and its slash from the paths and sorts them, so the results don't depend on
    // the order of the walk.
    auto files = [&](const QString& AMasks, bool ARecursive) {
        QStringList list;
        GetFiles(a, AMasks, ARecursive, list);
        for (QString& f : list)
            f = f.mid(a.size() + 1);
        list.sort();
        return list;
    };
    EXPECT_EQ(files(QStringLiteral("*.txt"), true), QStringList({ ".hidden.txt", "sub/z.txt", "x.txt", "y.TXT" }));
    EXPECT_EQ(files(QStringLiteral("*.txt"), false), QStringList({ ".hidden.txt", "x.txt", "y.TXT" }));
    EXPECT_EQ(files(QStringLiteral("*.log;x*"), true), QStringList({ "sub/w.log", "x.txt" }));
    // An empty mask takes the five files made above, the hidden one included.
    EXPECT_EQ(files(QString(), true).size(), 5);
    // Folders are separated by semicolons and counted one by one: w.log is found below the first
    // and again in the second, which makes 2.
    EXPECT_EQ(GetFileCount(a + u';' + a + QStringLiteral("/sub"), QStringLiteral("*.log")), 2);

    int calls = 0;
    // The handler returns true to stop. It does so at its second call, so the walk ends there with
    // false and the count stays at 2.
    EXPECT_FALSE(FindFilesRecursive(
        a, QStringLiteral("*.*"), [&](const QString&, const QFileInfo&) { return ++calls == 2; }, true));
    EXPECT_EQ(calls, 2);

    EXPECT_FALSE(GetFileTimeStamp(a + QStringLiteral("/missing")).isValid());
    EXPECT_EQ(GetFileTimeStamp(a + QStringLiteral("/x.txt")).timeSpec(), Qt::LocalTime);
    EXPECT_GT(GetClusterSize(a), 0);
    // A path that doesn't exist gives 0 and no error.
    EXPECT_EQ(GetClusterSize(a + QStringLiteral("/missing/deeper")), 0);
}

} // namespace

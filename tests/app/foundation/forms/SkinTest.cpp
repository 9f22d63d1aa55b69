// Skins: the built-in list with the ".qss" files of a folder added, choosing one, its
// tint, and putting it on the application (twice changes nothing; off gives the
// application its own look back).
#include "app/foundation/forms/Skin.h"
#include "app/foundation/ErrorReport.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString SkinsFolder = QStringLiteral(SCRIVELLE_FIXTURES "/skins");

// Counts the re-polishes a widget goes through.
class TStyleChangeCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::StyleChange || AEvent->type() == QEvent::PaletteChange)
            ++Count;
        return false;
    }
};

struct TLook {
    const QStyle* Style;
    QPalette Palette;
    QString StyleSheet;
    bool operator==(const TLook& AOther) const
    {
        return Style == AOther.Style && Palette == AOther.Palette && StyleSheet == AOther.StyleSheet;
    }
};

TLook CurrentLook()
{
    return { QApplication::style(), QApplication::palette(), qApp->styleSheet() };
}

} // namespace

TEST(Skin, FolderSkinsAddToTheBuiltInOnes)
{
    TSkinManager skin;
    const QStringList builtIn = skin.SkinNames();
    ASSERT_TRUE(builtIn.contains(TSkinManager::DefaultSkinName()));
    EXPECT_EQ(skin.SkinName(), TSkinManager::DefaultSkinName());

    EXPECT_EQ(skin.AddSkinsFromFolder(SkinsFolder), 2); // readme.txt is no skin
    const QStringList names = skin.SkinNames();
    EXPECT_EQ(names.size(), builtIn.size() + 1); // one file replaces the built-in skin of its name
    EXPECT_TRUE(names.contains(QStringLiteral("Harbour")));
    EXPECT_EQ(skin.AddSkinsFromFolder(SkinsFolder + QStringLiteral("/missing")), 0);
    EXPECT_EQ(skin.SkinNames(), names);

    // The palette comment sets the roles it names; an unknown role and a bad colour are skipped.
    skin.SetSkinName(QStringLiteral("harbour"));
    const QPalette p = skin.Palette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor("#102030"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), QColor("#ff8800"));
    EXPECT_EQ(skin.EditColor(), QColor("#0a1420"));
    EXPECT_EQ(skin.EditFontColor(), QColor("#e0f0ff"));
    EXPECT_TRUE(p.color(QPalette::Active, QPalette::Link).isValid());
    EXPECT_TRUE(skin.StyleSheet().contains(QStringLiteral("QToolTip")));

    const TSkin* light = nullptr;
    for (const TSkin& s : skin.Skins())
        if (s.Name == QStringLiteral("Windows 11 light"))
            light = &s;
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->FileName.endsWith(QStringLiteral(".qss")));

    // An unknown name is kept for the settings; the default skin's look stands in.
    TSkinManager other;
    const QPalette fallback = other.Palette();
    other.SetSkinName(QStringLiteral("Gone"));
    EXPECT_EQ(other.SkinName(), QStringLiteral("Gone"));
    EXPECT_EQ(other.Palette(), fallback);
}

// Damaged skin files found by fuzzing the reader: the palette comment may name the role
// enumeration's own count or its no-role member, which are no palette entries; a file
// that cannot be read is left out and reported, once.
TEST(Skin, DamagedSkinFilesAreSkippedNotFatal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteTestFile(dir, QStringLiteral("Counted.qss"), "/*palette:NColorRoles=red*/");
    WriteTestFile(dir, QStringLiteral("NoRole.qss"), "/* palette: NoRole=red NColorGroups=red */");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.txt")), dir.filePath(QStringLiteral("Lost.qss"))));
    QStringList reports;
    SetReportErrorProc([&reports](const QString& AMessage, QWidget*) { reports << AMessage; });

    TSkinManager skin;
    EXPECT_EQ(skin.AddSkinsFromFolder(dir.path()), 2);
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QString& name : { QStringLiteral("Counted"), QStringLiteral("NoRole") }) {
        skin.SetSkinName(name);
        EXPECT_EQ(skin.Palette(), fusion->standardPalette()) << name.toStdString();
    }
    EXPECT_FALSE(skin.SkinNames().contains(QStringLiteral("Lost")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Lost.qss"))) << reports[0].toStdString();
    EXPECT_FALSE(reports[0].contains(QStringLiteral("Counted.qss")));

    skin.AddSkinsFromFolder(dir.path()); // read again (skins reloaded): no second message
    EXPECT_EQ(reports.size(), 1);
    SetReportErrorProc(nullptr);
}

TEST(Skin, TintShiftsThePalette)
{
    QPalette base;
    base.setColor(QPalette::Window, QColor(255, 0, 0));
    base.setColor(QPalette::Base, QColor(128, 128, 128));
    struct Case {
        int Hue, Saturation, Brightness;
        QColor Window, Base;
    } cases[] = {
        { 0, 0, 0, QColor(255, 0, 0), QColor(128, 128, 128) },
        { 360, 0, 0, QColor(255, 0, 0), QColor(128, 128, 128) },
        { 120, 0, 0, QColor(0, 255, 0), QColor(128, 128, 128) }, // greys keep no hue
        { 0, -100, 0, QColor(128, 128, 128), QColor(128, 128, 128) },
        { 0, 0, 100, QColor(255, 255, 255), QColor(255, 255, 255) },
        { 0, 0, -100, QColor(0, 0, 0), QColor(0, 0, 0) },
        { -120, 0, 0, QColor(0, 0, 255), QColor(128, 128, 128) },
    };
    for (const Case& c : cases) {
        const QPalette p = TintPalette(base, c.Hue, c.Saturation, c.Brightness);
        const QColor window = p.color(QPalette::Active, QPalette::Window);
        const QColor baseColor = p.color(QPalette::Active, QPalette::Base);
        EXPECT_LE(std::abs(window.red() - c.Window.red()) + std::abs(window.green() - c.Window.green())
                + std::abs(window.blue() - c.Window.blue()),
            3)
            << c.Hue << " " << c.Saturation << " " << c.Brightness << " " << qPrintable(window.name());
        EXPECT_LE(std::abs(baseColor.red() - c.Base.red()) + std::abs(baseColor.blue() - c.Base.blue()), 3)
            << c.Hue << " " << c.Saturation << " " << c.Brightness;
    }
    TSkinManager skin;
    const QColor plain = skin.EditColor();
    skin.Brightness = 50;
    EXPECT_GT(skin.EditColor().lightness(), plain.lightness());
}

TEST(Skin, ApplyingTwiceChangesNothingAndOffRestoresTheLook)
{
    const TLook before = CurrentLook();
    const QString beforeStyleName = QApplication::style()->name();
    TSkinManager skin;
    skin.Apply(); // never active: nothing happens
    EXPECT_EQ(CurrentLook(), before);

    QWidget widget;
    TStyleChangeCounter counter;
    widget.installEventFilter(&counter);
    skin.SetSkinName(QStringLiteral("Graphite"));
    skin.SetCommonSections(QStringLiteral("[HLTAB]"), QStringLiteral("QLabel { color: red; }"));
    skin.SetActive(true);
    skin.Apply();
    const TLook skinned = CurrentLook();
    EXPECT_NE(skinned.Style, before.Style);
    EXPECT_EQ(skinned.Palette.color(QPalette::Active, QPalette::Base), skin.EditColor());
    EXPECT_TRUE(skinned.StyleSheet.contains(QStringLiteral("QLabel { color: red; }")));
    EXPECT_GT(counter.Count, 0);

    counter.Count = 0;
    skin.Apply();
    EXPECT_EQ(CurrentLook(), skinned);
    EXPECT_EQ(counter.Count, 0);

    skin.SetActive(false);
    skin.Apply();
    // The application's own style comes back as a new object of the same kind.
    EXPECT_EQ(QApplication::style()->name(), beforeStyleName);
    EXPECT_EQ(QApplication::palette(), before.Palette);
    EXPECT_EQ(qApp->styleSheet(), before.StyleSheet);
}

/*
 * Checks how language files are parsed, edited and written back, and how the tree model presents
 * them. Loading lists the sections in sorted order. The keys of a section are gathered into one
 * row per component only when it is filled, either by FillSection or by the model's fetchMore.
 * Edits go through SetCell or setData and reach the disk in Save, which must leave everything else
 * in the file as it was. Several tests therefore read the raw text afterwards instead of trusting
 * the loaded object.
 */
#include "app/dialogs/toolwindows/LanguageFile.h"
#include "app/dialogs/toolwindows/LanguageEditorModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QDir>

namespace {

// A small language file as the program's: UTF-16 LE with mark.
const char16_t* const Sample = u"[TMainForm]\r\n"
                               u"ActionSave=Speichern\r\n"
                               u"ActionSave:h=Datei speichern\r\n"
                               u"ActionSave:t=Not translated\r\n"
                               u"ActionSave:s=Ctrl+S\r\n"
                               u"EditSearch:th=Suchen\r\n"
                               u"actionsave:s2=F2\r\n"
                               u"[Zeta Frame]\r\n"
                               u"LabelX=X\r\n"
                               u"LabelX:h=Hint of X\r\n"
                               u"[AboutDialog]\r\n"
                               u"ButtonOK=OK\r\n"
                               u"ButtonOK:h=Close\r\n";

// Each test starts with the sample written to Deutsch.lng in its own temporary folder. Write and
// Read both work on the path in FName, so a test can replace the file's contents, or point FName
// elsewhere to look at another file.
class LanguageFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FName = FDir.filePath(QStringLiteral("Deutsch.lng"));
        Write(QString::fromUtf16(Sample));
    }
    void Write(const QString& AText)
    {
        QFile file(FName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xFE");
        // The size is counted in UTF-16 units, hence the factor of two for bytes.
        file.write(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2);
    }
    QString Read() const
    {
        QFile file(FName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The two bytes of the mark are skipped, so the text starts at the first section header.
        const QByteArray bytes = file.readAll().mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }
    // Sections are sorted after loading, so tests look them up by name and not by their place in
    // the file. The comparison respects case, and -1 means there is no such section.
    int SectionIndex(const TLanguageFile& AFile, const char* AName) const
    {
        for (int i = 0; i < AFile.Sections().size(); ++i)
            if (AFile.Sections()[i].Name == QLatin1String(AName))
                return i;
        return -1;
    }

    QTemporaryDir FDir;
    QString FName;
};

} // namespace

TEST(LanguageFileKeys, NamesColumnsAndImages)
{
    const struct {
        const char* Key;
        const char* Name;
        TLanguageColumn Column;
    } keys[] = { { "Button", "Button", lcCaption }, { "Button:h", "Button", lcHint }, { "Edit:th", "Edit", lcTextHint },
        { "Action:s", "Action", lcShortcut }, { "Action:s2", "Action", lcSecondaryShortcut },
        { "Action:t", "Action", lcState },
        // A suffix counts only at the end of the key.
        { "A:sB:s", "A:sB", lcShortcut }, { "A:hB", "A:hB", lcCaption }, { "A:tB:th", "A:tB", lcTextHint },
        { "X:h:s", "X:h", lcShortcut }, { "H :h", "H ", lcHint }, { ":h", "", lcHint } };
    // Just one suffix is taken off, and only from the end. "X:h:s" is therefore the shortcut of a
    // component called "X:h", while "A:hB" has no suffix at all and is a caption.
    for (const auto& k : keys) {
        EXPECT_EQ(TLanguageFile::KeyName(QLatin1String(k.Key)), QLatin1String(k.Name)) << k.Key;
        EXPECT_EQ(TLanguageFile::KeyColumn(QLatin1String(k.Key)), k.Column) << k.Key;
    }
    // Names whose keys cannot be written back as they were read.
    const struct {
        const char* Name;
        bool Writable;
    } names[] = { { "A:sB", true }, { "Label X", true }, { "", false }, { "H ", false }, { "H\t", false },
        { "X:h", false }, { "X:s2", false } };
    // A caption is stored under the bare name, so a component called "X:h" would be read back as
    // the hint of X. "A:sB" is fine because its suffix is not at the end. An empty name or one
    // ending in white space is refused too.
    for (const auto& n : names)
        EXPECT_EQ(TLanguageFile::NameProblem(QLatin1String(n.Name)).isEmpty(), n.Writable) << n.Name;
    const struct {
        const char* Section;
        int Image;
    } images[] = { { "About Language File", 0 }, { "TAboutDialog", 1 }, { "TMainForm", 2 }, { "OptionsFrame", 3 },
        { "Messages", 4 }, { "AskYesOrNo", 4 }, { "FileTypes", 5 }, { "Constants", 6 }, { "mainform", 6 } };
    // Case counts here: "TMainForm" has an image of its own, while "mainform" gets the same one as
    // "Constants".
    for (const auto& i : images)
        EXPECT_EQ(TLanguageFile::SectionImageIndex(QLatin1String(i.Section)), i.Image) << i.Section;
}

TEST_F(LanguageFileTest, SectionsSortedAndFilledOnDemand)
{
    TLanguageFile file;
    ASSERT_TRUE(file.Load(FName));
    ASSERT_EQ(file.Sections().size(), 3);
    EXPECT_EQ(file.Sections()[0].Name, QStringLiteral("AboutDialog"));
    EXPECT_EQ(file.Sections()[2].Name, QStringLiteral("Zeta Frame"));
    const int main = SectionIndex(file, "TMainForm");
    // The state of a section is known from loading alone, here because of the "ActionSave:t" line,
    // although its rows are still empty.
    EXPECT_EQ(file.Sections()[main].State, QStringLiteral("Translation needed"));
    EXPECT_TRUE(file.Sections()[0].State.isEmpty());
    EXPECT_TRUE(file.Sections()[main].Keys.isEmpty());

    file.FillSection(main);
    const auto& keys = file.Sections()[main].Keys;
    // Six lines of the section become two rows. Names are joined without regard to case, and the
    // spelling met first is the one shown.
    ASSERT_EQ(keys.size(), 2); // "actionsave:s2" joins ActionSave
    EXPECT_EQ(keys[0].Value[lcObject], QStringLiteral("ActionSave"));
    EXPECT_EQ(keys[0].Value[lcCaption], QStringLiteral("Speichern"));
    EXPECT_EQ(keys[0].Value[lcHint], QStringLiteral("Datei speichern"));
    EXPECT_EQ(keys[0].Value[lcShortcut], QStringLiteral("Ctrl+S"));
    EXPECT_EQ(keys[0].Value[lcSecondaryShortcut], QStringLiteral("F2"));
    EXPECT_EQ(keys[0].Value[lcState], QStringLiteral("Not translated"));
    EXPECT_EQ(keys[1].Value[lcTextHint], QStringLiteral("Suchen"));
    EXPECT_FALSE(file.Load(FDir.filePath(QStringLiteral("missing.lng"))));
}

TEST_F(LanguageFileTest, SavingWritesDeletesAndLeavesTheRest)
{
    TLanguageFile file;
    ASSERT_TRUE(file.Load(FName));
    const int main = SectionIndex(file, "TMainForm");
    const int about = SectionIndex(file, "AboutDialog");
    file.FillSection(main);
    file.FillSection(about);
    // Setting the text a cell already holds returns false and does not mark the file as modified.
    EXPECT_FALSE(file.SetCell(main, 0, lcCaption, QStringLiteral("Speichern"))); // unchanged
    EXPECT_FALSE(file.Modified());
    const QString longText(3000, u'x'); // never cut
    ASSERT_TRUE(file.SetCell(main, 0, lcCaption, longText));
    // An edit replaces the "Not translated" state of the row by "Changed".
    EXPECT_EQ(file.Sections()[main].Keys[0].Value[lcState], QStringLiteral("Changed"));
    // While there are unsaved edits, Filename carries a trailing tilde, so it is not a usable path
    // until Save has removed it.
    EXPECT_TRUE(file.Filename().endsWith(u'~'));
    ASSERT_TRUE(file.SetCell(about, 0, lcHint, QStringLiteral("   "))); // blank: the key goes
    // This component had no text hint, so saving has to add a new key and keep the spaces on both
    // sides.
    ASSERT_TRUE(file.SetCell(about, 0, lcTextHint, QStringLiteral(" spaced "))); // written untrimmed

    QString error;
    ASSERT_TRUE(file.Save(error)) << error.toStdString();
    EXPECT_EQ(file.Filename(), FName);
    EXPECT_FALSE(file.Modified());
    // Saving clears the "Changed" state. The old ":t" key goes from the file as well, or the entry
    // would be reported as untranslated on the next load.
    EXPECT_TRUE(file.Sections()[main].Keys[0].Value[lcState].isEmpty());
    // The text is read from disk, which also shows that the Zeta section, never filled here, was
    // left as it stood.
    const QString text = Read();
    EXPECT_TRUE(text.contains(QStringLiteral("ActionSave=") + longText));
    EXPECT_FALSE(text.contains(QStringLiteral("ActionSave:t=")));
    EXPECT_FALSE(text.contains(QStringLiteral("ButtonOK:h=")));
    EXPECT_TRUE(text.contains(QStringLiteral("ButtonOK:th= spaced ")));
    // A section never opened keeps its keys and their order.
    EXPECT_TRUE(text.contains(QStringLiteral("[Zeta Frame]\r\nLabelX=X\r\nLabelX:h=Hint of X")));
}

TEST_F(LanguageFileTest, FailedSaveKeepsTheEdits)
{
    TLanguageFile file;
    ASSERT_TRUE(file.Load(FName));
    // Index 0 is AboutDialog, which sorts first although it is last in the file.
    file.FillSection(0);
    ASSERT_TRUE(file.SetCell(0, 0, lcCaption, QStringLiteral("Okay")));
    // No folder can have this name while a file holds it, so a save to a path below it fails
    // whatever rights the user has.
    QFile blocker(FDir.filePath(QStringLiteral("blocker"))); // a file where a folder would be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(file.Save(error, FDir.filePath(QStringLiteral("blocker/Deutsch.lng"))));
    EXPECT_FALSE(error.isEmpty());
    // After a failed save the edit, its state and the tilde must all remain, so that the user can
    // try again. The file on disk still holds the old caption.
    EXPECT_TRUE(file.Modified());
    EXPECT_TRUE(file.Filename().endsWith(u'~'));
    EXPECT_EQ(file.Sections()[0].Keys[0].Value[lcState], QStringLiteral("Changed"));
    EXPECT_TRUE(Read().contains(QStringLiteral("ButtonOK=OK")));
    // Another place takes the whole file with the edits.
    const QString copy = FDir.filePath(QStringLiteral("user/Deutsch.lng"));
    QDir().mkpath(FDir.filePath(QStringLiteral("user")));
    // The second save names a different target. It must write the complete file, including
    // sections that were never filled, and not just the edited key.
    ASSERT_TRUE(file.Save(error, copy));
    EXPECT_EQ(file.Filename(), copy);
    // Read uses FName, so it is pointed at the copy before the text is checked.
    FName = copy;
    const QString text = Read();
    EXPECT_TRUE(text.contains(QStringLiteral("ButtonOK=Okay")));
    EXPECT_TRUE(text.contains(QStringLiteral("LabelX:h=Hint of X")));
}

// Damaged files: a section written twice is one section to the settings store, and a
// line "=text" names no component, so no key can carry an edit of it.
TEST_F(LanguageFileTest, DamagedFilesLoseNoEdit)
{
    // The store reads and writes the last copy of a section.
    Write(QStringLiteral("[TMainForm]\r\nActionSave=Erste\r\n"
                         "[Zeta]\r\nX=1\r\n[tmainform]\r\nActionSave=Speichern\r\n=lost\r\n"));
    TLanguageEditorModel model;
    ASSERT_TRUE(model.Load(FName));
    // This is a reference to the file inside the model, so edits made through it and flags asked
    // of the model concern the same rows.
    TLanguageFile& file = model.File();
    // The three headers give two sections, because "[tmainform]" differs from "[TMainForm]" only
    // in case. The merged section keeps the first spelling, which the lookup by name relies on.
    ASSERT_EQ(file.Sections().size(), 2);
    const int main = SectionIndex(file, "TMainForm");
    const QModelIndex section = model.index(main, 0);
    model.fetchMore(section);
    const auto& keys = file.Sections()[main].Keys;
    // One row is ActionSave and the other stands for the line "=lost", which has a value but no
    // name.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[1].Value[lcCaption], QStringLiteral("lost"));
    EXPECT_EQ(keys[1].Value[lcState], TLanguageFile::NotWritableText());
    // The row is locked at both levels: the view cannot start an edit, and SetCell refuses one
    // made directly, without marking the file as modified.
    EXPECT_FALSE(model.flags(model.index(1, lcCaption, section)) & Qt::ItemIsEditable);
    EXPECT_FALSE(file.SetCell(main, 1, lcCaption, QStringLiteral("edit")));
    EXPECT_FALSE(file.Modified());

    ASSERT_TRUE(file.SetCell(main, 0, lcCaption, QStringLiteral("Sichern")));
    QString error;
    ASSERT_TRUE(file.Save(error)) << error.toStdString();
    // A fresh object reads the file, so the edit is seen only if it was written to the copy of the
    // section that loading uses.
    TLanguageFile again;
    ASSERT_TRUE(again.Load(FName));
    const int reread = SectionIndex(again, "TMainForm");
    again.FillSection(reread);
    EXPECT_EQ(again.Sections()[reread].Keys[0].Value[lcCaption], QStringLiteral("Sichern"));
    EXPECT_TRUE(Read().contains(QStringLiteral("\r\n=lost\r\n")));
}

TEST_F(LanguageFileTest, ModelFetchesSectionsOnExpand)
{
    TLanguageEditorModel model;
    ASSERT_TRUE(model.Load(FName));
    EXPECT_EQ(model.rowCount(), 3);
    const QModelIndex main = model.index(SectionIndex(model.File(), "TMainForm"), 0);
    // The section claims children while its row count is still 0. The view then offers to expand
    // it, and expanding triggers the fetch.
    EXPECT_TRUE(model.hasChildren(main));
    EXPECT_TRUE(model.canFetchMore(main));
    EXPECT_EQ(model.rowCount(main), 0);
    model.fetchMore(main);
    EXPECT_EQ(model.rowCount(main), 2);
    // Once filled, a section must not offer to fetch again.
    EXPECT_FALSE(model.canFetchMore(main));
    const QModelIndex caption = model.index(0, lcCaption, main);
    EXPECT_TRUE(model.flags(caption) & Qt::ItemIsEditable);
    // Component names and section rows are fixed, and only the text cells of a component can be
    // edited.
    EXPECT_FALSE(model.flags(model.index(0, lcObject, main)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(main) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.data(model.index(0, 0, main), Qt::ForegroundRole).isValid()); // a state: coloured
    // The second row, EditSearch, has no state and so gets no colour of its own.
    EXPECT_FALSE(model.data(model.index(1, 0, main), Qt::ForegroundRole).isValid());
    bool modified = false;
    // The callback is how the owner learns of an edit made through setData. It refers to a local
    // variable, so the model must not call it after this test ends.
    model.OnModified = [&] { modified = true; };
    EXPECT_TRUE(model.setData(caption, QStringLiteral("Sichern")));
    EXPECT_TRUE(modified);
    EXPECT_EQ(model.data(caption).toString(), QStringLiteral("Sichern"));

    const QStringList shortcuts = TLanguageEditorDelegate::ShortcutTexts(QStringLiteral("Ctrl+S"));
    // The shortcut in use is put at the front of the choices, ahead of the entries that run from
    // Ctrl+A to Shift+Ins, and it counts towards the 112.
    ASSERT_EQ(shortcuts.size(), 112);
    EXPECT_EQ(shortcuts[0], QStringLiteral("Ctrl+S"));
    EXPECT_EQ(shortcuts[1], QStringLiteral("Ctrl+A"));
    EXPECT_EQ(shortcuts.last(), QStringLiteral("Shift+Ins"));
}

// Keys that hold a suffix inside, or a space before it: every edit reaches the key it was
// read from, and a row that cannot be written back as it stands says so and is left alone.
TEST_F(LanguageFileTest, OddKeysLoseNoEdit)
{
    Write(QStringLiteral("[TForm]\r\nA:sB:s=Ctrl+B\r\nAB=Caption of AB\r\nH=Caption of H\r\nH :h=odd hint\r\n"));
    TLanguageEditorModel model;
    ASSERT_TRUE(model.Load(FName));
    TLanguageFile& file = model.File();
    const QModelIndex section = model.index(0, 0);
    model.fetchMore(section);
    const auto& keys = file.Sections()[0].Keys;
    // The four lines give four rows. "A:sB" is not joined with "AB", and "H " with its space is
    // not joined with "H".
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys[0].Value[lcObject], QStringLiteral("A:sB"));
    EXPECT_EQ(keys[0].Value[lcShortcut], QStringLiteral("Ctrl+B"));
    EXPECT_EQ(keys[3].Value[lcObject], QStringLiteral("H "));
    EXPECT_FALSE(keys[3].Writable());
    // The row shows its own problem text as its state, so the user can see why it is locked.
    EXPECT_EQ(keys[3].Value[lcState], keys[3].Problem);
    EXPECT_FALSE(model.flags(model.index(3, lcHint, section)) & Qt::ItemIsEditable);

    // This component had only a shortcut, so its caption needs a new key made from the full name
    // "A:sB".
    ASSERT_TRUE(file.SetCell(0, 0, lcCaption, QStringLiteral("Caption of A:sB")));
    ASSERT_TRUE(file.SetCell(0, 2, lcCaption, QStringLiteral("New caption of H")));
    QString error;
    ASSERT_TRUE(file.Save(error)) << error.toStdString();
    const QString text = Read();
    EXPECT_TRUE(text.contains(QStringLiteral("A:sB=Caption of A:sB\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("A:sB:s=Ctrl+B\r\n")));
    // Taking ":s" out of the middle of "A:sB:s" would give "AB:s" and hand the shortcut to another
    // component.
    EXPECT_FALSE(text.contains(QStringLiteral("AB:s"))); // AB gained no shortcut
    EXPECT_TRUE(text.contains(QStringLiteral("AB=Caption of AB\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("H=New caption of H\r\n"))) << text.toStdString();
    // The locked line must come through the save unchanged, and the new caption of H must not end
    // up in it.
    EXPECT_TRUE(text.contains(QStringLiteral("H :h=odd hint\r\n")));
}

TEST_F(LanguageFileTest, DamagedOrMissingFileIsRefusedWithTheReason)
{
    TLanguageFile file;
    // A good file is loaded first, so that each refused load can be checked for leaving it in
    // place.
    ASSERT_TRUE(file.Load(FName));
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        { "utf8.lng", QByteArray("[TMainForm]\r\nActionSave=Save\r\n") }, // read as UTF-16: no section
        { "odd.lng", QByteArray("\xFF\xFE[\0T\0]\0\r", 9) }, // cut inside a character
    };
    for (const auto& c : cases) {
        const QString path = FDir.filePath(QLatin1String(c.Name));
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(c.Bytes);
        // Closing flushes the bytes, so Load sees the whole damaged file.
        damaged.close();
        QString error;
        EXPECT_FALSE(file.Load(path, &error)) << c.Name;
        // The reason must name the file, since the message may be all the user gets to see.
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(file.Filename(), FName) << c.Name; // the file loaded before stays
        EXPECT_EQ(file.Sections().size(), 3);
    }
    QString error;
    // A missing file is reported in the same way as a damaged one, by a false result together with
    // a text.
    EXPECT_FALSE(file.Load(FDir.filePath(QStringLiteral("missing.lng")), &error));
    EXPECT_FALSE(error.isEmpty());
}

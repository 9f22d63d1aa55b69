/*
 * Checks a module that hands out built-in texts, highlighter definitions and colour themes by name
 * or index. Language files replace single texts on top of the built-in ones, and a read also
 * reaches the Inkory texts and the buttons of Qt dialogs, which live outside the module. Themes
 * can come from a folder as well, where a file wins over a built-in theme of the same name.
 * Unknown names and indexes yield empty texts or empty streams, and names that lead out of the
 * folders are ignored.
 */
#include "app/foundation/LanguageDataModule.h"

#include "app/foundation/LanguageTranslator.h"

#include "LanguageTestSupport.h"
#include "inkory/core/util/InkoryTexts.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QIODevice>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The test framework builds a new fixture for each test, so every test starts with a fresh FModule
// holding the built-in texts.
class LanguageDataModuleTest : public TProgramFolderTest {
protected:
    void TearDown() override
    {
        // The Inkory texts outlive FModule. Without this reset, the Finnish "Ylin rivi: %d" from
        // one test would still be there when another expects "Top line: %d".
        ResetInkoryTexts();
        TProgramFolderTest::TearDown();
    }
    TLanguageDataModule FModule;
};

TEST_F(LanguageDataModuleTest, HoldersStartWithTheBuiltInTexts)
{
    // Count is the full number of entries in the holder. A null Text means that only the presence
    // of the name is checked, as for the long JSON definitions.
    struct TCase {
        TMyMultiStringHolder* Holder;
        int Count;
        QString Name;
        QString Text;
    };
    // The counts are exact, so adding or removing a built-in text means changing its number here.
    // The indexes used in later tests depend on them too: 134 languages make 133 the last valid
    // index.
    const TCase cases[] = {
        { FModule.MultiStringHolderYesOrNo(), 17, QStringLiteral("ReplaceOccurence"),
            QStringLiteral("Replace this occurence of ''%s'' to \"%s\"?") },
        { FModule.MultiStringHolderMessage(), 9, QStringLiteral("AIChatWelcome"),
            QStringLiteral("How can I help you today?") },
        { FModule.MultiStringHolderErrorMessage(), 17, QStringLiteral("LengthOfSecretKey"),
            QStringLiteral("Length of secret key must be %d for %d bits key size.") },
        { FModule.MultiStringHolderWarningMessage(), 1, QStringLiteral("FileAccessError"),
            QStringLiteral("File %s access error.") },
        { FModule.MultiStringHolderConstant(), 184, QStringLiteral("Extended"),
            QStringLiteral("Extended - \\n, \\t, \\0") },
        { FModule.MultiStringHolderConvertConstant(), 151, QStringLiteral("UKPottle"), QStringLiteral("UK Pottles") },
        { FModule.MultiStringHolderFileTypes(), 109, QStringLiteral("7Zip"),
            QStringLiteral("7-Zip files (*.7z)|*.7z") },
        { FModule.MultiStringHolderColorConstant(), 53, QStringLiteral("SNameGradientInactiveCaption"),
            QStringLiteral("Gradien Inactive Caption") },
        { FModule.MultiStringHolderDialogConstant(), 19, QStringLiteral("SMsgDlgNoToAll"),
            QStringLiteral("N&o to All") },
        { FModule.MultiStringHolderHighlighterColorTheme(), 24, QStringLiteral("Windows 11 Dark"), QString() },
        { FModule.MultiStringHolderHighlighter(), 112, QStringLiteral("Zig"), QString() },
        { FModule.MultiStringHolderGoogleLanguages(), 134, QStringLiteral("Portuguese (Portugal, Brazil)"),
            QStringLiteral("pt") },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(c.Holder->MultipleStrings()->Count(), c.Count);
        // Stops the test if the name is missing, before its text is compared.
        ASSERT_NE(c.Holder->GetItemByName(c.Name), nullptr);
        // Tests for null, not empty: a case with an empty but non-null text would still be
        // compared.
        if (!c.Text.isNull()) {
            EXPECT_EQ(c.Holder->GetStringByName(c.Name), c.Text);
        }
    }
}

TEST_F(LanguageDataModuleTest, GettersTrimAndMissNamesQuietly)
{
    // The built-in question is followed by an empty line, which the getter drops.
    EXPECT_TRUE(FModule.MultiStringHolderYesOrNo()
                    ->GetStringByName(QStringLiteral("CheckInternationalCharacters"))
                    .endsWith(u'\n'));
    // The name is given in lower case, yet must find the same entry as above.
    EXPECT_TRUE(FModule.GetYesOrNoMessage(QStringLiteral("checkinternationalcharacters"))
                    .endsWith(QLatin1String("Save anyway?")));
    EXPECT_EQ(FModule.GetConstant(QStringLiteral("PreviewPage")), QStringLiteral("Page: %d of %d"));
    EXPECT_EQ(FModule.GetMessage(QStringLiteral("LatestVersion")), QStringLiteral("You are using the latest version."));
    EXPECT_EQ(FModule.GetErrorMessage(QStringLiteral("EnterPath")), QStringLiteral("Enter path."));
    EXPECT_EQ(FModule.GetWarningMessage(QStringLiteral("FileAccessError")), QStringLiteral("File %s access error."));
    EXPECT_EQ(FModule.GetConvertConstant(QStringLiteral("Knot")), QStringLiteral("Knot"));
    // The 7Zip entry above is held as "7-Zip files (*.7z)|*.7z", with the mask repeated after a
    // bar. The texts expected from this getter end before such a bar.
    EXPECT_EQ(FModule.GetFileTypes(QStringLiteral("Command File")), QStringLiteral("Command files (*.cf)"));
    // Untitled exists among the constants but not among the messages, so a getter must search its
    // own holder only. An empty name is a miss as well.
    for (const QString& missing : { FModule.GetConstant(QStringLiteral("NoSuchKey")),
             FModule.GetMessage(QStringLiteral("Untitled")), FModule.GetFileTypes(QString()) })
        EXPECT_TRUE(missing.isEmpty());
}

TEST_F(LanguageDataModuleTest, FileTypesListTheRightMasks)
{
    // A type with several masks lists them in one pair of brackets, separated by semicolons, and
    // the lower-case json finds the JSON entry.
    EXPECT_EQ(FModule.GetFileTypes(QStringLiteral("Rust")), QStringLiteral("Rust files (*.rs)"));
    EXPECT_EQ(FModule.GetFileTypes(QStringLiteral("Modula-3")), QStringLiteral("Modula-3 files (*.m3;*.i3;*.ig;*.mg)"));
    EXPECT_EQ(FModule.GetFileTypes(QStringLiteral("json")), QStringLiteral("JSON files (*.json)"));
}

TEST_F(LanguageDataModuleTest, MachineTranslationLanguagesByIndexAndName)
{
    // Index and name lead to the same entries: index 0 gives the name Afrikaans and the code af.
    EXPECT_EQ(FModule.GetGoogleLanguageNameByIndex(0), QStringLiteral("Afrikaans"));
    EXPECT_EQ(FModule.GetGoogleLanguageByIndex(0), QStringLiteral("af"));
    EXPECT_EQ(FModule.GetGoogleLanguageNameByIndex(133), QStringLiteral("Zulu"));
    EXPECT_EQ(FModule.GetGoogleLanguageByName(QStringLiteral("Meiteilon (Manipuri)")), QStringLiteral("mni-Mtei"));
    // 134 is the first index past the end and -1 lies before the start; both give an empty text,
    // as does an unknown name.
    EXPECT_TRUE(FModule.GetGoogleLanguageByIndex(134).isEmpty());
    EXPECT_TRUE(FModule.GetGoogleLanguageNameByIndex(-1).isEmpty());
    EXPECT_TRUE(FModule.GetGoogleLanguageByName(QStringLiteral("Klingon")).isEmpty());
}

TEST_F(LanguageDataModuleTest, KeptTextsAreSharedNotCopiedPerCall)
{
    // Bound by reference, so that the addresses can be compared: two equal copies would pass a
    // text comparison but not this one.
    const QString& first = FModule.GetPConstant(QStringLiteral("Untitled"));
    const QString& again = FModule.GetPConstant(QStringLiteral("Untitled"));
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first, QStringLiteral("Untitled"));
    // The UTF-16 data ends in a zero, so the kept text can also serve where a terminated string is
    // expected.
    EXPECT_EQ(first.utf16()[first.size()], 0);
    EXPECT_EQ(FModule.GetPDialog(4), QStringLiteral("&Yes"));
    EXPECT_EQ(FModule.GetPColor(0), QStringLiteral("Black"));
    // 52 is the last of the 53 colours, while 19 in the next check is one past the last of the 19
    // dialog texts.
    EXPECT_EQ(FModule.GetPColor(52), QStringLiteral("Custom..."));
    EXPECT_TRUE(FModule.GetPDialog(19).isEmpty());
    // A text kept before a language change stays valid after it.
    WriteLanguageFile(QStringLiteral("Deutsch.lng"), QStringLiteral("[Constant]\nUntitled=Unbenannt\n"));
    FModule.ReadLanguageFile(QStringLiteral("Deutsch"));
    // The new text must get an object of its own. Were it assigned over the old one, first would
    // now read Unbenannt, and were the old one freed, first would dangle.
    EXPECT_EQ(FModule.GetPConstant(QStringLiteral("Untitled")), QStringLiteral("Unbenannt"));
    EXPECT_EQ(first, QStringLiteral("Untitled"));
}

TEST_F(LanguageDataModuleTest, LanguageFilesLayerOverEachOther)
{
    // The spaces around Kyllä must be gone from the getter's result, and NotAKey, which no
    // built-in text has, must not become a new entry.
    WriteLanguageFile(QStringLiteral("A.lng"),
        QStringLiteral("[Constant]\nUntitled=Nimetön\nYes= Kyllä \nNotAKey=x\n[Message]\nLatestVersion=A latest\n"));
    // Section and key are in lower case here and still have to match. That No changes to Nej shows
    // the section was read, so Untitled survives because its value is empty, not because the
    // section was missed.
    WriteLanguageFile(QStringLiteral("B.lng"), QStringLiteral("[constant]\nuntitled=\nNo=Nej\n"));
    FModule.ReadLanguageFile(QStringLiteral("A"));
    EXPECT_EQ(FModule.GetConstant(QStringLiteral("Untitled")), QStringLiteral("Nimetön"));
    EXPECT_EQ(FModule.GetConstant(QStringLiteral("Yes")), QStringLiteral("Kyllä"));
    EXPECT_EQ(FModule.GetMessage(QStringLiteral("LatestVersion")), QStringLiteral("A latest"));
    EXPECT_TRUE(FModule.GetConstant(QStringLiteral("NotAKey")).isEmpty());
    // B's empty value and its missing keys leave what A gave.
    FModule.ReadLanguageFile(QStringLiteral("B"));
    EXPECT_EQ(FModule.GetConstant(QStringLiteral("Untitled")), QStringLiteral("Nimetön"));
    EXPECT_EQ(FModule.GetConstant(QStringLiteral("Yes")), QStringLiteral("Kyllä"));
    EXPECT_EQ(FModule.GetConstant(QStringLiteral("No")), QStringLiteral("Nej"));
}

TEST_F(LanguageDataModuleTest, MissingOrUnsafeLanguagesChangeNothing)
{
    FModule.ReadLanguageFile(QStringLiteral("English")); // no Languages folder at all
    EXPECT_EQ(InkoryText(itTopLine), QStringLiteral("Top line: %d"));
    // From here on the folder exists, so the English file itself is what is missing in the loop.
    WriteLanguageFile(QStringLiteral("Other.lng"), QStringLiteral("[Constant]\nUntitled=Other\n"));
    // This file and the next exist where the names below lead, so an unchanged text means that the
    // name was turned down, not that nothing was found there.
    WriteLanguageFile(QStringLiteral("../Outside.lng"), QStringLiteral("[Constant]\nUntitled=Outside\n"));
    WriteLanguageFile(QStringLiteral("Sub/Inner.lng"), QStringLiteral("[Constant]\nUntitled=Inner\n"));
    // Besides a missing file and an empty name, the list has parent and subfolder paths with
    // slashes, one with a backslash, which separates folders on Windows, and one that hides the
    // step up behind a valid file name.
    for (const QString& name : { QStringLiteral("English"), QString(), QStringLiteral("../Outside"),
             QStringLiteral("Sub/Inner"), QStringLiteral("..\\Outside"), QStringLiteral("Other.lng/..") }) {
        SCOPED_TRACE(name.toStdString());
        FModule.ReadLanguageFile(name);
        EXPECT_EQ(FModule.GetConstant(QStringLiteral("Untitled")), QStringLiteral("Untitled"));
        // The Inkory texts are checked as well, since a read that changes nothing in the module
        // must not touch them either.
        EXPECT_EQ(InkoryText(itTopLine), QStringLiteral("Top line: %d"));
    }
}

TEST_F(LanguageDataModuleTest, ControlAndQtDialogTextsFollowTheLanguageFile)
{
    // Builds a new box on each call, so that the button texts are fetched afresh and not taken
    // from a box made before the language changed.
    auto yesButtonText = [] {
        QMessageBox box(
            QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text() + u'|' + box.button(QMessageBox::No)->text();
    };
    // Taken before the file is read; the last check uses it to show that the captions really
    // changed.
    const QString englishButtons = yesButtonText();
    WriteLanguageFile(QStringLiteral("Suomi.lng"),
        QStringLiteral("[Constant]\nPosition=Sijainti: %d\nTopLine=Ylin rivi: %d\n"
                       "[ErrorMessage]\nCannotOpenClipboard=Leikepöytä ei aukea:\n"
                       "[DialogConstant]\nSMsgDlgYes=&Kyllä\nSMsgDlgNo=&Ei\n"));
    FModule.ReadLanguageFile(QStringLiteral("Suomi"));
    // The argument is passed as text, even though the placeholder is %d.
    EXPECT_EQ(InkoryFormat(itPosition, { QStringLiteral("7") }), QStringLiteral("Sijainti: 7"));
    EXPECT_EQ(InkoryText(itTopLine), QStringLiteral("Ylin rivi: %d"));
    EXPECT_EQ(InkoryText(itCannotOpenClipboard), QStringLiteral("Leikepöytä ei aukea:"));
    // Texts the file left alone take the module's English wording.
    EXPECT_EQ(InkoryText(itRename), QStringLiteral("Do you want to rename \"%s\" to \"%s\"?"));
    EXPECT_EQ(yesButtonText(), QStringLiteral("&Kyllä|&Ei"));
    EXPECT_NE(englishButtons, yesButtonText());
}

TEST_F(LanguageDataModuleTest, StandardButtonsAreCaptionedExplicitly)
{
    // Changes the holder directly, without a language file, so the caption can only come from the
    // module passed to the call. The spaces around Peruuta must be trimmed.
    FModule.MultiStringHolderDialogConstant()
        ->GetItemByName(QStringLiteral("SMsgDlgCancel"))
        ->SetStrings({ QStringLiteral(" Peruuta ") });
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    CaptionStandardButtons(&buttons, &FModule);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Peruuta"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Save")); // no text of ours: Qt's stays
    // The same call takes a message box too. YesToAll was not changed, so it gets the built-in
    // text with its own accelerator mark.
    QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::YesToAll | QMessageBox::Cancel);
    CaptionStandardButtons(&box, &FModule);
    EXPECT_EQ(box.button(QMessageBox::YesToAll)->text(), QStringLiteral("Yes to &All"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Peruuta"));
}

TEST_F(LanguageDataModuleTest, BuiltInDefinitionsAreHandedOutByName)
{
    // Every built-in name has its definition, listed in the built-in order.
    const TMyMultiStringHolderCollection* names = FModule.MultiStringHolderHighlighter()->MultipleStrings();
    const QStringList highlighters = FModule.GetHighlighters();
    // Must hold before the loop, which indexes highlighters by positions in names.
    ASSERT_EQ(highlighters.size(), names->Count());
    for (int i = 0; i < names->Count(); ++i) {
        const QString name = names->GetItem(i)->Name();
        EXPECT_EQ(highlighters[i], name);
        // The caller owns the stream. It comes already open, so it can be read at once.
        std::unique_ptr<QIODevice> stream = FModule.CreateHighlighterStream(name);
        EXPECT_TRUE(stream->isReadable());
        EXPECT_TRUE(QJsonDocument::fromJson(stream->readAll()).isObject()) << name.toStdString();
    }
    const TMyMultiStringHolderCollection* themes = FModule.MultiStringHolderHighlighterColorTheme()->MultipleStrings();
    for (int i = 0; i < themes->Count(); ++i) {
        const QString name = themes->GetItem(i)->Name();
        EXPECT_TRUE(QJsonDocument::fromJson(FModule.CreateHighlighterColorStream(name)->readAll()).isObject())
            << name.toStdString();
    }
    // Handed out as the UTF-8 it is kept in, never recoded through an 8-bit code page.
    QFile shipped(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/Command File.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray shippedBytes = shipped.readAll();
    // Guards the comparison below: without a non-ASCII letter in the file, a wrong recoding could
    // go unnoticed.
    ASSERT_TRUE(shippedBytes.contains(QStringLiteral("FileCloseÄll").toUtf8()));
    EXPECT_EQ(FModule.CreateHighlighterStream(QStringLiteral("Command File"))->readAll(), shippedBytes);
    // Either case of the name finds the definition; comparing sizes is enough, as an unknown name
    // would give 0.
    EXPECT_EQ(FModule.CreateHighlighterStream(QStringLiteral("c++"))->size(),
        FModule.CreateHighlighterStream(QStringLiteral("C++"))->size());
    // An unknown name still gives a stream object, just an empty one, so the result can be used
    // without a null check.
    EXPECT_EQ(FModule.CreateHighlighterStream(QStringLiteral("No such language"))->size(), 0);

    // A definition whose text changes is handed out as it is now.
    TMyMultiStringHolderCollectionItem* item = names->Find(QStringLiteral("Command File"));
    // Replaces the text after its stream was already handed out above, so a result remembered from
    // the first request would fail the next check.
    item->SetStrings({ QStringLiteral("{\"Highlighter\": {}}") });
    EXPECT_EQ(FModule.CreateHighlighterStream(QStringLiteral("Command File"))->readAll(), "{\"Highlighter\": {}}");
}

TEST_F(LanguageDataModuleTest, ThemesListAndStreamsPreferTheThemesFolder)
{
    // Asked before any theme file is written, so Dark and its stream are the built-in ones here.
    const QStringList builtIn = FModule.GetHighlighterColors();
    ASSERT_TRUE(builtIn.contains(QStringLiteral("Dark")));
    const QByteArray builtInDark = FModule.CreateHighlighterColorStream(QStringLiteral("Dark"))->readAll();
    EXPECT_TRUE(builtInDark.contains("\"Theme\""));

    // A UTF-16 theme file with non-Latin text is handed out as UTF-8 with that text intact.
    const QString mine = QStringLiteral("{\"Theme\":{\"Name\":\"Тёмная ζ\"}}");
    // FF FE is the byte order mark of little-endian UTF-16. The units are then appended as they
    // lie in memory, two bytes each, which matches the mark on a little-endian machine.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(mine.utf16()), mine.size() * 2);
    WriteFile(QStringLiteral("Themes/My Theme.json"), utf16);
    WriteFile(QStringLiteral("Themes/dark.json"), QByteArray("{\"Theme\":{\"Name\":\"mine\"}}"));
    WriteFile(QStringLiteral("Themes/Nested/Inner.json"), QByteArray("{}"));
    WriteFile(QStringLiteral("Outside.json"), QByteArray("{\"secret\":1}"));

    // Asked again after the files were written: the list must follow the folder as it is now.
    const QStringList themes = FModule.GetHighlighterColors();
    EXPECT_EQ(themes.count(QStringLiteral("My Theme")), 1);
    // The file dark.json and the built-in Dark differ only in case and must share one entry. Which
    // spelling is listed is left open.
    EXPECT_EQ(
        themes.filter(QRegularExpression(QStringLiteral("^dark$"), QRegularExpression::CaseInsensitiveOption)).size(),
        1);
    // Only files directly in the folder count: neither the subfolder nor the theme inside it may
    // appear.
    EXPECT_FALSE(themes.contains(QStringLiteral("Nested")));
    EXPECT_FALSE(themes.contains(QStringLiteral("Inner")));
    // Sorting a copy without regard to case and finding it equal proves the order, without
    // spelling out the whole list.
    QStringList sorted = themes;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(themes, sorted);

    EXPECT_EQ(QString::fromUtf8(FModule.CreateHighlighterColorStream(QStringLiteral("My Theme"))->readAll()), mine);
    EXPECT_EQ(FModule.CreateHighlighterColorStream(QStringLiteral("dark"))->readAll(),
        QByteArray("{\"Theme\":{\"Name\":\"mine\"}}"));
    // Without a mark, bytes that are no UTF-8 are read in the ANSI code page.
    WriteFile(QStringLiteral("Themes/Ansi.json"), QByteArray("{\"Name\":\"caf\xE9\"}"));
    // E9 would open a three-byte sequence in UTF-8, but a quote follows, so the bytes are invalid
    // there. The expected é is what E9 means in Windows-1252.
    EXPECT_EQ(QString::fromUtf8(FModule.CreateHighlighterColorStream(QStringLiteral("Ansi"))->readAll()),
        QStringLiteral("{\"Name\":\"café\"}"));
    // Outside.json was written above, so the empty stream shows that the path was not followed.
    EXPECT_EQ(FModule.CreateHighlighterColorStream(QStringLiteral("../Outside"))->size(), 0);
    EXPECT_EQ(FModule.CreateHighlighterColorStream(QStringLiteral("Nowhere"))->size(), 0);
}

} // namespace

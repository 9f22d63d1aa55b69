/*
 * Checks how a form's captions, hints and shortcuts are taken from language files. A test writes
 * files with WriteLanguageFile, runs one or more passes over the TTestForm held by the fixture,
 * then compares the control properties with the texts in the file. Translate runs the pass for
 * captions and control hints, while Actions in the derived fixture runs the one for shortcuts and
 * action hints. Passes on one form build on each other, so the order of calls in a test is part of
 * what it checks. The options behind FormTranslationOptions() are shared between tests and are
 * reset after each one.
 */
#include "app/foundation/FormTranslation.h"

#include "FormTranslationTestForm.h"
#include "LanguageTestSupport.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so a form starts with its English texts and no
// pass behind it.
class FormTranslationTest : public TProgramFolderTest {
protected:
    void TearDown() override
    {
        // A test may install functions in these options, such as Language or AllowExitWithEsc.
        // Left in place they would change what an empty language or an Esc shortcut means in the
        // tests that follow.
        FormTranslationOptions() = TFormTranslationOptions();
        TProgramFolderTest::TearDown();
    }
    // Without a skin the pass gets a null pointer, which gives group boxes the padded caption. The
    // card tests hand one in.
    void Translate(const QString& ALanguage, const QString& AExtension = QStringLiteral(".lng"),
        const TFormSkinData* ASkin = nullptr)
    {
        UpdateLanguage(F.Form.get(), ALanguage, AExtension, ASkin);
    }
    TTestForm F;
};

// The section name is the form's object name and the keys are the object names of its controls. A
// suffix selects another text: ":h" a hint, ":th" a placeholder, ":1" the header of tree column 1.
// LabelInfo stands in two sections and ButtonOK too, with different texts, so that a lookup in the
// wrong section shows up. The blanks around "Valinnat" and "Yläpaneeli" are there to be trimmed.
const QString Suomi = QStringLiteral(R"([FormTest]
Caption=Testilomake
ActionFileSave=Tallenna
ActionSeparator=Ei tekstiä
ActionInMenu=Valikossa
GroupBoxOptions=  Valinnat  
GroupBoxOptions:h=Ryhmän vihje
RadioButtonWhole=Koko sana
CheckBoxCase=Sama koko
CheckBoxCase:h=Kirjainkoko
CheckBoxLeft=Vasen
LabelInfo=<a href="file:///etc/passwd">Tiedot</a>
TabSheetGeneral=Yleiset
ComboBoxSearch=&Etsi:
ComboBoxSearch:h=Etsittävä teksti
ComboBoxSearch:th=kirjoita tähän
EditName=Nimi:
EditName:th=nimetön
SpinEditWidth=Leveys:
VirtualDrawTree:h=Puun vihje
VirtualDrawTree:1=Koko
PanelTop=  Yläpaneeli  
ButtonOK=Ei tämä
[FrameOptions]
LabelInfo=Kehyksen tiedot
[Buttons]
ButtonOK=&Hyväksy tämä pitkä teksti
ButtonFrame=Kehys
)");

TEST_F(FormTranslationTest, EveryControlKindTakesItsText)
{
    WriteLanguageFile(QStringLiteral("Suomi.lng"), Suomi);
    Translate(QStringLiteral("Suomi"));

    EXPECT_EQ(F.Form->windowTitle(), QStringLiteral("Testilomake"));
    EXPECT_EQ(F.Save->text(), QStringLiteral("Tallenna"));
    EXPECT_TRUE(F.Separator->text().isEmpty()); // actions without a caption keep none
    EXPECT_EQ(F.MenuAction->text(), QStringLiteral("In menu")); // menus are skipped
    // The file has two blanks on each side of the word and the title has one: the caption is
    // trimmed first and then padded.
    EXPECT_EQ(F.Group->title(), QStringLiteral(" Valinnat "));
    EXPECT_EQ(F.Group->toolTip(), QStringLiteral("Ryhmän vihje"));
    // A radio button gets one blank before its text, between the indicator and the caption.
    EXPECT_EQ(F.Radio->text(), QStringLiteral(" Koko sana"));
    EXPECT_EQ(F.CheckRight->text(), QStringLiteral(" Sama koko"));
    EXPECT_EQ(F.CheckRight->toolTip(), QStringLiteral("Kirjainkoko"));
    // This box is laid out right to left, so its indicator is on the right and the blank goes to
    // the end of the text.
    EXPECT_EQ(F.CheckLeft->text(), QStringLiteral("Vasen "));
    EXPECT_EQ(F.Label->text(), QStringLiteral("<a href=\"file:///etc/passwd\">Tiedot</a>"));
    // The form switches this on. The pass must switch it off, because the label now shows a link
    // that came from a language file and a click would otherwise open it.
    EXPECT_FALSE(F.Label->openExternalLinks());
    EXPECT_EQ(F.Tabs->tabText(0), QStringLiteral("Yleiset"));
    // A combo box has no caption of its own, so the text of its key goes to the label whose buddy
    // it is. The edit and the spin box below work the same way.
    EXPECT_EQ(F.ComboLabel->text(), QStringLiteral("&Etsi:"));
    EXPECT_EQ(F.Combo->statusTip(), QStringLiteral("Etsittävä teksti"));
    EXPECT_TRUE(F.Combo->toolTip().isEmpty()); // a stored hint, not shown as a tool tip
    EXPECT_EQ(F.Combo->lineEdit()->placeholderText(), QStringLiteral("kirjoita tähän"));
    EXPECT_EQ(F.EditLabel->text(), QStringLiteral("Nimi:"));
    EXPECT_EQ(F.Edit->placeholderText(), QStringLiteral("nimetön"));
    EXPECT_EQ(F.SpinLabel->text(), QStringLiteral("Leveys:"));
    EXPECT_EQ(F.Tree->statusTip(), QStringLiteral("Puun vihje"));
    // The file has no entry for column 0, so the header set by the form stays.
    EXPECT_EQ(F.Tree->headerItem()->text(0), QStringLiteral("Name"));
    EXPECT_EQ(F.Tree->headerItem()->text(1), QStringLiteral("Koko"));
    // Trimmed like the group box title, but without the padding.
    EXPECT_EQ(F.Panel->Text(), QStringLiteral("Yläpaneeli"));
    // Frames read their own section; push buttons read [Buttons].
    EXPECT_EQ(F.FrameLabel->text(), QStringLiteral("Kehyksen tiedot"));
    EXPECT_EQ(F.FrameButton->text(), QStringLiteral("Kehys"));
    EXPECT_EQ(F.Ok->text(), QStringLiteral("&Hyväksy tämä pitkä teksti"));
}

TEST_F(FormTranslationTest, CardGroupBoxesTakeTheBareCaption)
{
    WriteLanguageFile(QStringLiteral("Suomi.lng"), Suomi);
    // This skin and the inactive one below share their second flag and differ in the first, so the
    // first alone decides between the bare and the padded title.
    const TFormSkinData card { true, true };
    Translate(QStringLiteral("Suomi"), QStringLiteral(".lng"), &card);
    EXPECT_EQ(F.Group->title(), QStringLiteral("Valinnat"));
    EXPECT_EQ(F.Group->property("groupBoxStyle").toString(), QStringLiteral("card"));
    // The same form is translated again, which shows that the padding comes back when the card
    // look goes.
    const TFormSkinData inactive { false, true };
    Translate(QStringLiteral("Suomi"), QStringLiteral(".lng"), &inactive);
    EXPECT_EQ(F.Group->title(), QStringLiteral(" Valinnat "));
}

TEST_F(FormTranslationTest, GroupBoxesTakeTheirCaptionMarginsFromAnApplicationSheetThatHoldsThem)
{
    WriteLanguageFile(QStringLiteral("Suomi.lng"), Suomi);
    // The application's style sheet outlives the test, so the guard clears it however the test is
    // left.
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    // Without such a sheet each box carries the rules itself.
    Translate(QStringLiteral("Suomi"));
    EXPECT_FALSE(F.Group->styleSheet().isEmpty());
    // The forms whose pictures are compared get the same size, since images of different sizes are
    // never equal.
    F.Form->resize(400, 300);
    // Taken before the application sheet is set, because that sheet would also apply to this box
    // and the picture would no longer show the box's own rules at work.
    const QImage ownSheet = F.Group->grab().toImage();
    // With one, no box has a sheet of its own, and each looks the same.
    qApp->setStyleSheet(TranslatedGroupBoxRules());
    // A second form is needed: the group box of the first already carries a sheet of its own from
    // the pass above.
    TTestForm other;
    UpdateLanguage(other.Form.get(), QStringLiteral("Suomi"), QStringLiteral(".lng"));
    EXPECT_TRUE(other.Group->styleSheet().isEmpty());
    other.Form->resize(400, 300);
    EXPECT_EQ(other.Group->grab().toImage(), ownSheet);
    // A styled box whose look changes is styled anew, as if it had that look from the start.
    const TFormSkinData card { true, true };
    // This box has been through a plain pass and now gets the card look. The form below has known
    // no other look, so a leftover of the plain style would make the two pictures differ.
    UpdateLanguage(other.Form.get(), QStringLiteral("Suomi"), QStringLiteral(".lng"), &card);
    TTestForm cardFromTheStart;
    UpdateLanguage(cardFromTheStart.Form.get(), QStringLiteral("Suomi"), QStringLiteral(".lng"), &card);
    cardFromTheStart.Form->resize(400, 300);
    EXPECT_EQ(other.Group->grab().toImage(), cardFromTheStart.Group->grab().toImage());
}

TEST_F(FormTranslationTest, ButtonsWidenToTheirCaptionUnlessTagged)
{
    WriteLanguageFile(QStringLiteral("Suomi.lng"), Suomi);
    const int fixedWidth = F.Fixed->width();
    Translate(QStringLiteral("Suomi"));
    // Lengths are meant for 96 dots per inch. At 144 the scale is 1.5 and the margin of 12 becomes
    // 18 pixels.
    const qreal scale = F.Ok->logicalDpiX() / 96.0;
    // The measured text is not quite the caption: the "&" is left out, as it marks the shortcut
    // letter and takes no room, and the first blank is an underscore.
    const qreal needed
        = QFontMetricsF(F.Ok->font()).horizontalAdvance(QStringLiteral("Hyväksy_tämä pitkä teksti")) + 12 * scale;
    // The two bounds leave room for rounding either way. If 200.4 pixels are needed, a width of
    // 200 or 201 passes.
    EXPECT_GE(F.Ok->width(), int(needed));
    EXPECT_LE(F.Ok->width(), int(needed) + 1);
    // The minimum has to grow as well, or a layout could squeeze the button below its caption
    // again.
    EXPECT_GE(F.Ok->minimumWidth(), int(needed));
    EXPECT_EQ(F.Fixed->width(), fixedWidth);
    // Never narrowed.
    F.Ok->setMinimumWidth(0);
    // The minimum has just been cleared, so the 1000 pixels rest on this resize alone and a pass
    // that set the width to the caption's need would shrink the button.
    F.Ok->resize(1000, F.Ok->height());
    Translate(QStringLiteral("Suomi"));
    EXPECT_EQ(F.Ok->width(), 1000);
}

TEST_F(FormTranslationTest, OverrideWinsAndLaterLanguagesKeepWhatTheyLack)
{
    WriteLanguageFile(QStringLiteral("Suomi.lng"), Suomi);
    WriteLanguageFile(QStringLiteral("Suomi.override"), QStringLiteral("[FormTest]\nEditName=Oma nimi:\n"));
    // EditName is present here but empty. For a caption that counts as lacking, so the text shown
    // before stays, even one that came from an override.
    WriteLanguageFile(QStringLiteral("Svenska.lng"), QStringLiteral("[FormTest]\nActionFileSave=Spara\nEditName=\n"));
    Translate(QStringLiteral("Suomi"));
    // The override is a second pass over the result of the first. It holds one key, so the other
    // captions keep the texts from the .lng file.
    Translate(QStringLiteral("Suomi"), QStringLiteral(".override"));
    EXPECT_EQ(F.EditLabel->text(), QStringLiteral("Oma nimi:"));
    EXPECT_EQ(F.Save->text(), QStringLiteral("Tallenna"));
    Translate(QStringLiteral("Svenska"));
    EXPECT_EQ(F.Save->text(), QStringLiteral("Spara"));
    EXPECT_EQ(F.EditLabel->text(), QStringLiteral("Oma nimi:"));
}

TEST_F(FormTranslationTest, TheUsersOwnLanguageFileComesFirst)
{
    // The language-file editor saves into the user's folder when the program's is not
    // writable; the program must then show the user's texts.
    QStandardPaths::setTestModeEnabled(true);
    WriteLanguageFile(QStringLiteral("Suomi.lng"), Suomi);
    const QString own = UserLanguagesFolder() + QStringLiteral("/Suomi.lng");
    // The user's folder may not exist yet, and opening a file in a missing folder fails.
    QDir().mkpath(UserLanguagesFolder());
    {
        // The inner block closes the file, so its bytes are on disk before the pass reads it.
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("[FormTest]\r\nActionFileSave=Oma tallennus\r\n");
        // The two bytes are the UTF-16 little-endian mark. The text follows as raw code units, two
        // bytes each, hence the size times 2.
        file.write(QByteArray("\xFF\xFE", 2));
        file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    Translate(QStringLiteral("Suomi"));
    // Removed before the checks, because the last one expects the search to fall back to the
    // program's own file once the user's is gone.
    QFile::remove(own);
    EXPECT_EQ(F.Save->text(), QStringLiteral("Oma tallennus"));
    EXPECT_EQ(
        FindLanguageFile(QStringLiteral("Suomi"), QStringLiteral(".lng")), ProgramFolder() + "Languages/Suomi.lng");
}

TEST_F(FormTranslationTest, ARewrittenLanguageFileIsReadAgain)
{
    // The parsed file is kept between passes; a new text of the same length written at
    // once (within the same file-time step) must still be seen, as must a longer one.
    WriteLanguageFile(QStringLiteral("Suomi.lng"), Suomi);
    Translate(QStringLiteral("Suomi"));
    // Makes sure that the first text was really read, so that the loop starts with a file that has
    // already been parsed.
    ASSERT_EQ(F.Save->text(), QStringLiteral("Tallenna"));
    // "Talletus" has eight letters like "Tallenna", so the file size does not change. The second
    // text is longer.
    for (const QString& save : { QStringLiteral("Talletus"), QStringLiteral("Tallenna kaikki") }) {
        // Each round starts from the original text, so the replacement finds "=Tallenna" again
        // whatever the previous round wrote.
        WriteLanguageFile(
            QStringLiteral("Suomi.lng"), QString(Suomi).replace(QStringLiteral("=Tallenna"), u'=' + save));
        Translate(QStringLiteral("Suomi"));
        EXPECT_EQ(F.Save->text(), save);
    }
}

TEST_F(FormTranslationTest, NothingChangesWithoutAUsableFile)
{
    WriteLanguageFile(QStringLiteral("Suomi.lng"), Suomi);
    // This file really exists, one level above the language folder. The names below that lead to
    // it must therefore be refused for their path and not for want of a file.
    WriteLanguageFile(QStringLiteral("../Suomi.lng"), QStringLiteral("[FormTest]\nCaption=Outside\n"));
    for (const QString& language :
        { QStringLiteral("Norsk"), QStringLiteral("../Suomi"), QStringLiteral("Languages/Suomi") })
        Translate(language);
    // The extension is joined to the language as well, so a path hidden in it could also climb out
    // of the folder.
    Translate(QStringLiteral("Suomi"), QStringLiteral("/../../Suomi.lng"));
    Translate(QString()); // the Language option, unset here
    EXPECT_TRUE(F.Form->windowTitle().isEmpty());
    EXPECT_EQ(F.Save->text(), QStringLiteral("Save"));
    // The Language option stands in for an empty language.
    FormTranslationOptions().Language = [] { return QStringLiteral("Suomi"); };
    Translate(QString());
    EXPECT_EQ(F.Form->windowTitle(), QStringLiteral("Testilomake"));
}

class ActionsLanguageTest : public FormTranslationTest {
protected:
    // UpdateActionsLanguage takes the extension before the language, the other way round from this
    // helper and from UpdateLanguage. Both are strings, so the compiler would not notice a swap.
    void Actions(const QString& ALanguage, const QString& AExtension = QStringLiteral(".lng"), bool AShow = false)
    {
        UpdateActionsLanguage(F.Form.get(), AExtension, ALanguage, AShow);
    }
};

TEST_F(ActionsLanguageTest, PresentEmptyShortcutClearsAndAbsentKeeps)
{
    // The Save shortcut is present with nothing after the "=", which is an order to clear Ctrl+S.
    // Copy has no entry at all and so must keep Ctrl+C.
    WriteLanguageFile(QStringLiteral("Suomi.lng"),
        QStringLiteral("[FormTest]\nActionFileSave:s=\nActionFileSave:h=&Tallenna tiedosto\nActionInMenu:s=F9\n"));
    Actions(QStringLiteral("Suomi"));
    EXPECT_TRUE(F.Save->shortcut().isEmpty());
    // The "&" of the file is dropped, as a hint has no shortcut letter.
    EXPECT_EQ(F.Save->statusTip(), QStringLiteral("Tallenna tiedosto"));
    EXPECT_EQ(F.Save->toolTip(), QStringLiteral("Tallenna tiedosto"));
    EXPECT_EQ(F.Copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // The file gives this action F9, but actions in menus are skipped here just as they are for
    // captions.
    EXPECT_TRUE(F.MenuAction->shortcut().isEmpty());
}

TEST_F(ActionsLanguageTest, EscOnExitFollowsTheOption)
{
    WriteLanguageFile(
        QStringLiteral("Suomi.lng"), QStringLiteral("[FormTest]\nActionFileExit:s=ESC\nActionEditCopy:s=ESC\n"));
    Actions(QStringLiteral("Suomi"));
    // The form gives Exit Alt+X. An Esc that is not allowed leaves the action without a shortcut
    // and does not bring Alt+X back.
    EXPECT_TRUE(F.Exit->shortcut().isEmpty());
    EXPECT_EQ(F.Copy->shortcut(), QKeySequence(Qt::Key_Escape)); // any other action: just the Esc key
    // The option is a function and may answer differently later, so the same file gives another
    // result in the next pass.
    FormTranslationOptions().AllowExitWithEsc = [] { return true; };
    Actions(QStringLiteral("Suomi"));
    EXPECT_EQ(F.Exit->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_F(ActionsLanguageTest, SecondaryShortcutsAddUpPerPassButNotAcrossLanguages)
{
    WriteLanguageFile(QStringLiteral("Suomi.lng"), QStringLiteral("[FormTest]\nActionFileSave:s2=F2\n"));
    WriteLanguageFile(QStringLiteral("Suomi.override"), QStringLiteral("[FormTest]\nActionFileSave:s2=Shift+F2\n"));
    WriteLanguageFile(QStringLiteral("Svenska.lng"), QStringLiteral("[FormTest]\nActionFileSave:s2=F3\n"));
    // The main shortcut comes first, then the additions in the order of the passes: F2 from the
    // .lng file and Shift+F2 from the override.
    const QList<QKeySequence> suomi { QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F2),
        QKeySequence(Qt::SHIFT | Qt::Key_F2) };
    Actions(QStringLiteral("Suomi"));
    Actions(QStringLiteral("Suomi"), QStringLiteral(".override"));
    EXPECT_EQ(F.Save->shortcuts(), suomi);
    // Switching again: the earlier language's additions go first.
    Actions(QStringLiteral("Suomi"));
    Actions(QStringLiteral("Suomi"), QStringLiteral(".override"));
    EXPECT_EQ(F.Save->shortcuts(), suomi);
    // F2 and Shift+F2 go with the language that added them, while Ctrl+S stays because the form
    // itself set it.
    Actions(QStringLiteral("Svenska"));
    EXPECT_EQ(
        F.Save->shortcuts(), QList<QKeySequence>({ QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F3) }));
}

// An action that holds one key twice is never run by it (Qt finds the key ambiguous).
TEST_F(ActionsLanguageTest, AKeyGivenAgainIsHeldOnce)
{
    const QKeySequence ctrlS(Qt::CTRL | Qt::Key_S), f2(Qt::Key_F2), f3(Qt::Key_F3);
    // In the Dansk row the first pass gives Ctrl+S and F2. The override then makes F2 the main
    // shortcut in place of Ctrl+S, and the F2 added earlier must not remain as a second copy.
    const struct {
        const char* Language;
        const char* Lng;
        const char* Override;
        QList<QKeySequence> Expected;
    } cases[] = {
        { "Suomi", "ActionFileSave:s2=F2", "ActionFileSave:s2=F2", { ctrlS, f2 } },
        { "Svenska", "ActionFileSave:s2=Ctrl+S", "", { ctrlS } },
        { "Norsk", "ActionFileSave:s=F3\nActionFileSave:s2=F3", "", { f3 } },
        { "Dansk", "ActionFileSave:s2=F2", "ActionFileSave:s=F2", { f2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        // Replaces the whole list of shortcuts, so a case starts from Ctrl+S alone. Together with
        // a language name per case this keeps the rows independent.
        F.Save->setShortcut(ctrlS);
        const QString language = QString::fromLatin1(c.Language);
        WriteLanguageFile(language + ".lng", QStringLiteral("[FormTest]\n") + QLatin1String(c.Lng) + u'\n');
        WriteLanguageFile(language + ".override", QStringLiteral("[FormTest]\n") + QLatin1String(c.Override) + u'\n');
        Actions(language);
        Actions(language, QStringLiteral(".override"));
        EXPECT_EQ(F.Save->shortcuts(), c.Expected);
    }
}

TEST_F(ActionsLanguageTest, ShownShortcutsAreAppendedToHints)
{
    WriteLanguageFile(QStringLiteral("Suomi.lng"),
        QStringLiteral(
            "[FormTest]\nActionFileSave:h=Tallenna\nActionFileSave:s=Shift+Ctrl+S\nActionFileSave:s2=F12\n"
            "ActionEditCopy:h=Kopioi\nActionEditCopy:s2=Ctrl+Ins\nActionFileExit:h=\nActionFileExit:s=Alt+F4\n"));
    Actions(QStringLiteral("Suomi"), QStringLiteral(".lng"), true);
    // The main shortcut comes first, then the added one, in one pair of brackets. Shift stands
    // before Ctrl, whereas QKeySequence would itself write "Ctrl+Shift+S".
    EXPECT_EQ(F.Save->statusTip(), QStringLiteral("Tallenna (Shift+Ctrl+S, F12)"));
    EXPECT_EQ(F.Save->shortcuts(),
        QList<QKeySequence>({ QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F12) }));
    // Only the shortcut named in the file is shown. Ctrl+C, which the form set, is not in the
    // hint.
    EXPECT_EQ(F.Copy->statusTip(), QStringLiteral("Kopioi (Ctrl+Ins)"));
    EXPECT_TRUE(F.Exit->statusTip().isEmpty()); // a blank hint gets no shortcut text
    // The blank hint affects the text alone; the shortcut is still taken over.
    EXPECT_EQ(F.Exit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
}

} // namespace

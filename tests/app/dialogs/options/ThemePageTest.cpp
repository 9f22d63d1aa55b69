/*
 * Drives the theme page of the options window without a user and checks the three places where a
 * theme shows up: the preview editor, the inspector's tree and the JSON files in the user's Themes
 * folder. A test opens the page, chooses a theme, edits through the inspector's model and closes
 * the page with OK or Cancel. Edits and resets wait in the page until OK, whereas New and Save As
 * write their file at once. The fixture answers the page's questions through its callbacks and
 * points the configuration folder into the test's own directory, so that must be set up before a
 * path is asked for.
 */
#include "app/dialogs/options/OptionsEditorThemeFrame.h"
#include "app/dialogs/options/ThemeInspector.h"
#include "app/dialogs/options/ThemeInspectorModel.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMouseEvent>

namespace {

// A page in a dialog of its own, the user's Themes folder in the test's folder.
class ThemePage : public DialogsFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first. The environment variable has to change before
        // GetThemesPath is called, since FThemes must point into the test's folder and not into
        // the real configuration of whoever runs the tests.
        DialogsFixture::SetUp();
        FConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir.path() + QStringLiteral("/config")));
        OptionsContainer()->HighlighterStrings = LanguageDataModule()->GetHighlighters();
        OptionsContainer()->HighlighterColorStrings = LanguageDataModule()->GetHighlighterColors();
        GetThemesPath(FThemes);
    }
    void TearDown() override
    {
        // The page goes while the configuration folder still points into the test's directory,
        // because closing it writes page state even on Cancel. A test that has closed its page
        // already makes this a no-op.
        ClosePage(false);
        qputenv("XDG_CONFIG_HOME", FConfigHome);
        DialogsFixture::TearDown();
    }

    TOptionsEditorThemeFrame* OpenPage()
    {
        // Close the previous page before calling this again: the new dialog replaces the old one
        // in FOwner, and destroying a QDialog also destroys its child widgets.
        FOwner = std::make_unique<QDialog>();
        FPage = new TOptionsEditorThemeFrame(FOwner.get());
        // Stands in for the question about a name. An empty FNextName acts as the user cancelling,
        // which is also the state each test starts in.
        FPage->AskThemeName = [this](QString& AName) {
            AName = FNextName;
            return !FNextName.isEmpty();
        };
        // Agrees to every replacement and notes the name it was asked about, so that a test can
        // check both that the question came and which spelling it used.
        FPage->ConfirmReplace = [this](const QString& AName) {
            FAskedReplace << AName;
            return true;
        };
        FPage->ShowFrame(false);
        return FPage;
    }
    // As the options window does when it goes: OK stores, anything else discards.
    void ClosePage(bool AOk)
    {
        if (!FPage)
            return;
        // The result must be set before DestroyFrame, as it is the one thing that tells OK from
        // Cancel here. The page is then deleted ahead of its dialog, which takes it off the
        // dialog's list of children and avoids a second delete. Clearing FPage lets TearDown call
        // this again.
        FOwner->setResult(AOk ? QDialog::Accepted : QDialog::Rejected);
        FPage->DestroyFrame();
        delete FPage;
        FPage = nullptr;
        FOwner.reset();
    }
    void ChooseTheme(const QString& AName)
    {
        // The name has to match an entry exactly, including case; findText gives -1 otherwise, and
        // that index leaves the box without a selection.
        QComboBox* box = FPage->ComboBoxTheme();
        box->setCurrentIndex(box->findText(AName));
        FPage->LoadTheme(false);
    }
    TColor PreviewColor(const QString& AName) const
    {
        // Starts from clNone so that a colour that is not filled in doesn't come back as an
        // uninitialized value.
        TColor color = clNone;
        FPage->Preview()->Colors()->ReadColor(AName, color);
        return color;
    }
    // The node of a colour, found by its full name.
    QModelIndex ColorIndex(const QString& AName) const
    {
        // Walks two levels below the first root: groups, then colours. The match is made on column
        // 0, but the index returned is that of column 1, the value cell, which is what
        // SetNodeValue and the display checks need. A name that is not in the tree gives an
        // invalid index.
        const TThemeInspectorModel* model = FPage->Inspector()->Model();
        const QModelIndex colors = model->index(0, 0);
        for (int g = 0; g < model->rowCount(colors); ++g) {
            const QModelIndex group = model->index(g, 0, colors);
            for (int c = 0; c < model->rowCount(group); ++c)
                if (TThemeInspectorModel::Node(model->index(c, 0, group))->PropertyName == AName)
                    return model->index(c, 1, group);
        }
        return QModelIndex();
    }
    void SetColor(const QString& AName, const QString& AValue)
    {
        // Edits through the model, as the inspector's nodes would be edited, not on the control
        // directly. A failed ASSERT leaves only this helper: the test is marked as failed but
        // carries on after the call.
        const QModelIndex index = ColorIndex(AName);
        ASSERT_TRUE(index.isValid()) << AName.toStdString();
        FPage->Inspector()->Model()->SetNodeValue(index, AValue);
    }
    // Appends the name directly, so FThemes has to end with a separator.
    QString ThemeFile(const QString& AName) const { return FThemes + AName + QStringLiteral(".json"); }
    static QByteArray Read(const QString& AFile)
    {
        // A file that can't be opened reads as empty, so a check that it contains some text fails
        // without a separate test for existence.
        QFile file(AFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QByteArray FConfigHome;
    QString FThemes;
    std::unique_ptr<QDialog> FOwner;
    // Deleted by ClosePage and null while no page is open.
    TOptionsEditorThemeFrame* FPage = nullptr;
    QString FNextName;
    // Names passed to ConfirmReplace, in order. Opening another page does not clear the list.
    QStringList FAskedReplace;
};

} // namespace

TEST_F(ThemePage, EditsStayWithTheirThemeUntilOkAndCancelWritesNothing)
{
    // Cancel has to run first. The OK pass leaves Dark.json behind, and with that file present the
    // checks for its absence would fail in a following pass.
    for (const bool ok : { false, true }) {
        OpenPage();
        ChooseTheme(QStringLiteral("Dark"));
        SetColor(QStringLiteral("EditorBackground"), QStringLiteral("$00123456"));
        EXPECT_EQ(PreviewColor(QStringLiteral("EditorBackground")), TColor(0x00123456))
            << "the preview changes at once";
        EXPECT_TRUE(FPage->Inspector()->Modified());

        // Leaving the edited theme must neither lose the edit nor carry it over: Classic shows its
        // own white, and Dark is held as pending with no file written yet.
        ChooseTheme(QStringLiteral("Classic"));
        EXPECT_EQ(PreviewColor(QStringLiteral("EditorBackground")), clWhite);
        EXPECT_FALSE(FPage->Inspector()->Modified()) << "nothing marks the other theme as changed";
        EXPECT_EQ(FPage->PendingThemes(), QStringList { QStringLiteral("Dark") });
        EXPECT_FALSE(QFile::exists(ThemeFile(QStringLiteral("Dark"))));

        // Coming back shows the pending edit again, not the colours Dark started with.
        ChooseTheme(QStringLiteral("Dark"));
        EXPECT_EQ(PreviewColor(QStringLiteral("EditorBackground")), TColor(0x00123456));
        ClosePage(ok);
        EXPECT_EQ(QFile::exists(ThemeFile(QStringLiteral("Dark"))), ok);
        EXPECT_FALSE(QFile::exists(ThemeFile(QStringLiteral("Classic"))));
    }
    EXPECT_TRUE(Read(ThemeFile(QStringLiteral("Dark"))).contains("\"EditorBackground\": \"$00123456\""));
    // A later run takes the user's file.
    TInkory editor;
    // Uses an editor that has nothing to do with the page, so the colour can only have come
    // through the stored theme.
    SetHighlighterColors(&editor, QStringLiteral("Dark"), true);
    EXPECT_EQ(editor.Colors()->EditorBackground(), TColor(0x00123456));
}

TEST_F(ThemePage, ResetRestoresAtTheFirstPress)
{
    // A built-in theme with a file of the user's: back to the built-in colours at once,
    // the file goes on OK.
    QDir().mkpath(FThemes);
    OpenPage();
    ChooseTheme(QStringLiteral("Dark"));
    // Taken before the first edit, as the value that the reset has to bring back later.
    const TColor builtIn = PreviewColor(QStringLiteral("EditorBackground"));
    SetColor(QStringLiteral("EditorBackground"), QStringLiteral("clRed"));
    FPage->ActionSaveAs()->trigger(); // no name given: nothing happens
    ClosePage(true);
    ASSERT_TRUE(QFile::exists(ThemeFile(QStringLiteral("Dark"))));

    OpenPage();
    ChooseTheme(QStringLiteral("Dark"));
    EXPECT_EQ(PreviewColor(QStringLiteral("EditorBackground")), clRed);
    // Gives the reset two things to undo: the red background stored in the file and a lime
    // foreground that is still only an edit.
    SetColor(QStringLiteral("EditorForeground"), QStringLiteral("clLime"));
    FPage->ActionReset()->trigger();
    EXPECT_EQ(PreviewColor(QStringLiteral("EditorBackground")), builtIn);
    EXPECT_NE(PreviewColor(QStringLiteral("EditorForeground")), clLime);
    EXPECT_TRUE(QFile::exists(ThemeFile(QStringLiteral("Dark")))) << "nothing is written before OK";
    // OK after a reset removes the user's file instead of writing the built-in colours into it.
    ClosePage(true);
    EXPECT_FALSE(QFile::exists(ThemeFile(QStringLiteral("Dark"))));

    // A theme that exists only as a file becomes a copy of the default theme.
    QFile::copy(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Themes/Dark.json"), ThemeFile(QStringLiteral("Mine")));
    // The list was filled in SetUp, before Mine.json existed. It has to be read again before the
    // page opens, or the box would not offer the new theme.
    OptionsContainer()->HighlighterColorStrings = LanguageDataModule()->GetHighlighterColors();
    OpenPage();
    ChooseTheme(QStringLiteral("Mine"));
    EXPECT_EQ(FPage->LoadedName(), QStringLiteral("Mine"));
    // The copied file contains $00201C1A, while the default theme's background is $00242120. The
    // different values show that the preview has left the file's colours, and after Cancel that
    // the file still has them.
    FPage->ActionReset()->trigger();
    EXPECT_EQ(PreviewColor(QStringLiteral("EditorBackground")), TColor(0x00242120)); // Windows 11 Dark
    ClosePage(false);
    EXPECT_TRUE(Read(ThemeFile(QStringLiteral("Mine"))).contains("$00201C1A")) << "Cancel keeps the file";
}

TEST_F(ThemePage, NewAndSaveAsWriteIntoTheThemesFolder)
{
    OpenPage();
    ChooseTheme(QStringLiteral("Classic"));
    // Classic is selected at this point, yet the new theme must start from the default theme: its
    // file has $00242120 as background, not Classic's white. The file is there while the page is
    // still open, without OK.
    FNextName = QStringLiteral("Fresh");
    FPage->ActionNew()->trigger();
    EXPECT_EQ(FPage->ComboBoxTheme()->currentText(), QStringLiteral("Fresh"));
    EXPECT_EQ(FPage->LoadedName(), QStringLiteral("Fresh"));
    EXPECT_TRUE(Read(ThemeFile(QStringLiteral("Fresh"))).contains("\"EditorBackground\": \"$00242120\""))
        << "built from the default theme";

    // The edit belongs to Fresh but is not stored there. Save As puts it into the new file only,
    // and the typed ".json" is dropped, so the theme is listed as Copy and not as Copy.json.
    SetColor(QStringLiteral("EditorBackground"), QStringLiteral("$00ABCDEF"));
    FNextName = QStringLiteral("Copy.json");
    FPage->ActionSaveAs()->trigger();
    EXPECT_EQ(FPage->ComboBoxTheme()->currentText(), QStringLiteral("Copy"));
    EXPECT_TRUE(Read(ThemeFile(QStringLiteral("Copy"))).contains("$00ABCDEF"));
    EXPECT_FALSE(Read(ThemeFile(QStringLiteral("Fresh"))).contains("$00ABCDEF")) << "the old theme is unchanged";

    // A listed name is asked about, replaced and not listed twice.
    FNextName = QStringLiteral("fresh");
    // Typed in lower case, the name still counts as the listed Fresh: the question uses the listed
    // spelling, and the result goes into Fresh.json. Copy is the current theme, so its $00ABCDEF
    // is what arrives there.
    FPage->ActionSaveAs()->trigger();
    EXPECT_EQ(FAskedReplace, QStringList { QStringLiteral("Fresh") });
    EXPECT_EQ(FPage->ComboBoxTheme()->findText(QStringLiteral("Fresh"), Qt::MatchFixedString),
        FPage->ComboBoxTheme()->currentIndex());
    // Counts without regard to case, since a second entry "fresh" beside "Fresh" is the mistake to
    // catch. Each comparison adds 0 or 1.
    int listed = 0;
    for (int i = 0; i < FPage->ComboBoxTheme()->count(); ++i)
        listed += FPage->ComboBoxTheme()->itemText(i).compare(QLatin1String("fresh"), Qt::CaseInsensitive) == 0;
    EXPECT_EQ(listed, 1);
    EXPECT_TRUE(Read(ThemeFile(QStringLiteral("Fresh"))).contains("$00ABCDEF"));

    // A name that would leave the folder is refused.
    FNextName = QStringLiteral("../Outside");
    // The name would resolve to a file beside the Themes folder. Besides writing nothing, the page
    // must keep its current selection.
    FPage->ActionNew()->trigger();
    EXPECT_FALSE(QFile::exists(FThemes + QStringLiteral("../Outside.json")));
    EXPECT_EQ(FPage->ComboBoxTheme()->currentText(), QStringLiteral("Fresh"));
}

TEST_F(ThemePage, PageStateIsKeptInTheSettingsFile)
{
    {
        // The settings have to be on disk before the page opens, hence UpdateFile and a scope that
        // ends the file object first.
        QString ini;
        GetDataFilename(dfIni, QString(), ini);
        TIniFile file(ini);
        file.WriteString(
            QStringLiteral("OptionsEditorThemeFrame"), QStringLiteral("ColorTheme"), QStringLiteral("Ocean"));
        file.WriteString(
            QStringLiteral("OptionsEditorThemeFrame"), QStringLiteral("Highlighter"), QStringLiteral("JSON"));
        file.UpdateFile();
    }
    OpenPage();
    EXPECT_EQ(FPage->ComboBoxTheme()->currentText(), QStringLiteral("Ocean"));
    EXPECT_EQ(FPage->Preview()->Highlighter()->Colors()->Name(), QStringLiteral("Ocean"));
    EXPECT_EQ(FPage->ComboBoxHighlighter()->currentText(), QStringLiteral("JSON"));
    EXPECT_EQ(FPage->Preview()->Highlighter()->Name(), QStringLiteral("JSON"));
    EXPECT_FALSE(FPage->Preview()->Text().isEmpty()) << "the highlighter's sample";
    // The chosen theme is state of the page, not an edit of a theme, so it is stored even though
    // the page is closed with Cancel.
    ChooseTheme(QStringLiteral("Twilight"));
    ClosePage(false);
    QString ini;
    GetDataFilename(dfIni, QString(), ini);
    EXPECT_EQ(TIniFile(ini).ReadString(QStringLiteral("OptionsEditorThemeFrame"), QStringLiteral("ColorTheme"), {}),
        QStringLiteral("Twilight"));
}

TEST_F(ThemePage, InspectorListsTheControlsOwnNames)
{
    OpenPage();
    const TThemeInspectorModel* model = FPage->Inspector()->Model();
    ASSERT_EQ(model->rowCount(), 3);
    QStringList top;
    for (int i = 0; i < 3; ++i)
        top << model->index(i, 0).data().toString();
    EXPECT_EQ(top, QStringList({ "Colors", "Fonts", "Font styles" }));

    const QModelIndex colors = model->index(0, 0);
    QStringList groups;
    for (int i = 0; i < model->rowCount(colors); ++i)
        groups << model->index(i, 0, colors).data().toString();
    EXPECT_EQ(groups,
        QStringList({ "Active line", "Caret multi edit", "Code folding", "Completion proposal", "Editor", "Left margin",
            "Matching pair", "Minimap", "Right", "Ruler", "Search", "Selection", "Sync edit", "Word wrap" }));
    for (const char* unlisted :
        { "BookmarkLineBackground", "CaretNonBlinkingBackground", "CaretNonBlinkingForeground" })
        EXPECT_FALSE(ColorIndex(QLatin1String(unlisted)).isValid()) << unlisted;
    // ColorIndex points at the value, so the label is read from column 0 of the same row. The
    // label leaves out the "CodeFolding" that its group already says.
    EXPECT_EQ(ColorIndex(QStringLiteral("CodeFoldingHintIndicatorMark")).siblingAtColumn(0).data().toString(),
        QStringLiteral("Hint indicator mark"));
    // Standard colours by name, others as text.
    SetColor(QStringLiteral("EditorForeground"), QStringLiteral("clNavy"));
    EXPECT_EQ(ColorIndex(QStringLiteral("EditorForeground")).data().toString(), QStringLiteral("Navy"));
    SetColor(QStringLiteral("EditorForeground"), QStringLiteral("$00102030"));
    EXPECT_EQ(ColorIndex(QStringLiteral("EditorForeground")).data().toString(), QStringLiteral("$00102030"));

    // Row 5 below Fonts is a fixed position; the check of its label makes a changed order fail
    // here and not at the size further down.
    const QModelIndex text = model->index(5, 0, model->index(1, 0));
    EXPECT_EQ(text.data().toString(), QStringLiteral("Text"));
    ASSERT_EQ(model->rowCount(text), 2);
    EXPECT_EQ(model->index(0, 0, text).data().toString(), QStringLiteral("Name"));
    EXPECT_EQ(model->index(1, 0, text).data().toString(), QStringLiteral("Size"));
    FPage->Inspector()->Model()->SetNodeValue(model->index(1, 1, text), QStringLiteral("17"));
    EXPECT_EQ(FPage->Preview()->Fonts()->Text()->Size(), 17);

    // A style set expands into its four styles; ticking one sets it in the control.
    FPage->Preview()->FontStyles()->SetStyle(TInkoryFontStyles::fsComment, {});
    // The style was changed on the control, past the model. Detaching and attaching the preview
    // makes the inspector read it afresh, and the indexes below are fetched only afterwards
    // because earlier ones may not outlive a rebuild.
    FPage->Inspector()->SetInspectedObject(nullptr);
    FPage->Inspector()->SetInspectedObject(FPage->Preview());
    const QModelIndex styles = model->index(2, 0);
    QModelIndex comment;
    for (int i = 0; i < model->rowCount(styles); ++i)
        if (model->index(i, 0, styles).data(Qt::EditRole).toString() == QLatin1String("Comment"))
            comment = model->index(i, 0, styles);
    ASSERT_TRUE(comment.isValid());
    QStringList members;
    for (int i = 0; i < model->rowCount(comment); ++i)
        members << model->index(i, 0, comment).data().toString();
    EXPECT_EQ(members, QStringList({ "Bold", "Italic", "Underline", "Strike out" }));
    // Row 0 is Bold and column 1 its value. The change has to travel three ways: into the
    // control's style set, up into the text of the parent row, and into the highlighter's element.
    FPage->Inspector()->Model()->SetNodeValue(model->index(0, 1, comment), QStringLiteral("True"));
    EXPECT_EQ(FPage->Preview()->FontStyles()->Comment(), TFontStyles { fsBold });
    EXPECT_EQ(comment.siblingAtColumn(1).data().toString(), QStringLiteral("[Bold]"));
    EXPECT_TRUE(
        FPage->Preview()->Highlighter()->Colors()->Element(QStringLiteral("Comment")).FontStyles.Contains(fsBold))
        << "the highlighted text takes it at once";
}

TEST_F(ThemePage, FirstClickOnACheckBoxOnlySelectsIt)
{
    OpenPage();
    // The tree needs a real layout and both levels expanded, as visualRect is empty for a row that
    // is not shown and the clicks would miss it.
    FOwner->resize(900, 700);
    FOwner->show();
    TThemeInspector* inspector = FPage->Inspector();
    const TThemeInspectorModel* model = inspector->Model();
    const QModelIndex styles = model->index(2, 0);
    const QModelIndex set = model->index(0, 0, styles);
    inspector->expand(styles);
    inspector->expand(set);
    const QModelIndex bold = model->index(0, 1, set);
    const TThemeInspectorNodeRecord* node = TThemeInspectorModel::Node(bold);
    const QString before = node->PropertyValue;
    const auto click = [inspector](const QModelIndex& AIndex) {
        // Works out the position anew for each click, in case the tree has scrolled. The release
        // carries no pressed buttons, as Qt reports the state after the event.
        const QPoint at = inspector->visualRect(AIndex).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, inspector->viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(inspector->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, inspector->viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(inspector->viewport(), &release);
    };
    // The first click only moves the current row. From then on the row is selected, so the second
    // click flips the value and the third flips it back.
    click(bold);
    EXPECT_EQ(node->PropertyValue, before);
    EXPECT_EQ(inspector->currentIndex().row(), bold.row());
    click(bold);
    EXPECT_NE(node->PropertyValue, before);
    click(bold);
    EXPECT_EQ(node->PropertyValue, before);
}

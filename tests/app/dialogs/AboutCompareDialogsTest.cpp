/*
 * Checks the parts of the about box and the options handled by the compare dialog. The credits
 * page is built from plain values (colours, a system name, a memory size and a locale), so it is
 * tested as a string without a window. The compare dialog takes its values from the shared
 * OptionsContainer and writes them back on OK; the tests set the options, let a queued answer
 * change the open dialog, and read the options afterwards.
 */
#include "app/dialogs/AboutDialog.h"
#include "app/dialogs/CompareOptionsDialog.h"
#include "app/foundation/forms/Skin.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSysInfo>
#include <QUrl>

namespace {

class AboutCompareDialogs : public DialogsFixture { };

} // namespace

TEST_F(AboutCompareDialogs, CreditsPagePlaceholders)
{
    // A fixed locale, so that the digit grouping in "8,388,608" does not depend on the machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The system name holds characters with a meaning in HTML, which must come out escaped.
    // 8388608 KB is 8 * 1024 * 1024, or 8 GB.
    const QString page = BuildCreditsPage(CreditsColors(nullptr), QStringLiteral("Debian <12> & co"), 8388608, english);
    EXPECT_FALSE(page.contains(QStringLiteral("/*"))); // every placeholder filled
    EXPECT_TRUE(page.contains(QStringLiteral("8,388,608 KB")));
    EXPECT_TRUE(page.contains(QStringLiteral("Debian &lt;12&gt; &amp; co")));
    EXPECT_TRUE(page.contains(QStringLiteral("background-color: #FFFFFF")));
    EXPECT_TRUE(page.contains(QStringLiteral("a { color: #000080")));
    EXPECT_TRUE(page.contains(QStringLiteral("solid #C0C0C0")));
    EXPECT_TRUE(page.contains(QStringLiteral(".section-title { margin: 8px 0 4px 0; color: #808080")));
    // A size of -1, which AvailableMemoryKiB returns for a missing file, must leave the memory
    // figure out and not print a negative number.
    EXPECT_EQ(BuildCreditsPage(CreditsColors(nullptr), QString(), -1, english).contains(QStringLiteral("KB")), false);
}

TEST_F(AboutCompareDialogs, SkinColours)
{
    TSkinManager skin;
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(255, 200, 1));
    skin.SetPalette(palette);
    EXPECT_EQ(CreditsColors(&skin).Background, QColor(Qt::white)); // not active: fixed colours
    skin.SetActive(true);
    const TCreditsColors colors = CreditsColors(&skin);
    EXPECT_EQ(colors.Background, QColor(30, 30, 30));
    EXPECT_EQ(colors.Foreground, QColor(255, 200, 1));
    // Each channel is scaled by 160 / 255 and rounded. Red 255 gives 160, and blue 1 gives 0.63
    // and so 1, where cutting off the fraction would give 0.
    EXPECT_EQ(colors.Darker, QColor(160, 125, 1)); // 200 * 160 / 255 = 125.49, to the nearest
}

TEST_F(AboutCompareDialogs, MemoryAndVersion)
{
    const QString meminfo = FDir.filePath(QStringLiteral("meminfo"));
    QFile file(meminfo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The wanted line comes last, so a reader that took the first number or the free memory would
    // return another value.
    file.write("MemTotal:       16000000 kB\nMemFree:         1000 kB\nMemAvailable:    8388608 kB\n");
    // Closing flushes the text to disk, where the function reads it through its own handle.
    file.close();
    EXPECT_EQ(AvailableMemoryKiB(meminfo), 8388608);
    EXPECT_EQ(AvailableMemoryKiB(FDir.filePath(QStringLiteral("none"))), -1);

    TAboutDialog dialog;
    // Must be queued before exec, which does not return until the dialog is closed.
    AnswerLater([](QWidget* D) { PressEscape(D); });
    dialog.exec();
    EXPECT_TRUE(dialog.LabelVersion()->text().endsWith(QStringLiteral("(%1-bit)").arg(QSysInfo::WordSize)));
}

TEST_F(AboutCompareDialogs, LinksOpenOnlyWebAndMail)
{
    // These are refusals only, so the test does not start a browser or mail program. The last
    // entry has no scheme at all.
    for (const char* link : { "file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "not a url" })
        EXPECT_FALSE(OpenWebLink(QUrl(QLatin1String(link)))) << link;
}

TEST_F(AboutCompareDialogs, CompareOptionsOkAndCancel)
{
    TOptionsContainer* options = OptionsContainer();
    // The second name carries a bracketed tag. A stored "Night" must still select it, and OK must
    // store the name without the tag.
    options->HighlighterColorStrings = { "Classic", "Night [TM]", "Windows 11 Dark" };
    const struct {
        const char* Name;
        QString Stored;
        // -1 means that no row is selected, as for a stored theme missing from the list. OK then
        // stores an empty name.
        int Shown; // the selected row
        bool Ok;
        QString After;
    } cases[] = {
        { "ok keeps", "Classic", 0, true, "Classic" },
        { "marked theme found", "Night", 1, true, "Night" },
        { "missing theme", "Gone", -1, true, "" },
        { "cancel", "Classic", 0, false, "Classic" },
    };
    for (const auto& c : cases) {
        options->SetCompareColor(c.Stored);
        options->SetCompareIgnoreCase(true);
        options->SetCompareIgnoreBlanks(false);
        options->SetCompareShowSpecialChars(false);
        // No combo box index is -2, so the value shows when the callback did not run.
        int shown = -2;
        AnswerLater([&](QWidget* D) {
            auto* dialog = static_cast<TCompareOptionsDialog*>(D);
            shown = dialog->ComboBoxEditorTheme()->currentIndex();
            EXPECT_TRUE(dialog->CheckBoxIgnoreCase()->isChecked());
            dialog->CheckBoxIgnoreCase()->setChecked(false);
            dialog->CheckBoxShowSpecialChars()->setChecked(true);
            if (c.Ok)
                D->findChild<QPushButton*>("ButtonOK")->click();
            else
                PressEscape(D);
        });
        EXPECT_EQ(TCompareOptionsDialog::ClassShowModal(nullptr), c.Ok) << c.Name;
        EXPECT_EQ(shown, c.Shown) << c.Name;
        EXPECT_EQ(options->CompareColor(), c.After) << c.Name;
        // The option starts as true and the callback unticks it: OK leaves false, Cancel leaves
        // true. The special characters option goes the other way, and the blanks option is not
        // touched.
        EXPECT_EQ(options->CompareIgnoreCase(), !c.Ok) << c.Name;
        EXPECT_EQ(options->CompareShowSpecialChars(), c.Ok) << c.Name;
        EXPECT_FALSE(options->CompareIgnoreBlanks()) << c.Name;
    }
}

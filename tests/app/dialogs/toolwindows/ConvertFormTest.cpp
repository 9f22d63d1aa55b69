/*
 * Drives the unit converter window through its combo boxes and edits and checks the result text
 * and the state kept between openings. The fixture points the settings at an ini file in a
 * temporary folder, so what one form stores on closing is what the next one reads in Open. Tests
 * that need a new form must first go through CloseAndFree. Some tests change the ini file between
 * two openings to see how stored indexes out of range are handled.
 */
#include "app/dialogs/toolwindows/ConvertForm.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ConvertFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global parameters are saved before they are changed, and TearDown puts them back.
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
        OptionsContainer()->NoIni();
        FLocale = QLocale();
        // With the C locale the decimal separator is a point, which the expected text "3.704"
        // depends on.
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        // The form goes first, while the test's own settings and locale still apply.
        if (TConvertForm* form = ConvertForm(nullptr))
            delete form;
        QLocale::setDefault(FLocale);
        AppParams = FSaved;
    }
    void CloseAndFree(TConvertForm* AForm)
    {
        // The guarded pointer turns null when the form is destroyed, which proves that closing
        // also frees it.
        QPointer<TConvertForm> watch(AForm);
        AForm->close();
        // No event loop runs here, so the pending deferred deletion has to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(watch.isNull());
    }

    QTemporaryDir FDir;
    TAppParams FSaved;
    QLocale FLocale;
};

} // namespace

TEST_F(ConvertFormTest, ResultFollowsEveryChange)
{
    TConvertForm* form = ConvertForm(nullptr);
    form->Open();
    EXPECT_EQ(form->ComboBoxType()->count(), 8);
    EXPECT_EQ(form->ComboBoxType()->currentIndex(), -1);
    form->ComboBoxType()->setCurrentIndex(ckSpeed);
    EXPECT_EQ(form->ComboBoxFrom()->count(), 8);
    EXPECT_EQ(form->ComboBoxFrom()->itemText(0), QStringLiteral("Centimeter per second"));
    form->ComboBoxFrom()->setCurrentIndex(4); // knot
    form->EditValue()->setText(QStringLiteral("2"));
    EXPECT_TRUE(form->EditResult()->text().isEmpty()); // no "To" unit yet
    form->ComboBoxTo()->setCurrentIndex(3); // km/h
    // One knot is 1.852 km/h, so 2 knots give 3.704.
    EXPECT_EQ(form->EditResult()->text(), QStringLiteral("3.704"));
    form->EditValue()->setText(QStringLiteral("abc"));
    // Text that is not a number shows "###", while an empty value shows an empty result.
    EXPECT_EQ(form->EditResult()->text(), QStringLiteral("###"));
    form->EditValue()->clear();
    EXPECT_TRUE(form->EditResult()->text().isEmpty());

    form->EditValue()->setText(QStringLiteral("1"));
    form->ComboBoxType()->setCurrentIndex(ckMass); // another kind starts afresh
    EXPECT_EQ(form->ComboBoxFrom()->currentIndex(), -1);
    EXPECT_EQ(form->ComboBoxTo()->currentIndex(), -1);
    EXPECT_TRUE(form->EditValue()->text().isEmpty());
    EXPECT_TRUE(form->EditResult()->text().isEmpty());
    EXPECT_EQ(form->ComboBoxFrom()->count(), 17);
}

TEST_F(ConvertFormTest, StateRestoredOnOpen)
{
    TConvertForm* form = ConvertForm(nullptr);
    form->Open();
    form->ComboBoxType()->setCurrentIndex(ckNumeralSystem);
    form->ComboBoxFrom()->setCurrentIndex(1);
    form->ComboBoxTo()->setCurrentIndex(2);
    form->EditValue()->setText(QStringLiteral("255"));
    // The value 255 goes from decimal to hexadecimal, giving FF.
    ASSERT_EQ(form->EditResult()->text(), QStringLiteral("FF"));
    CloseAndFree(form);

    form = ConvertForm(nullptr);
    form->Open();
    EXPECT_EQ(form->ComboBoxType()->currentIndex(), int(ckNumeralSystem));
    EXPECT_EQ(form->ComboBoxFrom()->currentIndex(), 1);
    EXPECT_EQ(form->ComboBoxTo()->currentIndex(), 2);
    EXPECT_EQ(form->EditValue()->text(), QStringLiteral("255"));
    EXPECT_EQ(form->EditResult()->text(), QStringLiteral("FF"));
    // This 5 is typed but never stored, so the next Open on the same form brings back the 255 from
    // the last closing.
    form->EditValue()->setText(QStringLiteral("5"));
    form->Open(); // the command again: the stored state replaces what is shown
    EXPECT_EQ(form->EditValue()->text(), QStringLiteral("255"));
    CloseAndFree(form);

    {
        QString filename;
        GetDataFilename(dfIni, QString(), filename);
        // The file is edited while no form exists, so no closing form can write over the values
        // before the next Open reads them.
        TIniFile ini(filename);
        ini.WriteInteger(QStringLiteral("ConvertPosition"), QStringLiteral("FromItemIndex"), 7); // 3 numeral units
        ini.WriteInteger(QStringLiteral("ConvertPosition"), QStringLiteral("ToItemIndex"), 0);
        ini.UpdateFile();
    }
    form = ConvertForm(nullptr);
    form->Open();
    // Index 7 does not fit a list of three units and selects nothing, while the valid 0 beside it
    // is still used.
    EXPECT_EQ(form->ComboBoxFrom()->currentIndex(), -1);
    EXPECT_EQ(form->ComboBoxTo()->currentIndex(), 0);

    {
        QString filename;
        GetDataFilename(dfIni, QString(), filename);
        TIniFile ini(filename);
        ini.WriteInteger(QStringLiteral("ConvertPosition"), QStringLiteral("TypeItemIndex"), 42);
        ini.UpdateFile();
    }
    form->Open();
    // Only 8 kinds exist, so 42 selects none, and without a kind the unit list stays empty.
    EXPECT_EQ(form->ComboBoxType()->currentIndex(), -1);
    EXPECT_EQ(form->ComboBoxFrom()->count(), 0);
}

/*
 * Checks the conversions between bytes and hex text, the parser for offset format strings and the
 * number formatting, with no editor involved. Each test runs a table of inputs and names the
 * failing input in its message.
 */
#include "app/viewers/hexeditor/HexEditorTypes.h"

#include <gtest/gtest.h>

TEST(HexEditorTypes, HexTextConversions)
{
    struct Case {
        const char* Text;
        bool Swap;
        QByteArray Bytes;
    };
    // Characters that are not hex digits are skipped, so "12 ab-Cd" gives three bytes. A last
    // digit without a partner is dropped, so "123" gives 12h alone. With swapping, the first digit
    // is the low half: "21BA" gives 12h ABh.
    const Case cases[] = {
        { "12 ab-Cd", false, QByteArray("\x12\xAB\xCD", 3) },
        { "123", false, QByteArray("\x12", 1) },
        { "xyz-+ ", false, QByteArray() },
        { "21BA", true, QByteArray("\x12\xAB", 2) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertHexToBin(QString::fromLatin1(c.Text), c.Swap), c.Bytes) << c.Text;
    EXPECT_EQ(ConvertBinToHex(QByteArray("\x12\xAB", 2)), QStringLiteral("12AB"));
    EXPECT_EQ(ConvertBinToHex(QByteArray("\x12\xAB", 2), true), QStringLiteral("21BA"));
}

TEST(HexEditorTypes, OffsetFormatsParse)
{
    struct Case {
        const char* Format;
        int BytesPerRow, BytesPerColumn;
        int Unit, MinWidth, Radix;
        const char* Prefix;
        const char* Suffix;
        bool CalcWidth;
    };
    // The part before % sets the bytes per unit: "c" takes the column's, "r" the row's, and a
    // number stands for itself. The minimum width follows, then after "!" the radix in hex, so 10
    // means 16 and A means 10. The text around "|" becomes prefix and suffix. A leading "-" asks
    // for a calculated width.
    const Case cases[] = {
        { "-!10:0x|", 16, 1, 1, 1, 16, "0x", "", true },
        { "c%4!10:|", 16, 2, 2, 4, 16, "", "", false },
        { "r%!A:<|>", 8, 1, 8, 1, 10, "<", ">", false },
        { "4%2!2:b|h", 16, 1, 4, 2, 2, "b", "h", false },
    };
    for (const Case& c : cases) {
        const THexEditorOffsetFormat f
            = ParseOffsetFormat(QString::fromLatin1(c.Format), c.BytesPerRow, c.BytesPerColumn, 1);
        EXPECT_EQ(f.BytesPerUnit, c.Unit) << c.Format;
        EXPECT_EQ(f.MinWidth, c.MinWidth) << c.Format;
        EXPECT_EQ(f.Radix, c.Radix) << c.Format;
        EXPECT_EQ(f.Prefix, QString::fromLatin1(c.Prefix)) << c.Format;
        EXPECT_EQ(f.Suffix, QString::fromLatin1(c.Suffix)) << c.Format;
        EXPECT_EQ(f.Has(offCalcWidth), c.CalcWidth) << c.Format;
    }
}

TEST(HexEditorTypes, OffsetFormatErrors)
{
    struct Case {
        const char* Format;
        int BytesPerColumn;
        const char* Message;
    };
    // The radix is read as hex, so 11 is 17 and above the limit of 16, while G is no hex digit at
    // all. With "c" the unit comes from the column, so 3 bytes per column fails though the format
    // itself is well formed.
    const Case cases[] = {
        { "c%4!10:|", 3, "Invalid bytes per unit value 3, allowed: 1,2,4,8" },
        { "-!10:0x", 1, "Missing char in offset format: |" },
        { "-!10", 1, "Missing char in offset format: :" },
        { "-!:0x|", 1, "Missing char in offset format: number radix" },
        { "-!11:|", 1, "Invalid radix in offset format (11h), allowed: 02h..10h" },
        { "-!1G:|", 1, "Invalid character G, cannot convert using radix 10h" },
    };
    for (const Case& c : cases) {
        try {
            ParseOffsetFormat(QString::fromLatin1(c.Format), 16, c.BytesPerColumn, 1);
            // Without this a format that parses by mistake would pass unnoticed.
            ADD_FAILURE() << c.Format << " parsed";
        } catch (const EHexEditor& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message)) << c.Format;
        }
    }
}

TEST(HexEditorTypes, RadixDigits)
{
    // The width is a minimum: longer numbers are not cut, and shorter ones get leading zeros, as 5
    // in base 2 does to become 0101. Zero with width 0 has no digits at all.
    EXPECT_EQ(IntToRadix(0xFFFF0, 16, 1), QStringLiteral("FFFF0"));
    EXPECT_EQ(IntToRadix(0, 16, 0), QString());
    EXPECT_EQ(IntToRadix(5, 2, 4), QStringLiteral("0101"));
    EXPECT_EQ(IntToRadix(0xAB, 16, 4, true), QStringLiteral("00ab"));
}

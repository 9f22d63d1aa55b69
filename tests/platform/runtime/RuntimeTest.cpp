/*
 * Checks small value types and a base class: sets over an enum, colours with their text form, and
 * assignment between persistent objects. The set and colour tests compare against literal bit
 * patterns, so they also fix the layout of the stored values.
 */
#include "platform/runtime/Color.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/Persistent.h"
#include "platform/runtime/Set.h"

#include <gtest/gtest.h>

namespace {
// Ordinal 70 lies past the first 64, so frFig fits the 128-wide set but not the default one.
enum TFruit : std::uint8_t { frApple, frPear, frPlum, frFig = 70 };
}

TEST(TSetTest, MembersOperatorsAndBits)
{
    TSet<TFruit, 128> set { frApple, frPlum };
    EXPECT_TRUE(set.Contains(frApple));
    EXPECT_FALSE(set.Contains(frPear));
    set += frFig;
    EXPECT_TRUE(set.Contains(frFig));
    EXPECT_EQ(set.Count(), 3);
    EXPECT_EQ((set - TSet<TFruit, 128> { frApple }).Count(), 2);
    EXPECT_EQ((set * TSet<TFruit, 128> { frPlum, frPear }), (TSet<TFruit, 128> { frPlum }));
    // Bits 0 and 2 are frApple and frPlum; frFig is still in the set but does not show in these
    // bits.
    EXPECT_EQ(set.ToBits(), 0b101u);
    EXPECT_TRUE((TSet<TFruit, 128> { frPlum }).IsSubsetOf(set));

    TSet<TFruit> small;
    small.Include(frFig); // out of range for 64 ordinals: ignored, never contained
    EXPECT_TRUE(small.Empty());
}

TEST(TColorTest, ResolvesAndConverts)
{
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
    EXPECT_EQ(TColorToQColor(clRed), QColor(255, 0, 0));
    // Red is the lowest byte: 1, 2, 3 becomes 0x030201.
    EXPECT_EQ(QColorToTColor(QColor(1, 2, 3)), 0x030201);
}

TEST(TColorTest, TextFormRoundTrips)
{
    struct Case {
        TColor Color;
        const char* Text;
    };
    const Case cases[] = { { clWhite, "clWhite" }, { clNone, "clNone" }, { clWindowText, "clWindowText" },
        { 0x00123456, "$00123456" }, { clGray, "clGray" } };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), QString::fromLatin1(c.Text));
        TColor back = 0;
        ASSERT_TRUE(TryStringToColor(QString::fromLatin1(c.Text), back)) << c.Text;
        EXPECT_EQ(back, c.Color);
    }
    TColor value = 0;
    // A second name for the same colour is read, while ColorToString writes clGray.
    EXPECT_TRUE(TryStringToColor("clDkGray", value));
    EXPECT_EQ(value, clGray);
    EXPECT_FALSE(TryStringToColor("clNoSuchColour", value));
}

TEST(TPersistentTest, AssignFromUnknownKindRaises)
{
    TPersistent a, b;
    EXPECT_THROW(a.Assign(&b), EConvertError);
    EXPECT_THROW(a.Assign(nullptr), EConvertError);
}

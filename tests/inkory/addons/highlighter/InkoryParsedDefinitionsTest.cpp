/*
 * Checks that definitions read from a stream are parsed once per text and then shared: equal text
 * yields the same tree, and different text yields another.
 */
#include "inkory/addons/highlighter/InkoryParsedDefinitions.h"

#include "inkory/addons/json/JSONDataObjects.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The text is taken by value because QBuffer reads from the byte array it points to, which must
// outlive the read.
std::shared_ptr<TJSONObject> Parse(QByteArray AText)
{
    QBuffer buffer(&AText);
    buffer.open(QIODevice::ReadOnly);
    return ParsedDefinition(&buffer);
}

QString Name(const std::shared_ptr<TJSONObject>& ATree)
{
    // A missing name gives an empty string instead of an access at index -1.
    const int index = ATree->IndexOf(QStringLiteral("Name"));
    return index < 0 ? QString() : ATree->Items(index)->ValueString();
}

} // namespace

TEST(InkoryParsedDefinitions, TheSameTextIsParsedOnceAndAnEditedTextAnew)
{
    const auto first = Parse(R"({"Name": "parsed once"})");
    const auto again = Parse(R"({"Name": "parsed once"})");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), again.get());

    // The file edited: the change shows, and going back finds the kept tree.
    const auto edited = Parse(R"({"Name": "parsed twice"})");
    ASSERT_TRUE(edited);
    // Tree addresses are compared, since equal content alone would not show sharing.
    EXPECT_NE(edited.get(), first.get());
    EXPECT_EQ(Name(edited), QStringLiteral("parsed twice"));
    EXPECT_EQ(Parse(R"({"Name": "parsed once"})").get(), first.get());
}

TEST(InkoryParsedDefinitions, AnErrorRaisesEveryTime)
{
    // The second round shows that a failed parse leaves no result behind to be returned.
    for (int round = 0; round < 2; ++round)
        EXPECT_THROW(Parse(R"({"Name": )"), EJSONParserException) << round;
}

TEST(InkoryParsedDefinitions, ReadsFromTheStreamPosition)
{
    QByteArray text = R"(xx{"Name": "after the skip"})";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    // Skips the two leading characters, which are not JSON.
    buffer.seek(2);
    const auto tree = ParsedDefinition(&buffer);
    ASSERT_TRUE(tree);
    EXPECT_EQ(Name(tree), QStringLiteral("after the skip"));
}

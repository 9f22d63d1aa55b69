/*
 * Runs HTML and XML through the Tidy library by way of TNeatwise and checks the text, the messages
 * and the status that come back. A test sets options on the object's groups first and then calls
 * Run, after which Output, Errors and ErrorCode describe the result. Markup faults show up in the
 * status and the messages, while refused input, a library that does not load and options that
 * cannot be set end in an exception, which RunMessage turns into its text.
 */
#include "app/viewers/tidy/Neatwise.h"

#include "platform/runtime/Exception.h"

#include <gtest/gtest.h>

namespace {
// Complete enough to give status 0 and no messages, so the failure tests that use it can blame the
// library or the options and not the markup.
const QString Valid = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>x</p>\n"
                                     "</body>\n</html>\n");

// An empty result means that Run threw nothing; its return value is not looked at. Exceptions of
// other types pass through and fail the test.
QString RunMessage(TNeatwise& ATidy, const QString& AInput)
{
    try {
        ATidy.Run(AInput);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}
} // namespace

TEST(Neatwise, HtmlModeRepairsAndReportsWarnings)
{
    TNeatwise tidy;
    ASSERT_TRUE(tidy.Run(QStringLiteral("<title>t</title><p>hello")));
    // Status 1 stands for warnings only: the input lacks a doctype and the html element, and the
    // repaired output has gained the latter.
    EXPECT_EQ(tidy.ErrorCode(), 1);
    EXPECT_TRUE(tidy.Output().contains(QStringLiteral("<p>\r\n      hello\r\n    </p>")))
        << tidy.Output().toStdString();
    EXPECT_TRUE(tidy.Output().contains(QStringLiteral("<html>")));
    EXPECT_TRUE(tidy.Errors().contains(QStringLiteral("Warning"))) << tidy.Errors().toStdString();
    EXPECT_TRUE(tidy.Output().contains(QStringLiteral("\r\n"))) << "CRLF by default";

    TNeatwise clean;
    ASSERT_TRUE(clean.Run(Valid));
    EXPECT_EQ(clean.ErrorCode(), 0);
    EXPECT_TRUE(clean.Errors().isEmpty());
}

TEST(Neatwise, ErrorsGiveStatusTwo)
{
    TNeatwise tidy;
    // Run still returns true for markup with errors; only the status 2 tells them from warnings,
    // so callers have to check ErrorCode as well.
    ASSERT_TRUE(tidy.Run(QStringLiteral("<title>t</title><p><madeup>x</madeup>")));
    EXPECT_EQ(tidy.ErrorCode(), 2);
    EXPECT_TRUE(tidy.Errors().contains(QStringLiteral("Error"))) << tidy.Errors().toStdString();
}

TEST(Neatwise, XmlMode)
{
    TNeatwise tidy;
    tidy.DocumentInAndOut.SetOption(dioOutputHTML, false);
    tidy.DocumentInAndOut.SetOption(dioInputXML, true);
    tidy.DocumentInAndOut.SetOption(dioOutputXML, true);
    ASSERT_TRUE(tidy.Run(QStringLiteral("<a><b>x</b><c/></a>")));
    EXPECT_FALSE(tidy.Output().contains(QStringLiteral("<html")));
    EXPECT_TRUE(tidy.Output().contains(QStringLiteral("<b>x</b>"))) << tidy.Output().toStdString();
}

TEST(Neatwise, OptionsByNameReachTheDocument)
{
    TNeatwise tidy;
    // Five is visible in the result: HEAD sits one level deep behind 5 spaces and TITLE two levels
    // deep behind 10.
    tidy.PrettyPrint.IndentSpaces = 5;
    tidy.Encoding.NewLine = nlLF;
    tidy.Transformation.SetOption(toHideComments, true);
    tidy.Repair.SetOption(roUpperCaseTags, true);
    tidy.DocumentDisplay.SetOption(doShowFilename, true); // unknown to this library: skipped
    ASSERT_TRUE(tidy.Run(QStringLiteral("<title>t</title><!-- note --><p>x")));
    const QString out = tidy.Output();
    EXPECT_FALSE(out.contains(QStringLiteral("note"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\n     <HEAD>\n          <TITLE>"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("\r")));
}

TEST(Neatwise, NonAsciiRoundTrip)
{
    TNeatwise tidy;
    // Mixes characters inside and outside Latin-1, and the last one takes a surrogate pair in a
    // QString, so a conversion by single code units would break it.
    const QString text = QStringLiteral("Gr\u00FC\u00DFe \u2013 \u20AC \U0001F600");
    ASSERT_TRUE(tidy.Run(QStringLiteral("<title>t</title><p>") + text));
    EXPECT_TRUE(tidy.Output().contains(text)) << tidy.Output().toStdString();

    TNeatwise latin;
    // The text here is cut down to letters that Latin-1 can hold; the dash, the euro sign and the
    // emoji from above have no place in it.
    latin.Encoding.Input = teLatin1;
    latin.Encoding.Output = teLatin1;
    latin.Encoding.Char = teLatin1;
    ASSERT_TRUE(latin.Run(QStringLiteral("<title>t</title><p>Gr\u00FC\u00DFe")));
    EXPECT_TRUE(latin.Output().contains(QStringLiteral("Gr\u00FC\u00DFe"))) << latin.Output().toStdString();
}

TEST(Neatwise, RefusedInputs)
{
    TNeatwise tidy;
    EXPECT_EQ(RunMessage(tidy, QStringLiteral("<p>a") + QChar(0) + QStringLiteral("b")),
        QStringLiteral("The text contains a NUL character and cannot be tidied."));
    tidy.Encoding.Input = teAscii;
    EXPECT_EQ(RunMessage(tidy, QStringLiteral("<p>\u00E9")),
        QStringLiteral("The text holds characters that the input encoding ascii cannot hold."));
    // Both refusals came from this one object, so the empty output shows that neither left partial
    // text behind.
    EXPECT_EQ(tidy.Output(), QString()) << "nothing tidied";
}

TEST(Neatwise, LibraryAndOptionFailures)
{
    struct Case {
        const char* Library;
        const char* Message;
    };
    const Case cases[] = {
        { "libnot-a-tidy-library.so.9", "Failed to load Tidy DLL." },
        { "./libtidy.so.5deb1", "Failed to load Tidy DLL." }, // never from the current folder
        { "", "Failed to load Tidy DLL." },
    };
    for (const Case& c : cases) {
        TNeatwise tidy;
        // The name has to be set before Run, which is where the load failure is reported.
        tidy.SetLibraryName(QString::fromLatin1(c.Library));
        EXPECT_EQ(RunMessage(tidy, Valid), QString::fromLatin1(c.Message)) << c.Library;
    }
    TNeatwise tidy;
    EXPECT_EQ(tidy.LibraryName(), QStringLiteral("libtidy.so.5deb1"));
    // The default library does load here, so the message that follows comes from the option step
    // and differs from the load failure.
    tidy.DocumentInAndOut.Doctype = "no-such-doctype";
    EXPECT_EQ(RunMessage(tidy, Valid), QStringLiteral("Failed to set Tidy options."));
}

TEST(Neatwise, OptionSetsIgnoreMembersBeyondTheirWidth)
{
    TNeatwiseTransformation t;
    EXPECT_TRUE(t.Options.Contains(toJoinStyles));
    // Member 9 lies beyond the width of the set, so setting it must change nothing rather than
    // spill into other bits.
    t.SetOption(TNeatwiseTransformationOption(9), true);
    EXPECT_FALSE(t.Options.Contains(TNeatwiseTransformationOption(9)));
    t.SetOption(toJoinStyles, false);
    // A new object has toJoinStyles switched on, as checked above for t, so finding it off later
    // proves that Assign copied the set.
    TNeatwiseTransformation copy;
    copy.Assign(t);
    EXPECT_FALSE(copy.Options.Contains(toJoinStyles));
    EXPECT_TRUE(copy.Options.Contains(toMergeEmphasis));
    EXPECT_EQ(GetOptionValueText(teBig5), QByteArray("big5"));
}

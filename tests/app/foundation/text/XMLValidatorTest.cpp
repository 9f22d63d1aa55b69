/*
 * Checks what the XML validator reports and what it refuses to load. The first tests look at the
 * verdict, the reason and the position left in the validator after a run. The last one plants a
 * local file, a local DTD and a listening socket, then runs documents that refer to them through
 * both the validator and FormatXML, and looks for traces of access.
 */
#include "app/foundation/text/XMLValidator.h"
#include "app/foundation/text/StringUtils.h"

#include "app/foundation/ErrorReport.h"

#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(XMLValidatorTest, FirstErrorWithLineAndColumn)
{
    struct Case {
        const char* Name;
        const char* Text;
        int Line;
        int Char;
    };
    // Lines and columns count from 1 and give the place where parsing stopped, not where the bad
    // tag begins. In the first case </a> takes up columns 1 to 4, and column 5 is just behind it.
    const Case cases[] = {
        { "mismatched tag", "<a>\n  <b>\n</a>", 3, 5 },
        { "unquoted attribute", "<a x=1/>", 1, 6 },
        { "second root", "<a/>\n<b/>", 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new validator for each case keeps an earlier position from passing as the current one.
        TXMLValidator validator;
        EXPECT_FALSE(validator.ValidateXml(QString::fromUtf8(c.Text)));
        EXPECT_EQ(validator.Line(), c.Line);
        EXPECT_EQ(validator.Char(), c.Char);
        EXPECT_FALSE(validator.Reason().isEmpty());
    }
    TXMLValidator validator;
    EXPECT_FALSE(validator.ValidateXml(QString()));
    EXPECT_FALSE(validator.Reason().isEmpty());
    // The list entries form one document. Success on this reused object also has to clear the
    // reason left by the failed run.
    EXPECT_TRUE(
        validator.ValidateXml(QStringList { QStringLiteral("<a>"), QStringLiteral("<b/>"), QStringLiteral("</a>") }));
    EXPECT_TRUE(validator.Reason().isEmpty());
}

TEST(XMLValidatorTest, InternalDTDIsChecked)
{
    const QString dtd = QStringLiteral("<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]>\n");
    TXMLValidator validator;
    EXPECT_TRUE(validator.ValidateXml(dtd + QStringLiteral("<a><b/></a>")));
    EXPECT_FALSE(validator.ValidateXml(dtd + QStringLiteral("<a><c/></a>")));
    EXPECT_EQ(validator.Line(), 2);
}

// External entities, external DTDs and the network are never touched; entities are
// never expanded, so an exponential entity document stays small.
TEST(XMLValidatorTest, NoExternalEntitiesNetworkOrExpansion)
{
    QTemporaryDir dir;
    const QString secretFile = dir.filePath(QStringLiteral("secret.txt"));
    QFile secret(secretFile);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("TOPSECRET");
    secret.close();
    const QString dtdFile = dir.filePath(QStringLiteral("strict.dtd"));
    QFile dtd(dtdFile);
    ASSERT_TRUE(dtd.open(QIODevice::WriteOnly));
    dtd.write("<!ELEMENT a EMPTY>");
    dtd.close();

    SetReportErrorProc([](const QString&, QWidget*) {});
    const QString entity = QStringLiteral("<!DOCTYPE a [<!ENTITY e SYSTEM \"file://%1\">]><a>&e;</a>").arg(secretFile);
    EXPECT_FALSE(FormatXML(entity).contains(QStringLiteral("TOPSECRET")));
    TXMLValidator validator;
    // The verdict does not matter here, only whether the reason quotes the file.
    validator.ValidateXml(entity);
    EXPECT_FALSE(validator.Reason().contains(QStringLiteral("TOPSECRET")));

    // The external DTD would make this document invalid; it is not read.
    EXPECT_TRUE(validator.ValidateXml(QStringLiteral("<!DOCTYPE a SYSTEM \"file://%1\"><a><b/></a>").arg(dtdFile)));

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString remote
        = QStringLiteral("<!DOCTYPE a SYSTEM \"http://127.0.0.1:%1/x.dtd\"><a/>").arg(server.serverPort());
    EXPECT_TRUE(validator.ValidateXml(remote));
    FormatXML(remote);
    // An attempt to connect would be waiting on the listening socket by now, so a timeout of 0 is
    // enough to see it.
    EXPECT_FALSE(server.waitForNewConnection(0));

    // Each level names the one below ten times, so full expansion of l12 would give 10^12 copies
    // of "lol". A limit of four times the input leaves room for layout but not for that.
    QString laughs = QStringLiteral("<!DOCTYPE l [<!ENTITY l0 \"lol\">");
    for (int i = 1; i <= 12; ++i)
        laughs
            += QStringLiteral("<!ENTITY l%1 \"&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;\">").arg(i).arg(i - 1);
    laughs += QStringLiteral("]><l>&l12;</l>");
    validator.ValidateXml(laughs);
    const QString formatted = FormatXML(laughs);
    EXPECT_LT(formatted.size(), 4 * laughs.size());
    SetReportErrorProc({});
}

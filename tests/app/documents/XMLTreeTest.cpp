/*
 * Checks the XML scanner, the tree widget built on it and the link from a tree node to the
 * editor's selection. For the scanner, a tree is flattened to one text line per node, so that a
 * whole result is compared with a list of strings. The widget tests load XML and read the model's
 * rows, and the editor test opens files and acts on their pages. Display options live in a
 * container shared by the tests, so the tests that change them set them back at their end.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/documents/XMLTree.h"
#include "app/documents/XMLTreeScanner.h"

namespace {

const char* TypeName(TNodeType AType)
{
    // Indexed by the enum's value, so the order must follow TNodeType and a new type needs an
    // entry here.
    static const char* names[] = { "res", "el", "at", "tx", "cd", "pi", "cm" };
    return names[AType];
}

// One line per node: indent, name, type and the name's stretch "line:char-line:char".
void Dump(const TXMLTreeNode* ANode, int ADepth, QStringList& ALines)
{
    // The node passed in isn't listed itself, so the scanner's root doesn't show and top-level
    // nodes get no indent.
    for (const auto& child : ANode->Children) {
        const TXMLTreeDataRec& d = child->Data;
        ALines.append(QStringLiteral("%1%2 %3 %4:%5-%6:%7")
                          .arg(QString(ADepth * 2, u' '), d.NodeName, QLatin1String(TypeName(d.NodeType)))
                          .arg(d.BlockBegin.Line)
                          .arg(d.BlockBegin.Char)
                          .arg(d.BlockEnd.Line)
                          .arg(d.BlockEnd.Char));
        Dump(child.get(), ADepth + 1, ALines);
    }
}

QStringList Tree(const QString& AXML)
{
    QStringList lines;
    Dump(ScanXMLTree(AXML).get(), 0, lines);
    return lines;
}

} // namespace

TEST(XMLTreeScannerTest, NodesAndTheirStretches)
{
    struct Case {
        const char* Name;
        QString XML;
        QStringList Expected;
    };
    // Lines count from 0, characters from 1, and the end is one past the last character: in <a the
    // name is at 0:2-0:3. An empty value has equal ends, as 0:13-0:13. Comments and CDATA cover
    // their whole markup, delimiters included. The name after DOCTYPE takes the blank before it
    // along, hence the third blank in its expected line.
    const Case cases[] = {
        { "declaration and root", R"(<?xml version="1.0"?><r/>)",
            { "xml res 0:3-0:6", "  version at 0:7-0:14", "    1.0 tx 0:16-0:19", "r el 0:23-0:24" } },
        { "single and double quotes, empty value", R"(<a x='1' y="" z="2">)",
            { "a el 0:2-0:3", "  x at 0:4-0:5", "    1 tx 0:7-0:8", "  y at 0:10-0:11", "     tx 0:13-0:13",
                "  z at 0:15-0:16", "    2 tx 0:18-0:19" } },
        { "self-closing forms", R"(<a><b/><c x="1"/><d /></a><e/>)",
            { "a el 0:2-0:3", "  b el 0:5-0:6", "  c el 0:9-0:10", "    x at 0:11-0:12", "      1 tx 0:14-0:15",
                "  d el 0:19-0:20", "e el 0:28-0:29" } },
        { "comment then tag, CDATA as comment", R"(<a><!--c--><b/><![CDATA[x<y]]></a>)",
            { "a el 0:2-0:3", "  comment cm 0:4-0:12", "  b el 0:13-0:14", "  CDATA cm 0:16-0:31" } },
        { "stray end tag at the top", R"(</x><a></a></y><b/>)", { "a el 0:6-0:7", "b el 0:17-0:18" } },
        { "line breaks of every kind", "<a>\r\n<b>\n<c>\r<d\n x=\"1\"/>",
            { "a el 0:2-0:3", "  b el 1:2-1:3", "    c el 2:2-2:3", "      d el 3:2-3:3", "        x at 4:2-4:3",
                "          1 tx 4:5-4:6" } },
        { "document type with subset", "<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]><r/>",
            { "DOCTYPE el 0:3-0:10", "   r at 0:10-0:12", "  ELEMENT el 0:16-0:23", "    r at 0:24-0:25",
                "r el 0:39-0:40" } },
        { "processing instruction", R"(<?style href="a.css"?><r/>)",
            { "style res 0:3-0:8", "  href at 0:9-0:13", "    a.css tx 0:15-0:20", "r el 0:24-0:25" } },
        { "unterminated", R"(<a x="1)", { "a el 0:2-0:3", "  x at 0:4-0:5", "    1 tx 0:7-0:8" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tree(c.XML), c.Expected) << c.Name << "\n" << Tree(c.XML).join(u'\n').toStdString();
}

TEST(XMLTreeTest, ShowsChildCountsAndExpandsOnlyTheFirstTopLevelNode)
{
    OptionsContainer()->SetXMLTreeShowNodeChildCount(true);
    TXMLTree tree;
    tree.LoadFromXML(R"(<?xml version="1.0"?><r><a/><b/><c/></r>)");
    // Kept across the second load below, so a load must refill this model and not replace it.
    TXMLTreeModel* model = tree.Model();
    ASSERT_EQ(model->rowCount(), 2);
    // The declaration's version attribute counts as a child. The element a further down has none
    // and is shown without a number.
    EXPECT_EQ(model->index(0, 0).data().toString(), "xml [1]");
    EXPECT_EQ(model->index(1, 0).data().toString(), "r [3]");
    EXPECT_EQ(model->index(0, 0, model->index(1, 0)).data().toString(), "a");
    EXPECT_EQ(model->parent(model->index(2, 0, model->index(1, 0))), model->index(1, 0));
    // The first top-level node is the declaration here, so the root element stays collapsed.
    EXPECT_TRUE(tree.isExpanded(model->index(0, 0)));
    EXPECT_FALSE(tree.isExpanded(model->index(1, 0)));
    OptionsContainer()->SetXMLTreeShowNodeChildCount(false);
    tree.LoadFromXML(R"(<r><a/></r>)");
    EXPECT_EQ(model->index(0, 0).data().toString(), "r");
}

// An HTML file with unclosed tags nests a level per tag; the tree is refreshed and freed
// with it without running out of stack.
TEST(XMLTreeTest, DeeplyNestedTagsAreLoadedReloadedAndFreed)
{
    constexpr int depth = 300000;
    QString xml;
    xml.reserve(3 * depth);
    for (int i = 0; i < depth; ++i)
        xml += QLatin1String("<a>");
    auto tree = std::make_unique<TXMLTree>();
    // The second round replaces a tree that is already deep, so the old one is released during a
    // load as well as at the reset below.
    for (int load = 0; load < 2; ++load) {
        tree->LoadFromXML(xml);
        int levels = 0;
        // Walks down in a loop, since a recursion like Dump's would go 300000 calls deep. The
        // model's root is not counted, so levels equals the number of tags.
        for (const TXMLTreeNode* node = tree->Model()->Root(); !node->Children.empty();
             node = node->Children.front().get())
            ++levels;
        EXPECT_EQ(levels, depth);
    }
    tree.reset();
}

using TEditorXMLTreeTest = TDocumentsTest;

TEST_F(TEditorXMLTreeTest, XMLAndSVGGetTheTreeAndAClickSelectsTheNodesName)
{
    OptionsContainer()->SetXMLTreeVisible(true);
    Editor->Open(File("a.json", "{}"));
    EXPECT_EQ(Page(0)->FXMLTree, nullptr);
    Editor->Open(File("b.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"));
    EXPECT_NE(Page(1)->FXMLTree, nullptr);
    Editor->Open(File("c.xml", "<root>\n  <item key=\"value\"/>\n</root>"));
    TXMLTree* tree = Page(2)->FXMLTree;
    ASSERT_TRUE(tree);
    const QModelIndex root = tree->Model()->index(0, 0);
    const QModelIndex item = tree->Model()->index(0, 0, root);
    // From item down to its attribute key, then to the text node with the attribute's value. The
    // line break and blanks before item make no node, so item is the root's first child.
    const QModelIndex value = tree->Model()->index(0, 0, tree->Model()->index(0, 0, item));
    for (const auto& [index, selected] :
        { std::pair { item, QString("item") }, std::pair { value, QString("value") } }) {
        // The click handler works on the current node, so setting the index stands for the mouse.
        tree->setCurrentIndex(index);
        Editor->XMLTreeClick();
        EXPECT_EQ(Text(2)->SelectedText(), selected);
    }
    EXPECT_TRUE(Editor->GetXMLTreeVisible());
    // Toggling returns the new visibility. The page drops its tree when hidden, so the pointer
    // taken above isn't used from here on.
    EXPECT_FALSE(Editor->ToggleXMLTree());
    EXPECT_EQ(Page(2)->FXMLTree, nullptr);
    EXPECT_TRUE(Editor->ToggleXMLTree());
    OptionsContainer()->SetXMLTreeVisible(false);
}

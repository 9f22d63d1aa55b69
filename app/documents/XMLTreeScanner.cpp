/*
 * Turns XML text into a tree of named nodes with positions, in one forward pass that carries on
 * through damaged input. Run picks a handler by the characters that follow a "<"; the handler adds
 * its nodes, and Run then steps over the character it stopped on. FStack holds the nodes still
 * open, and Parent gives its top, or the root when it is empty, as the place for new nodes. Text
 * between tags adds no node. Positions cover just the name or value of a node, but the whole
 * stretch of a comment or CDATA section.
 */
#include "app/documents/XMLTreeScanner.h"

#include <QStack>

// Unclosed tags nest a level per tag, so a damaged file can be hundreds of thousands of
// levels deep: the subtree is taken apart through a list of its own, since freeing a
// level per call would overflow the stack.
TXMLTreeNode::~TXMLTreeNode()
{
    std::vector<std::unique_ptr<TXMLTreeNode>> pending = std::move(Children);
    while (!pending.empty()) {
        std::unique_ptr<TXMLTreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->Children)
            pending.push_back(std::move(child));
        // The moves above left null pointers behind. Were they kept, the node's own destructor
        // would take them into its list and dereference them.
        node->Children.clear();
    } // node is freed here, already without children
}

TXMLTreeNode* TXMLTreeNode::Add(TNodeType AType, const QString& AName)
{
    auto node = std::make_unique<TXMLTreeNode>();
    node->Data.NodeType = AType;
    node->Data.NodeName = AName;
    node->Parent = this;
    Children.push_back(std::move(node));
    return Children.back().get();
}

// Searches the siblings, so the cost grows with their number; a node without a parent gives 0.
int TXMLTreeNode::Row() const
{
    if (!Parent)
        return 0;
    for (std::size_t i = 0; i < Parent->Children.size(); ++i)
        if (Parent->Children[i].get() == this)
            return int(i);
    return 0;
}

namespace {

// Good for one Run, which moves the tree out. The text and the callback are held by reference and
// must outlive the scanner.
class TXMLScanner {
public:
    TXMLScanner(const QString& AXML, const std::function<void()>& AOnLine)
        : FText(AXML)
        , FOnLine(AOnLine)
        , FRoot(std::make_unique<TXMLTreeNode>())
    {
    }

    std::unique_ptr<TXMLTreeNode> Run();

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    QChar At(qsizetype AOffset = 0) const
    {
        const qsizetype at = FPos + AOffset;
        // Outside the text this gives a null character, so a comparison near either end needs no
        // range test of its own.
        return at >= 0 && at < FText.size() ? FText.at(at) : QChar();
    }
    bool StartsHere(QLatin1String APrefix) const { return QStringView(FText).mid(FPos).startsWith(APrefix); }
    void Advance(int ACount = 1);
    static bool IsStop(QChar AChar);
    static bool IsBlank(QChar AChar);
    static bool IsNameStart(QChar AChar);
    // From P (its first character always taken) to the next stop character; P ends on it.
    QString ReadName();
    void ReadNodeName() { FCurrent->Data.NodeName = ReadName(); }
    TXMLTreeNode* Parent() const { return FStack.isEmpty() ? FRoot.get() : FStack.top(); }
    TXMLTreeNode* Add(TXMLTreeNode* AParent, TNodeType AType, const QString& AName = QString());
    void StampBegin() { FCurrent->Data.BlockBegin = { FColumn, FLine }; }
    void StampEnd() { FCurrent->Data.BlockEnd = { FColumn, FLine }; }
    void StampName(qsizetype AStart) { FCurrent->Data.NodeName = FText.mid(AStart, FPos - AStart); }
    void PopAttribute();
    void Pop()
    {
        if (!FStack.isEmpty())
            FStack.pop();
    }

    void Declaration();
    void ProcessingInstruction();
    void Enclosed(const QString& AName, QLatin1String AOpen, QLatin1String AClose);
    void DocumentType();
    void InternalSubset();
    void SubsetDeclaration();
    void ClosingTag();
    void Element();
    void ReadAttributes();

    const QString& FText;
    const std::function<void()>& FOnLine;
    std::unique_ptr<TXMLTreeNode> FRoot;
    // Plain pointers into the tree that FRoot owns. They stay valid while children are added,
    // since a growing vector moves the owning pointers and not the nodes.
    QStack<TXMLTreeNode*> FStack;
    // The node added last. The Stamp methods and ReadNodeName write to it, so they must run before
    // the next Add.
    TXMLTreeNode* FCurrent = nullptr;
    qsizetype FPos = 0;
    int FColumn = 1;
    // Counts from 0, unlike FColumn, which starts at 1 on each line.
    int FLine = 0;
};

// The one place that moves FPos, which keeps line and column in step with it. ACount is in steps,
// with CR LF taken as one, and the end of the text cuts it short.
void TXMLScanner::Advance(int ACount)
{
    for (int i = 0; i < ACount && !AtEnd(); ++i) {
        const QChar c = FText.at(FPos);
        ++FPos;
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && !AtEnd() && FText.at(FPos) == u'\n')
                ++FPos; // CR LF is one break
            ++FLine;
            FColumn = 1;
            if (FOnLine)
                FOnLine();
        } else
            ++FColumn;
    }
}

bool TXMLScanner::IsBlank(QChar AChar)
{
    // Line breaks count as blanks: attributes spread over lines are common.
    return AChar == u' ' || AChar == u'\t' || AChar == u'\r' || AChar == u'\n';
}

bool TXMLScanner::IsStop(QChar AChar)
{
    if (AChar.unicode() > 255)
        return false;
    return AChar.isNull() || IsBlank(AChar) || AChar == u'/' || AChar == u'=' || AChar == u'>';
}

bool TXMLScanner::IsNameStart(QChar AChar)
{
    const char16_t c = AChar.unicode();
    // The gaps at 215 and 247 are the multiplication and division signs, which are not letters.
    return c == u':' || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= u'a' && c <= u'z') || (c >= 192 && c <= 214)
        || (c >= 216 && c <= 246) || (c >= 248 && c <= 255);
}

QString TXMLScanner::ReadName()
{
    const qsizetype start = FPos;
    Advance();
    while (!AtEnd() && !IsStop(FText.at(FPos)))
        Advance();
    return FText.mid(start, FPos - start);
}

TXMLTreeNode* TXMLScanner::Add(TXMLTreeNode* AParent, TNodeType AType, const QString& AName)
{
    FCurrent = AParent->Add(AType, AName);
    return FCurrent;
}

void TXMLScanner::PopAttribute()
{
    if (!FStack.isEmpty() && FStack.top()->Data.NodeType == ntAttribute)
        FStack.pop();
}

std::unique_ptr<TXMLTreeNode> TXMLScanner::Run()
{
    while (!AtEnd()) {
        if (FText.at(FPos) == u'<') {
            // The longer openings are tested before "<?" and "<!", with which they also begin. The
            // blank in "<?xml " sends a name such as xml-stylesheet on to ProcessingInstruction.
            if (StartsHere(QLatin1String("<?xml ")))
                Declaration();
            else if (StartsHere(QLatin1String("<?")))
                ProcessingInstruction();
            else if (StartsHere(QLatin1String("<!--")))
                Enclosed(QStringLiteral("comment"), QLatin1String("<!--"), QLatin1String("-->"));
            else if (StartsHere(QLatin1String("<![CDATA[")))
                Enclosed(QStringLiteral("CDATA"), QLatin1String("<![CDATA["), QLatin1String("]]>"));
            else if (StartsHere(QLatin1String("<!")))
                DocumentType();
            else if (StartsHere(QLatin1String("</")))
                ClosingTag();
            else
                Element();
        }
        Advance();
    }
    return std::move(FRoot);
}

void TXMLScanner::Declaration()
{
    Advance(2);
    Add(FRoot.get(), ntReserved, QStringLiteral("xml"))->Data.HasChildNodes = true;
    TXMLTreeNode* declaration = FCurrent;
    StampBegin();
    Advance(3);
    StampEnd();
    Advance();
    FStack.push(declaration);
    ReadAttributes();
    Pop();
}

void TXMLScanner::ProcessingInstruction()
{
    Advance(2);
    TXMLTreeNode* instruction = Add(FRoot.get(), ntReserved);
    StampBegin();
    ReadNodeName();
    StampEnd();
    FStack.push(instruction);
    ReadAttributes();
    PopAttribute();
    Pop();
}

// A comment or CDATA section: named AName, its stretch from "<" to after AClose; P is
// left on the last character of AClose.
void TXMLScanner::Enclosed(const QString& AName, QLatin1String AOpen, QLatin1String AClose)
{
    Add(Parent(), ntComment, AName);
    StampBegin();
    Advance(int(AOpen.size()));
    // The search starts behind AOpen, so the dashes of "<!--" cannot serve as part of the end:
    // "<!-->" is still open.
    while (!AtEnd() && !StartsHere(AClose))
        Advance();
    if (AtEnd()) {
        StampEnd();
        return;
    }
    // Stops one short, because the caller's Advance takes the last character; the end column makes
    // up for it. For "<!--a-->" at column 1, FColumn is 8 here and the end becomes 9.
    Advance(int(AClose.size()) - 1);
    FCurrent->Data.BlockEnd = { FColumn + 1, FLine };
}

void TXMLScanner::DocumentType()
{
    Advance(2);
    TXMLTreeNode* doctype = Add(Parent(), ntElement, QStringLiteral("DOCTYPE"));
    StampBegin();
    Advance(7);
    StampEnd();
    // While it is on the stack, Parent() hangs the declarations and comments of the internal
    // subset under it.
    FStack.push(doctype);
    Add(doctype, ntAttribute);
    StampBegin();
    if (!AtEnd())
        ReadNodeName();
    StampEnd();
    // A ">" between the brackets does not end the loop, as InternalSubset runs on to the "]".
    while (!AtEnd() && At() != u'>') {
        if (At() == u'[')
            InternalSubset();
        Advance();
    }
    Pop();
}

void TXMLScanner::InternalSubset()
{
    while (!AtEnd() && At() != u']') {
        if (StartsHere(QLatin1String("<!--")))
            Enclosed(QStringLiteral("comment"), QLatin1String("<!--"), QLatin1String("-->"));
        else if (StartsHere(QLatin1String("<!")))
            SubsetDeclaration();
        // Also passes over what SubsetDeclaration leaves unread: of <!ENTITY a "x"> it keeps
        // ENTITY and a, and the value is skipped here.
        Advance();
    }
}

void TXMLScanner::SubsetDeclaration()
{
    Advance(2);
    TXMLTreeNode* declaration = Add(Parent(), ntElement);
    StampBegin();
    ReadNodeName();
    StampEnd();
    if (AtEnd() || At() == u'>')
        return;
    Advance();
    Add(declaration, ntAttribute);
    StampBegin();
    ReadNodeName();
    StampEnd();
}

void TXMLScanner::ClosingTag()
{
    Advance(2);
    // ReadName takes its first character unseen. Without this test, "</><b>" would be read as the
    // name "><b" and the element b would be lost.
    if (!AtEnd() && At() != u'>')
        ReadName();
    // The name is not compared: a closing tag closes the innermost open element, and with nothing
    // open it has no effect.
    Pop();
}

void TXMLScanner::Element()
{
    Advance();
    TXMLTreeNode* element = Add(Parent(), ntElement);
    StampBegin();
    ReadNodeName();
    StampEnd();
    if (At() != u'/') { // "<name/>" closes itself at once
        FStack.push(element);
        ReadAttributes();
    }
}

void TXMLScanner::ReadAttributes()
{
    // For b="1" the state is asName at the b, asAfterName at the "=", asAfterEquals at the quote
    // and asName again behind the value. Each turn advances or breaks, so the loop ends.
    enum { asName, asAfterName, asAfterEquals } state = asName;
    while (!AtEnd() && At() != u'>') {
        const QChar c = At();
        if (IsBlank(c)) {
            Advance();
            continue;
        }
        if (state == asName) {
            // The "?" of "?>" and the "/" of "/>" end the list here.
            if (!IsNameStart(c))
                break;
            PopAttribute();
            TXMLTreeNode* attribute = Add(Parent(), ntAttribute);
            StampBegin();
            ReadNodeName();
            StampEnd();
            // Stays on the stack so that Parent() finds it when the value comes; the next name or
            // the end of the list takes it off.
            FStack.push(attribute);
            state = asAfterName;
        } else if (state == asAfterName) {
            if (c == u'=')
                state = asAfterEquals;
            Advance();
        } else if (c == u'"' || c == u'\'') {
            Advance();
            TXMLTreeNode* attribute = Parent();
            attribute->Data.HasChildNodes = true;
            Add(attribute, ntText);
            StampBegin();
            const qsizetype start = FPos;
            // Blanks and ">" inside the quotes belong to the value, which ReadName would cut
            // short. An empty value gives a text node with an empty name.
            while (!AtEnd() && At() != c)
                Advance();
            StampName(start);
            StampEnd();
            Advance();
            state = asName;
        } else
            Advance();
    }
    // The last attribute has to go first, so that the Pop below takes the element and not the
    // attribute.
    PopAttribute();
    // "/>" closes the element: P stands on the "/" or, after a bare attribute name, on ">".
    if (At() == u'/' || (At() == u'>' && At(-1) == u'/'))
        Pop();
}

} // namespace

std::unique_ptr<TXMLTreeNode> ScanXMLTree(const QString& AXML, const std::function<void()>& AOnLine)
{
    return TXMLScanner(AXML, AOnLine).Run();
}

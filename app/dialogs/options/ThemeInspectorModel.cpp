/*
 * Presents the colours, fonts and font styles of an editor control as a two-column Qt tree model
 * and writes edits straight back into that control. BuildTree makes the nodes below FRoot and
 * fills their value texts through ReadValue, keeping a second copy as the original. An edit passes
 * from setData to SetNodeValue, which writes to the control, reads the value back into the node,
 * signals the view and has ControlChanged refresh the control. Model indexes carry raw node
 * pointers, so nodes may be replaced only within a model reset. FInspectedObject may be null while
 * nodes still exist, so reading and writing test it first.
 */
#include "app/dialogs/options/ThemeInspectorModel.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Font.h"

#include <QFont>

#include <algorithm>

namespace {

// The colour groups of the inspector, in the order they are shown. A colour whose name
// starts with none of them is not listed.
const char* const ColorGroupPrefixes[]
    = { "ActiveLine", "CaretMultiEdit", "CodeFolding", "CompletionProposal", "Editor", "LeftMargin", "MatchingPair",
          "Minimap", "Right", "Ruler", "Search", "Selection", "SyncEdit", "WordWrap" };

// Indexed by the ordinal of TFontStyle, so the order must match that enum. The two-letter prefix
// is relied on as well: BuildTree cuts it off for captions and DisplayValue removes it from set
// texts.
const char* const StyleNames[] = { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" };

// The colour names the user reads in place of the platform's identifiers.
const std::pair<const char*, const char*> ColorNames[] = { { "Black", "Black" }, { "Maroon", "Maroon" },
    { "Green", "Green" }, { "Olive", "Olive" }, { "Navy", "Navy" }, { "Purple", "Purple" }, { "Teal", "Teal" },
    { "Gray", "Gray" }, { "Silver", "Silver" }, { "Red", "Red" }, { "Lime", "Lime" }, { "Yellow", "Yellow" },
    { "Blue", "Blue" }, { "Fuchsia", "Fuchsia" }, { "Aqua", "Aqua" }, { "White", "White" }, { "Cream", "Cream" },
    { "Background", "Background" }, { "Default", "Default" }, { "Highlight", "Highlight Background" },
    { "Menu", "Menu Background" }, { "None", "None" }, { "Window", "Window Background" } };

using TNode = TThemeInspectorNodeRecord;

// The parent owns the new node through a unique_ptr, so the node keeps its address when the vector
// grows. That matters because Parent links, model indexes and the local pointers in BuildTree all
// hold plain addresses.
TNode* AddChild(TNode* AParent)
{
    AParent->Children.push_back(std::make_unique<TNode>());
    TNode* node = AParent->Children.back().get();
    node->Parent = AParent;
    return node;
}

// Lists the members in ordinal order, so equal sets give equal texts and can be compared as
// strings. Bold with underline gives "[fsBold,fsUnderline]", an empty set "[]".
QString StylesText(TFontStyles AStyles)
{
    QStringList members;
    for (int i = 0; i < 4; ++i)
        if (AStyles.Contains(TFontStyle(i)))
            members << QLatin1String(StyleNames[i]);
    return u'[' + members.join(u',') + u']';
}

QStringList SortedNames(QStringList ANames)
{
    std::sort(ANames.begin(), ANames.end(),
        [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    return ANames;
}

} // namespace

TThemeInspectorModel::TThemeInspectorModel(QObject* AParent)
    : QAbstractItemModel(AParent)
{
}

TThemeInspectorModel::~TThemeInspectorModel() = default;

// Gives null once the control has been destroyed, because the field is a QPointer.
TCustomInkory* TThemeInspectorModel::InspectedObject() const
{
    return FInspectedObject;
}

// Setting the same control again does nothing, so the original values survive and Modified keeps
// its answer. With null the old rows and their texts stay, but SetNodeValue then ignores edits.
void TThemeInspectorModel::SetInspectedObject(TCustomInkory* AValue)
{
    if (AValue == FInspectedObject)
        return;
    FInspectedObject = AValue;
    if (AValue)
        BuildTree();
}

void TThemeInspectorModel::BuildTree()
{
    // The reset must begin before the nodes are freed: the view's indexes point at them, and the
    // reset tells it to drop those indexes.
    beginResetModel();
    FRoot.Children.clear();
    if (FInspectedObject) {
        const auto addTop = [this](const QString& AName) {
            TNode* node = AddChild(&FRoot);
            node->PropertyName = AName;
            node->HasChildren = true;
            node->ReadOnly = true;
            node->Type = TThemeValueType::tvObject;
            return node;
        };
        // In the order a property list sorts them: Colors, Fonts, FontStyles.
        TNode* colors = addTop(QStringLiteral("Colors"));
        // A group row is made even if no colour matches its prefix. No prefix in the table begins
        // with another one, so a colour lands in at most one group; a new prefix should keep to
        // that.
        const QStringList colorNames = TInkoryColors::PropertyNames();
        for (const char* prefix : ColorGroupPrefixes) {
            TNode* group = AddChild(colors);
            group->PropertyName = QLatin1String(prefix);
            group->ReadOnly = true;
            group->HasChildren = true;
            for (const QString& name : colorNames)
                if (name.startsWith(QLatin1String(prefix))) {
                    TNode* color = AddChild(group);
                    // The caption is what follows the prefix: a name "EditorForeground" in the
                    // group "Editor" would read "Foreground". A name equal to its prefix leaves
                    // the caption empty, and data() then falls back on the property name.
                    color->Caption = name.mid(int(qstrlen(prefix)));
                    // The whole name is kept, since ReadValue and SetNodeValue use it to address
                    // the colour in the control.
                    color->PropertyName = name;
                    color->Type = TThemeValueType::tvColor;
                }
        }

        TNode* fonts = addTop(QStringLiteral("Fonts"));
        // Walks the enum by number, so a kind outside the range from fkCodeFoldingHint to fkText
        // gets no row.
        for (int kind = TInkoryFonts::fkCodeFoldingHint; kind <= TInkoryFonts::fkText; ++kind) {
            TNode* font = AddChild(fonts);
            font->PropertyName = TInkoryFonts::PropertyName(TInkoryFonts::TKind(kind));
            font->Kind = kind;
            font->HasChildren = true;
            font->ReadOnly = true;
            font->Type = TThemeValueType::tvObject;
            for (const auto& [name, type] : { std::pair { "Name", TThemeValueType::tvFontName },
                     std::pair { "Size", TThemeValueType::tvFontSize } }) {
                TNode* child = AddChild(font);
                child->PropertyName = QLatin1String(name);
                // The Name and Size rows repeat the font's kind, so that a value can be read or
                // written from the row alone, without going to its parent.
                child->Kind = kind;
                child->Type = type;
            }
        }

        TNode* styles = addTop(QStringLiteral("FontStyles"));
        QStringList styleNames;
        for (int kind = 0; kind < TInkoryFontStyles::fsKindCount; ++kind)
            styleNames << TInkoryFontStyles::PropertyName(TInkoryFontStyles::TKind(kind));
        for (const QString& name : SortedNames(styleNames)) {
            TNode* set = AddChild(styles);
            set->PropertyName = name;
            // After sorting by name the position in the list is no longer the kind, so the kind is
            // looked up again from the name.
            set->Kind = TInkoryFontStyles::IndexOfName(name);
            set->HasChildren = true;
            set->Type = TThemeValueType::tvStyles;
            for (int i = 0; i < 4; ++i) {
                TNode* member = AddChild(set);
                member->PropertyName = QLatin1String(StyleNames[i]);
                // Cuts "fs": "fsStrikeOut" gets the caption "StrikeOut", which NameToCaption turns
                // into "Strike out" unless the language table has an entry for it.
                member->Caption = member->PropertyName.mid(2);
                member->IsBoolean = true;
                member->IsSetValue = true;
                member->SetIndex = i;
                member->Kind = set->Kind;
                member->Type = TThemeValueType::tvStyleMember;
            }
        }
        // Values last, once every node knows its place.
        std::function<void(TNode*)> fill = [&](TNode* ANode) {
            // Both texts start out equal, so Modified is false right after a build, whatever was
            // edited before.
            ANode->PropertyValue = ANode->OriginalPropertyValue = ReadValue(ANode);
            for (const auto& child : ANode->Children)
                fill(child.get());
        };
        for (const auto& top : FRoot.Children)
            fill(top.get());
    }
    endResetModel();
}

// Turns the control's present value into the text that nodes store and compare. Groups and fonts
// have no value of their own and give an empty string, as does every node when no control is set.
QString TThemeInspectorModel::ReadValue(const TNode* ANode) const
{
    if (!FInspectedObject)
        return QString();
    switch (ANode->Type) {
    case TThemeValueType::tvColor: {
        // This starting value is what the row shows if ReadColor does not set the colour.
        TColor color = clNone;
        FInspectedObject->Colors()->ReadColor(ANode->PropertyName, color);
        return ColorToString(color);
    }
    case TThemeValueType::tvFontName:
        return FInspectedObject->Fonts()->Font(TInkoryFonts::TKind(ANode->Kind))->Name();
    case TThemeValueType::tvFontSize:
        return QString::number(FInspectedObject->Fonts()->Font(TInkoryFonts::TKind(ANode->Kind))->Size());
    case TThemeValueType::tvStyles:
        return StylesText(FInspectedObject->FontStyles()->Style(TInkoryFontStyles::TKind(ANode->Kind)));
    case TThemeValueType::tvStyleMember:
        return FInspectedObject->FontStyles()
                   ->Style(TInkoryFontStyles::TKind(ANode->Kind))
                   .Contains(TFontStyle(ANode->SetIndex))
            ? QStringLiteral("True")
            : QStringLiteral("False");
    default:
        return QString();
    }
}

// Compares texts rather than recording edits, so changing a value and then changing it back counts
// as unmodified. The root's own two texts are both empty and never differ.
bool TThemeInspectorModel::Modified() const
{
    std::function<bool(const TNode*)> modified = [&](const TNode* ANode) {
        if (ANode->PropertyValue != ANode->OriginalPropertyValue)
            return true;
        return std::any_of(ANode->Children.begin(), ANode->Children.end(),
            [&](const std::unique_ptr<TNode>& AChild) { return modified(AChild.get()); });
    };
    return modified(&FRoot);
}

// An index stores its node as the internal pointer, so only indexes made by this model since the
// last reset may be passed in. Both columns of a row lead to the same node.
TThemeInspectorNodeRecord* TThemeInspectorModel::Node(const QModelIndex& AIndex)
{
    return AIndex.isValid() ? static_cast<TNode*>(AIndex.internalPointer()) : nullptr;
}

void TThemeInspectorModel::SetNodeValue(const QModelIndex& AIndex, const QString& AText)
{
    TNode* node = Node(AIndex);
    if (!node || !FInspectedObject)
        return;
    switch (node->Type) {
    case TThemeValueType::tvStyleMember: {
        const auto kind = TInkoryFontStyles::TKind(node->Kind);
        TFontStyles styles = FInspectedObject->FontStyles()->Style(kind);
        // Any text other than "True", in whatever case, switches the style off. The other styles
        // of the set are kept, because the whole set was read first and is written back with one
        // member changed.
        styles.Set(TFontStyle(node->SetIndex), AText.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        FInspectedObject->FontStyles()->SetStyle(kind, styles);
        break;
    }
    case TThemeValueType::tvColor: {
        TColor color = clBlack;
        // Text that is not a colour writes nothing. The node is still read again below, so the row
        // goes back to the control's value; bad font names and sizes are handled the same way.
        if (TryStringToColor(AText, color))
            FInspectedObject->Colors()->WriteColor(node->PropertyName, color);
        break;
    }
    case TThemeValueType::tvFontName:
        if (!AText.trimmed().isEmpty())
            FInspectedObject->Fonts()->Font(TInkoryFonts::TKind(node->Kind))->SetName(AText);
        break;
    case TThemeValueType::tvFontSize: {
        bool ok = false;
        const int size = AText.toInt(&ok);
        // Sizes below 1 and text that is no number are ignored: "12" is written, "0" and "abc" are
        // not.
        if (ok && size >= 1)
            FInspectedObject->Fonts()->Font(TInkoryFonts::TKind(node->Kind))->SetSize(size);
        break;
    }
    // Groups, fonts and whole style sets cannot be written as text, so nothing is signalled or
    // repainted for them.
    default:
        return;
    }
    // Reads the value back instead of storing AText, so that the row shows what the control now
    // holds, in the same notation as the original text that Modified compares it with.
    node->PropertyValue = ReadValue(node);
    const QModelIndex value = AIndex.siblingAtColumn(1);
    // Signals both columns whichever one AIndex is in, as the value cell also changes its font
    // when it differs from the original.
    emit dataChanged(AIndex.siblingAtColumn(0), value);
    // A style row changes its set's value as well.
    if (node->IsSetValue && node->Parent) {
        // The set's text, such as "[fsBold]", is stored in its own node and would otherwise stay
        // at the old members.
        node->Parent->PropertyValue = ReadValue(node->Parent);
        const QModelIndex set = parent(AIndex);
        emit dataChanged(set.siblingAtColumn(0), set.siblingAtColumn(1));
    }
    ControlChanged();
}

// The element table and the rule attributes take colours and styles from the control's
// settings: rebuilding them shows the change in the highlighted text at once.
void TThemeInspectorModel::ControlChanged()
{
    // Uses the control without a test: SetNodeValue, the caller, has already returned if none is
    // set.
    TInkoryHighlighterColors* colors = FInspectedObject->Highlighter()->Colors();
    colors->BeginUpdate();
    colors->EndUpdate();
    FInspectedObject->UpdateColors();
    FInspectedObject->Invalidate();
}

QString TThemeInspectorModel::NameToCaption(const QString& AName)
{
    if (AName.size() < 2)
        return AName;
    // The first character is taken over unchanged, so the loop starts at the second and puts no
    // blank in front.
    QString result = AName.left(1);
    for (qsizetype i = 1; i < AName.size(); ++i) {
        const QChar c = AName.at(i);
        if (c.isUpper()) {
            result += u' ';
            result += c.toLower();
        } else {
            result += c;
        }
    }
    return result;
}

QString TThemeInspectorModel::TranslateName(const QString& AName) const
{
    // An entry in the language table wins over the derived caption. data() passes a node's caption
    // when it has one, so colours of different groups with the same caption share one translation.
    const auto found = FLanguage.constFind(AName);
    return found != FLanguage.constEnd() ? *found : NameToCaption(AName);
}

// The comparison is case-sensitive. "Highlight" gives "Highlight Background"; a name not in the
// table is returned as it is.
QString TThemeInspectorModel::TranslateColorName(const QString& AName)
{
    for (const auto& [identifier, caption] : ColorNames)
        if (AName == QLatin1String(identifier))
            return QString::fromLatin1(caption);
    return AName;
}

QString TThemeInspectorModel::DisplayValue(const TNode* ANode) const
{
    if (!ANode)
        return QString();
    if (ANode->Type == TThemeValueType::tvColor) {
        // A named colour loses its prefix before the lookup: "clWindow" becomes "Window" and is
        // shown as "Window Background". Colour texts without "cl" are shown as they are.
        if (ANode->PropertyValue.startsWith(QLatin1String("cl")))
            return TranslateColorName(ANode->PropertyValue.mid(2));
        return ANode->PropertyValue;
    }
    if (ANode->Type == TThemeValueType::tvStyles) {
        // Works on a copy because remove() changes the string it is called on; the node must keep
        // the prefixes. "[fsBold,fsItalic]" is shown as "[Bold,Italic]".
        QString text = ANode->PropertyValue;
        return text.remove(QStringLiteral("fs"));
    }
    return ANode->PropertyValue;
}

QModelIndex TThemeInspectorModel::index(int ARow, int AColumn, const QModelIndex& AParent) const
{
    const TNode* parentNode = AParent.isValid() ? Node(AParent) : &FRoot;
    // An invalid index is the answer Qt expects for a row or column that does not exist; the test
    // also keeps the vector access below in range.
    if (!parentNode || ARow < 0 || ARow >= int(parentNode->Children.size()) || AColumn < 0 || AColumn > 1)
        return QModelIndex();
    return createIndex(ARow, AColumn, parentNode->Children[size_t(ARow)].get());
}

QModelIndex TThemeInspectorModel::parent(const QModelIndex& AChild) const
{
    const TNode* node = Node(AChild);
    // Top-level rows hang on FRoot, which has no index of its own, so their parent is the invalid
    // index.
    if (!node || !node->Parent || node->Parent == &FRoot)
        return QModelIndex();
    const TNode* parentNode = node->Parent;
    const TNode* grand = parentNode->Parent;
    // A node does not store its row, so the parent's row is searched for among its siblings. The
    // grandparent exists here, because the parent is not FRoot. The index is made in column 0,
    // where rowCount reports children.
    const auto it = std::find_if(grand->Children.begin(), grand->Children.end(),
        [parentNode](const std::unique_ptr<TNode>& AItem) { return AItem.get() == parentNode; });
    return createIndex(int(it - grand->Children.begin()), 0, const_cast<TNode*>(parentNode));
}

int TThemeInspectorModel::rowCount(const QModelIndex& AParent) const
{
    // By Qt's convention only the first column has children. The invalid index of the root has
    // column -1 and passes this test.
    if (AParent.column() > 0)
        return 0;
    const TNode* node = AParent.isValid() ? Node(AParent) : &FRoot;
    return node ? int(node->Children.size()) : 0;
}

int TThemeInspectorModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant TThemeInspectorModel::data(const QModelIndex& AIndex, int ARole) const
{
    const TNode* node = Node(AIndex);
    if (!node)
        return QVariant();
    // The pointer handed out stays valid only until the next BuildTree.
    if (ARole == NodeRole)
        return QVariant::fromValue(static_cast<void*>(const_cast<TNode*>(node)));
    if (ARole == Qt::DisplayRole)
        return AIndex.column() == 0 ? TranslateName(node->Caption.isEmpty() ? node->PropertyName : node->Caption)
                                    : DisplayValue(node);
    // Gives the raw texts, neither translated nor shortened: a colour shown as "Navy" is edited as
    // "clNavy", a form SetNodeValue can parse.
    if (ARole == Qt::EditRole)
        return AIndex.column() == 0 ? node->PropertyName : node->PropertyValue;
    // Values that differ from their original are shown in bold, by the same comparison as in
    // Modified.
    if (ARole == Qt::FontRole && AIndex.column() == 1 && node->PropertyValue != node->OriginalPropertyValue) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return QVariant();
}

QVariant TThemeInspectorModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return QVariant();
    return ASection == 0 ? tr("Property") : tr("Value");
}

Qt::ItemFlags TThemeInspectorModel::flags(const QModelIndex& AIndex) const
{
    const TNode* node = Node(AIndex);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Booleans toggle by click; groups, fonts and style sets only open.
    const bool editable = !node->ReadOnly && !node->IsBoolean && !node->IsSetValue
        && node->Type != TThemeValueType::tvStyles && node->Type != TThemeValueType::tvNone
        && node->Type != TThemeValueType::tvObject;
    if (AIndex.column() == 1 && editable)
        result |= Qt::ItemIsEditable;
    return result;
}

bool TThemeInspectorModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    if (ARole != Qt::EditRole || !Node(AIndex))
        return false;
    // SetNodeValue emits dataChanged itself. The result true says that the text was passed on, not
    // that the control accepted it.
    SetNodeValue(AIndex, AValue.toString());
    return true;
}

/*
 * Reads JSON definitions into a highlighter's rules and JSON theme documents into compiled themes,
 * keeping finished results so that the same input need not be built twice. A definition is built
 * in a separate staging highlighter whose host records the control settings; the target is changed
 * only after the whole document has been read. Meanwhile FHighlighter points at the staging
 * object, and the import methods share it along with the include stack, the depth and the list of
 * includes read. A theme is compiled first and applied afterwards. Errors from building either one
 * pass through TranslateErrors.
 */
#include "inkory/addons/highlighter/InkoryHighlighterImportJSON.h"

#include "inkory/addons/highlighter/InkoryBuiltDefinitions.h"
#include "inkory/addons/highlighter/InkoryCompiledTheme.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/addons/highlighter/InkoryHighlighterHost.h"
#include "inkory/addons/highlighter/InkoryParsedDefinitions.h"
#include "inkory/addons/json/JSONDataObjects.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"

#include <QIODevice>

#include <climits>
#include <functional>

namespace {

// Missing keys read as empty values; the readers never change the document.
TJSONObject* EmptyObject()
{
    // One object serves all missing keys, so a write through it would show up as content in later
    // reads.
    static TJSONObject empty;
    return &empty;
}

TJSONArray* EmptyArray()
{
    static TJSONArray empty;
    return &empty;
}

// Accepts a null object and gives nullptr for an absent key, which lets the readers below be
// chained even when the inner part is null. The result points into the document and is valid only
// while that lives.
PJSONDataValue Member(const TJSONObject* AObject, const QString& AKey)
{
    if (!AObject)
        return nullptr;
    const int index = AObject->IndexOf(AKey);
    return index < 0 ? nullptr : AObject->Items(index);
}

QString ReadString(const TJSONObject* AObject, const QString& AKey)
{
    const PJSONDataValue value = Member(AObject, AKey);
    return value ? value->ValueString() : QString();
}

bool ReadBool(const TJSONObject* AObject, const QString& AKey)
{
    const PJSONDataValue value = Member(AObject, AKey);
    return value && value->ValueBoolean();
}

// true/false in any letter case, or a number (0 is false); anything else: ADefault.
bool ReadLenientBool(const TJSONObject* AObject, const QString& AKey, bool ADefault)
{
    // A missing key gives an empty text, which is no number and so ends in ADefault. "TRUE" is
    // true, "0" is false, "0.5" is true and "yes" gives ADefault.
    const QString text = ReadString(AObject, AKey).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? number != 0 : ADefault;
}

// An object member: nullptr for null (the part is skipped), an empty object when missing.
TJSONObject* ReadObject(const TJSONObject* AObject, const QString& AKey)
{
    const PJSONDataValue value = Member(AObject, AKey);
    // The difference matters to the callers: a missing section is still imported and so sets its
    // defaults, as a definition without CodeFolding calls SetCodeFoldingVisible(false), while an
    // explicit null leaves that section's import out.
    return value ? value->ValueObject() : EmptyObject();
}

// A value of another type raises instead of reading as empty, so a definition with a string where
// a list belongs fails as a whole. Only an array value that holds no array object becomes the
// empty one.
TJSONArray* AsArray(const TJSONDataValue& AValue)
{
    if (AValue.DataType() != jdtArray)
        throw EJSONCastException(
            QStringLiteral("Cannot cast %1 into Array").arg(QLatin1String(JSONDataTypeName(AValue.DataType()))));
    TJSONArray* array = AValue.ValueArray();
    return array ? array : EmptyArray();
}

TJSONArray* ReadArray(const TJSONObject* AObject, const QString& AKey)
{
    const PJSONDataValue value = Member(AObject, AKey);
    return value ? AsArray(*value) : EmptyArray();
}

TInkoryCharSet ReadCharSet(const TJSONObject* AObject, const QString& AKey)
{
    TInkoryCharSet result;
    // Codes above 255 wrap: U+0131 is 305 and enters the set as 49, the digit 1. A missing key
    // gives the empty set, which ImportRange takes to mean that the range keeps what it has.
    for (QChar c : ReadString(AObject, AKey))
        result.Include(char16_t(c.unicode() & 0xFF));
    return result;
}

QChar ReadChar(const TJSONObject* AObject, const QString& AKey)
{
    const QString text = ReadString(AObject, AKey);
    // Only the first UTF-16 unit counts and the rest of the text is ignored; an empty or missing
    // text gives the null character.
    return text.isEmpty() ? QChar() : text[0];
}

TColor ReadColor(const TJSONObject* AObject, const QString& AKey)
{
    const PJSONDataValue value = Member(AObject, AKey);
    // A missing key gives clDefault, not clNone, so a highlight line without BackgroundColor
    // carries clDefault.
    return value ? TJSONDataValueHelper::ForSlot(value).ToColor() : clDefault;
}

// Calls AVisit for each object item; a null item is skipped, or read as an empty
// object when ANullAsEmpty.
void ForEachObject(TJSONArray* AArray, bool ANullAsEmpty, const std::function<void(TJSONObject*)>& AVisit)
{
    for (int i = 0; i < AArray->Count(); ++i) {
        TJSONObject* item = AArray->Items(i)->ValueObject();
        if (item)
            AVisit(item);
        else if (ANullAsEmpty)
            AVisit(EmptyObject());
    }
}

// A root section of an included definition, when it has one.
TJSONObject* Section(TJSONObject* ADocument, const QString& AName)
{
    const PJSONDataValue value = Member(ADocument, AName);
    // Unlike ReadObject this gives nullptr for a missing section too, so ImportIncludedPart does
    // nothing for an include that lacks it.
    return value ? value->ValueObject() : nullptr;
}

TJSONObject* FirstFoldingRange(TJSONObject* ADocument)
{
    // Only the first range of an included definition is used. A null CodeFolding object passes
    // through ReadArray as an empty array and so ends in nullptr, like a definition without
    // ranges.
    TJSONArray* ranges = ReadArray(ReadObject(ADocument, QStringLiteral("CodeFolding")), QStringLiteral("Ranges"));
    return ranges->Count() > 0 ? ranges->Items(0)->ValueObject() : nullptr;
}

TInkoryBreakType BreakTypeOf(const QString& AName)
{
    // The match is exact in letter case. A missing key arrives as an empty name and means btTerm,
    // while an unknown word such as "any" means btUnspecified.
    if (AName == QLatin1String("Any"))
        return btAny;
    if (AName.isEmpty() || AName == QLatin1String("Term"))
        return btTerm;
    return btUnspecified;
}

TInkoryRangeType RangeTypeOf(const QString& AName)
{
    // Tries the types in enum order, and the first name that matches in any letter case wins. An
    // unknown name gives ttUnspecified and raises no error.
    for (int type = ttUnspecified; type <= ttWebLink; ++type)
        if (AName.compare(RangeTypeName(TInkoryRangeType(type)), Qt::CaseInsensitive) == 0)
            return TInkoryRangeType(type);
    return ttUnspecified;
}

TInkorySkipRegionItemType RegionTypeOf(const QString& AName)
{
    if (AName == QLatin1String("SingleLine"))
        return ritSingleLineComment;
    if (AName == QLatin1String("MultiLine"))
        return ritMultiLineComment;
    if (AName == QLatin1String("SingleLineString"))
        return ritSingleLineString;
    // Whatever was not matched above, a missing RegionType included, counts as a multi-line
    // string.
    return ritMultiLineString;
}

bool IsPlainName(const QString& AName)
{
    // An include name is a bare name and not a path: separators, ".." and the null character are
    // refused, so "Html" passes and "sub/Html" does not. ImportFromStream uses the same test
    // before it puts the target's own name on the include stack.
    return !AName.isEmpty() && !AName.contains(QLatin1Char('/')) && !AName.contains(QLatin1Char('\\'))
        && !AName.contains(QLatin1String("..")) && !AName.contains(QChar());
}

} // namespace

// Collects what a definition sets on the control and applies it only when the whole
// definition has been read; questions go to the real host.
class TInkoryHighlighterImportJSON::TStagingHost : public TInkoryHighlighterHost {
public:
    // The target's host is called without a null check, so it must exist. Operations not
    // overridden in this class, such as ClearCodeFolding, keep their neutral defaults, so nothing
    // that the staging highlighter calls there reaches the control.
    TStagingHost(TInkoryHighlighter* ATarget)
        : FTarget(ATarget)
        , FHost(ATarget->Host())
    {
    }

    // Hands over the recorded calls in the order they were made. The list is moved out, so this is
    // to be called once, after the import has finished.
    std::vector<std::function<void(TInkoryHighlighterHost*)>> TakeEffects() { return std::move(FEffects); }

    std::unique_ptr<QIODevice> CreateHighlighterStream(const QString& AName) override
    {
        return FHost->CreateHighlighterStream(AName);
    }
    bool HasLines() const override { return FHost->HasLines(); }
    int LineCount() const override { return FHost->LineCount(); }
    QString LineText(int AIndex) const override { return FHost->LineText(AIndex); }
    bool FoldMultilineComments() const override { return FHost->FoldMultilineComments(); }
    // These are the target's live settings objects and not copies, so an import may only read
    // them; a write would change the control before the definition is complete.
    TInkoryColors* Colors() override { return FTarget->Colors()->TargetColors(); }
    TInkoryFonts* Fonts() override { return FTarget->Colors()->TargetFonts(); }
    TInkoryFontStyles* FontStyles() override { return FTarget->Colors()->TargetFontStyles(); }

    void SetURIOpener(bool AValue) override { Record(&TInkoryHighlighterHost::SetURIOpener, AValue); }
    void SetCodeFoldingOutlining(bool AValue) override
    {
        Record(&TInkoryHighlighterHost::SetCodeFoldingOutlining, AValue);
    }
    void SetTextFoldingActive(bool AValue) override { Record(&TInkoryHighlighterHost::SetTextFoldingActive, AValue); }
    void SetCodeFoldingVisible(bool AValue) override { Record(&TInkoryHighlighterHost::SetCodeFoldingVisible, AValue); }
    void SetCodeFoldingHideGuideLineAtFirstColumn(bool AValue) override
    {
        Record(&TInkoryHighlighterHost::SetCodeFoldingHideGuideLineAtFirstColumn, AValue);
    }
    void AddHighlightLineItem(const TInkoryImportedHighlightLine& AItem) override
    {
        // Captures the item by value, because ImportHighlightLine passes a local that is gone when
        // the effects run.
        FEffects.push_back([AItem](TInkoryHighlighterHost* AHost) { AHost->AddHighlightLineItem(AItem); });
    }

private:
    // Keeps the setter as a member pointer together with its value. The call is made later on the
    // host given then, and being virtual it reaches that host's own override.
    void Record(void (TInkoryHighlighterHost::*ASetter)(bool), bool AValue)
    {
        FEffects.push_back([ASetter, AValue](TInkoryHighlighterHost* AHost) { (AHost->*ASetter)(AValue); });
    }

    std::vector<std::function<void(TInkoryHighlighterHost*)>> FEffects;
    TInkoryHighlighter* FTarget;
    TInkoryHighlighterHost* FHost;
};

// Marks a definition as being included while its parts are read.
class TInkoryHighlighterImportJSON::TIncludeScope {
public:
    TIncludeScope(TInkoryHighlighterImportJSON* AImport, const QString& AName)
        : FImport(AImport)
    {
        // The checks come before the push: when one of them throws, the destructor does not run,
        // so the stack and the depth must still be unchanged.
        if (!IsPlainName(AName))
            throw Exception(QStringLiteral("Invalid include name \"%1\"").arg(AName));
        // Refuses cycles of any length, not just a direct one: while A includes B, an include of A
        // inside B finds A still on the stack. Names are compared in exact letter case.
        if (AImport->FIncludeStack.contains(AName))
            throw Exception(QStringLiteral("Definition \"%1\" includes itself").arg(AName));
        // FIncludeDepth counts includes only, while the stack may also hold the target's own name,
        // so the two can differ by one.
        if (AImport->FIncludeDepth >= MaxIncludeDepth)
            throw Exception(QStringLiteral("Includes are nested deeper than %1 levels").arg(MaxIncludeDepth));
        AImport->FIncludeStack << AName;
        ++AImport->FIncludeDepth;
    }
    ~TIncludeScope()
    {
        // Scopes are local variables and end in reverse order, so the last name on the stack is
        // this scope's own.
        FImport->FIncludeStack.removeLast();
        --FImport->FIncludeDepth;
    }

private:
    TInkoryHighlighterImportJSON* FImport;
};

TInkoryHighlighterImportJSON::TInkoryHighlighterImportJSON(TInkoryHighlighter* AHighlighter)
    : FHighlighter(AHighlighter)
{
}

TInkoryHighlighterImportJSON::~TInkoryHighlighterImportJSON() = default;

namespace {

// Runs an import and turns the exceptions handled below into EJSONImportException, so that callers
// can catch one type. The handlers are tried from top to bottom, so the specific types must stay
// ahead of Exception and std::exception.
template <typename F> void TranslateErrors(F AImport)
{
    try {
        AImport();
    } catch (const EJSONImportException&) {
        // Already in its final form, so it passes on unchanged and its message does not get a
        // second prefix.
        throw;
    } catch (const EJSONParserException& e) {
        // The position belongs to the text being parsed at that moment, which can be that of an
        // included definition.
        throw EJSONImportException(QStringLiteral("JSON parse error on line %1 column %2: %3")
                                       .arg(e.LineNum())
                                       .arg(e.Column())
                                       .arg(e.Message()));
    } catch (const Exception& e) {
        throw EJSONImportException(QStringLiteral("Error in highlighter import: %1").arg(e.Message()));
    } catch (const std::exception& e) {
        throw EJSONImportException(QStringLiteral("Error in highlighter import: %1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace

namespace {

// Gathers what the built rules depend on besides the includes: the text, the name that seeds the
// include stack, the folding of multi-line comments, the method colours copied into highlight
// lines, and the main-rule settings that a definition may leave as they were. An import step that
// starts to read another outside setting needs it added here, or a kept result built under
// different settings could be taken for this one.
TInkoryDefinitionKey DefinitionKey(QByteArray AText, TInkoryHighlighter* ATarget)
{
    TInkoryDefinitionKey key;
    key.Text = std::move(AText);
    key.Name = ATarget->Name();
    key.FoldMultilineComments = ATarget->Host()->FoldMultilineComments();
    const TInkoryColors* colors = ATarget->Colors()->TargetColors();
    key.MethodColors = { colors->EditorMethodBackground(), colors->EditorMethodForeground(),
        colors->EditorMethodNameBackground(), colors->EditorMethodNameForeground() };
    const TInkoryRange* main = ATarget->MainRules();
    key.Delimiters = main->Delimiters;
    key.AllowedCharacters = main->AllowedCharacters;
    key.AlternativeCloseArray = main->AlternativeCloseArray;
    key.EscapeChar = main->Attribute->EscapeChar;
    return key;
}

} // namespace

// Takes one of two ways: a kept result found for the key is copied into the target, otherwise the
// text is parsed and built in a staging highlighter whose rules the target then takes over. An
// exception while reading or building leaves the target as it was.
void TInkoryHighlighterImportJSON::ImportFromStream(QIODevice* AStream)
{
    TranslateErrors([&] {
        TInkoryHighlighter* target = FHighlighter;
        TInkoryDefinitionKey key = DefinitionKey(AStream->readAll(), target);
        if (const TInkoryBuiltDefinition* built = FindBuiltDefinition(key, target->Host())) {
            // Copying leaves the kept rules in place for the next import. The recorded host calls
            // are replayed because no document is read on this way that could set them.
            target->Clear();
            target->CopyDefinition(*built->Rules);
            for (const auto& effect : built->HostEffects)
                effect(target->Host());
            target->Colors()->AddElements();
            return;
        }
        const std::shared_ptr<TJSONObject> parsed = ParsedDefinition(key.Text);
        TJSONObject* document = parsed.get();
        // Nothing has been changed yet, so a text that yields no document leaves the old
        // definition in force.
        if (!document)
            return;
        // Declared before staging, so that the host outlives the highlighter that points to it.
        TStagingHost host(target);
        TInkoryHighlighter staging(&host);
        staging.SetName(target->Name());
        // Settings that survive a range's Clear carry over as they would in place.
        TInkoryRange* oldMain = target->MainRules();
        TInkoryRange* newMain = staging.MainRules();
        newMain->Delimiters = oldMain->Delimiters;
        newMain->AllowedCharacters = oldMain->AllowedCharacters;
        newMain->AlternativeCloseArray = oldMain->AlternativeCloseArray;
        newMain->Attribute->EscapeChar = oldMain->Attribute->EscapeChar;

        // An import that throws can leave FIncludesRead filled, so the shared include state is
        // reset at the start of a run and not at its end.
        FIncludeStack.clear();
        FIncludeDepth = 0;
        FIncludesRead.clear();
        // With its own name on the stack a definition cannot include itself, directly or through
        // another one. A name that fails the test could not be included anyway.
        if (IsPlainName(target->Name()))
            FIncludeStack << target->Name();
        FHighlighter = &staging;
        // Puts FHighlighter back on every way out, exceptions included. Being declared after
        // staging it is destroyed first, so FHighlighter is not left pointing at a destroyed
        // object.
        struct TRestore {
            TInkoryHighlighterImportJSON* Self;
            TInkoryHighlighter* Target;
            ~TRestore() { Self->FHighlighter = Target; }
        } restore { this, target };
        ImportHighlighter(document);

        auto built = std::make_unique<TInkoryBuiltDefinition>();
        built->Key = std::move(key);
        built->Includes = std::move(FIncludesRead);
        built->Rules = std::make_unique<TInkoryHighlighter>();
        // The kept copy is made while staging still has its rules, so this must come before
        // TakeDefinition below.
        built->Rules->CopyDefinition(staging);
        built->HostEffects = host.TakeEffects();
        // The target changes from here on. Its rules are replaced first, and then the recorded
        // settings run against its real host.
        target->Clear();
        target->TakeDefinition(staging);
        for (const auto& effect : built->HostEffects)
            effect(target->Host());
        // Moved away only after the loop above, which still reads built->HostEffects.
        KeepBuiltDefinition(std::move(built));
        target->Colors()->AddElements();
    });
}

bool TInkoryHighlighterImportJSON::MultiHighlighter() const
{
    // Decides whether File entries are followed. It asks the highlighter being built, not the
    // target, and without the option an entry with a File is imported like an ordinary one.
    return FHighlighter->Options().Contains(hoMultiHighlighter);
}

std::shared_ptr<TJSONObject> TInkoryHighlighterImportJSON::OpenInclude(const QString& AName)
{
    std::optional<QByteArray> text = ReadIncludedDefinition(FHighlighter->Host(), AName);
    // Recorded with or without a text, so that the kept definition also lists the names that had
    // none. A file included twice is listed twice.
    FIncludesRead.emplace_back(AName, text);
    return text ? ParsedDefinition(*text) : nullptr;
}

// APart picks a section from the included document and AImport reads it into whatever the caller
// is filling. When the document or the section is absent, the include is skipped without an error.
void TInkoryHighlighterImportJSON::ImportIncludedPart(const QString& AFile,
    const std::function<TJSONObject*(TJSONObject*)>& APart, const std::function<void(TJSONObject*)>& AImport)
{
    // The scope must last through AImport, since nested includes are checked against the stack
    // there. The document pointer likewise keeps the parsed tree alive while the part is in use.
    TIncludeScope scope(this, AFile);
    if (std::shared_ptr<TJSONObject> document = OpenInclude(AFile))
        if (TJSONObject* part = APart(document.get()))
            AImport(part);
}

void TInkoryHighlighterImportJSON::ImportHighlighter(TJSONObject* ADocument)
{
    FHighlighter->Clear();
    if (TJSONObject* highlighter = ReadObject(ADocument, QStringLiteral("Highlighter"))) {
        // Has to come before the rules: ImportRange and the section imports below test this option
        // before they follow a File entry.
        FHighlighter->SetOption(hoMultiHighlighter, ReadBool(highlighter, QStringLiteral("MultiHighlighter")));
        FHighlighter->ExludedWordBreakCharacters
            = ReadCharSet(highlighter, QStringLiteral("ExcludedWordBreakCharacters"));
        FHighlighter->SetYAML(ReadBool(highlighter, QStringLiteral("YAML")));
        QString sample;
        TJSONArray* lines = ReadArray(highlighter, QStringLiteral("Sample"));
        // The entries are joined without a separator, so line breaks must be in the strings
        // themselves: "a" and "b" give "ab".
        for (int i = 0; i < lines->Count(); ++i)
            sample += lines->ValueString(i);
        FHighlighter->Sample = sample;
        if (TJSONObject* editor = ReadObject(highlighter, QStringLiteral("Editor")))
            ImportEditorProperties(editor);
        if (TJSONObject* mainRules = ReadObject(highlighter, QStringLiteral("MainRules")))
            ImportRange(FHighlighter->MainRules(), mainRules, nullptr, false, QString());
    }
    // The remaining sections stand outside the Highlighter test, so they are read even when that
    // object is null. The MultiHighlighter option is then as Clear left it.
    if (TJSONObject* codeFolding = ReadObject(ADocument, QStringLiteral("CodeFolding")))
        ImportCodeFolding(codeFolding);
    if (TJSONObject* matchingPair = ReadObject(ADocument, QStringLiteral("MatchingPair")))
        ImportMatchingPair(matchingPair);
    if (TJSONObject* completion = ReadObject(ADocument, QStringLiteral("CompletionProposal")))
        ImportCompletionProposal(completion);
    FHighlighter->Colors()->AddElements();
    if (TJSONObject* highlightLine = ReadObject(ADocument, QStringLiteral("HighlightLine")))
        ImportHighlightLine(highlightLine);
}

void TInkoryHighlighterImportJSON::ImportEditorProperties(TJSONObject* AEditor)
{
    TInkoryHighlighterHost* host = FHighlighter->Host();
    host->SetURIOpener(ReadLenientBool(AEditor, QStringLiteral("URIOpener"), false));
    // Outlining implies text folding: Outlining true with TextFolding false still calls
    // SetTextFoldingActive(true).
    const bool outlining = ReadLenientBool(AEditor, QStringLiteral("Outlining"), false);
    host->SetCodeFoldingOutlining(outlining);
    host->SetTextFoldingActive(outlining || ReadLenientBool(AEditor, QStringLiteral("TextFolding"), false));
}

// With a File entry and MultiHighlighter on, the object is only a reference: ImportIncludedRange
// takes over and the object's other rules are not read. AOnlySubRules adds just the sub-rules and
// keeps what ARange already has, which is how included main rules join another range.
// AElementPrefix goes in front of the element names of this range, its key lists and its sets.
void TInkoryHighlighterImportJSON::ImportRange(TInkoryRange* ARange, TJSONObject* ARangeObject,
    TInkoryRange* AParentRange, bool AOnlySubRules, const QString& AElementPrefix)
{
    if (!ReadString(ARangeObject, QStringLiteral("File")).isEmpty() && MultiHighlighter()) {
        ImportIncludedRange(ARange, ARangeObject, AParentRange);
        return;
    }
    if (!AOnlySubRules) {
        ARange->Clear();
        ARange->SetCaseSensitive(ReadBool(ARangeObject, QStringLiteral("CaseSensitive")));
        if (TJSONObject* attributes = ReadObject(ARangeObject, QStringLiteral("Attributes")))
            ImportAttributes(ARange->Attribute.get(), attributes, AElementPrefix);
        // An empty or missing set keeps what the range has, which for the main rules can be the
        // value carried over by ImportFromStream. The delimiters below follow the same rule.
        const TInkoryCharSet allowed = ReadCharSet(ARangeObject, QStringLiteral("AllowedCharacters"));
        if (!allowed.Empty())
            ARange->AllowedCharacters = allowed;
        const TInkoryCharSet delimiters = ReadCharSet(ARangeObject, QStringLiteral("Delimiters"));
        if (!delimiters.Empty())
            ARange->SetDelimiters(delimiters);
        // Must be set before TokenRange is read, because the type decides there whether the
        // symbols are also registered as comment symbols.
        ARange->TokenType = RangeTypeOf(ReadString(ARangeObject, QStringLiteral("Type")));
        if (TJSONObject* properties = ReadObject(ARangeObject, QStringLiteral("Properties"))) {
            ARange->CloseOnAnyTerm = ReadBool(properties, QStringLiteral("CloseOnAnyTerm"));
            ARange->CloseOnEndOfLine = ReadBool(properties, QStringLiteral("CloseOnEndOfLine"));
            ARange->CloseOnTerm = ReadBool(properties, QStringLiteral("CloseOnTerm"));
            ARange->CloseParent = ReadBool(properties, QStringLiteral("CloseParent"));
            ARange->HereDocument = ReadBool(properties, QStringLiteral("HereDocument"));
            ARange->OpenBeginningOfLine = ReadBool(properties, QStringLiteral("OpenBeginningOfLine"));
            ARange->OpenEndOfLine = ReadBool(properties, QStringLiteral("OpenEndOfLine"));
            ARange->SkipWhitespace = ReadBool(properties, QStringLiteral("SkipWhitespace"));
            ARange->SkipWhitespaceOnce = ReadBool(properties, QStringLiteral("SkipWhitespaceOnce"));
            ARange->UseDelimitersForText = ReadBool(properties, QStringLiteral("UseDelimitersForText"));
            TJSONArray* alternatives = ReadArray(properties, QStringLiteral("AlternativeClose"));
            // Only a non-empty list resizes the array; without one the entries that the range
            // already has remain.
            if (alternatives->Count() > 0) {
                ARange->SetAlternativeCloseArrayCount(alternatives->Count());
                for (int i = 0; i < alternatives->Count(); ++i)
                    ARange->AlternativeCloseArray[size_t(i)] = alternatives->ValueString(i);
            }
        }
        // Only a null TokenRange leaves the tokens in this cleared state. A missing one still
        // calls AddTokenRange, with empty symbols and btTerm for both break types.
        ARange->OpenToken->Clear();
        ARange->OpenToken->BreakType = btUnspecified;
        ARange->CloseToken->Clear();
        ARange->CloseToken->BreakType = btUnspecified;
        if (TJSONObject* tokenRange = ReadObject(ARangeObject, QStringLiteral("TokenRange"))) {
            const QString open = ReadString(tokenRange, QStringLiteral("Open"));
            const QString close = ReadString(tokenRange, QStringLiteral("Close"));
            ARange->AddTokenRange(open, BreakTypeOf(ReadString(tokenRange, QStringLiteral("OpenBreakType"))),
                BreakTypeOf(ReadString(tokenRange, QStringLiteral("CloseBreakType"))), close);
            // A block comment with Open "=begin" and Close "=end" registers that pair, while a
            // line comment registers its opening symbol alone.
            if (ARange->TokenType == ttBlockComment)
                FHighlighter->Comments().AddBlockComment(open, close);
            else if (ARange->TokenType == ttLineComment)
                FHighlighter->Comments().AddLineComment(open);
        }
    }
    ImportSubRules(ARange, ARangeObject, AElementPrefix);
}

// Resolves a range that refers to another definition. IncludeRange names either the included main
// rules or one of their direct sub-ranges; when neither matches, or the definition is not found,
// ARange stays as it came.
void TInkoryHighlighterImportJSON::ImportIncludedRange(
    TInkoryRange* ARange, TJSONObject* ARangeObject, TInkoryRange* AParentRange)
{
    const QString prefix = ReadString(ARangeObject, QStringLiteral("ElementPrefix"));
    const QString includeRange = ReadString(ARangeObject, QStringLiteral("IncludeRange"));
    TIncludeScope scope(this, ReadString(ARangeObject, QStringLiteral("File")));
    // The scope has just checked and pushed the File name, so the last entry is the name to open.
    std::shared_ptr<TJSONObject> document = OpenInclude(FIncludeStack.last());
    if (!document)
        return;
    TJSONObject* mainRules
        = ReadObject(ReadObject(document.get(), QStringLiteral("Highlighter")), QStringLiteral("MainRules"));
    if (!mainRules)
        return;
    if (ReadString(mainRules, QStringLiteral("Name")) == includeRange) {
        // The included main rules join the including range's parent.
        ImportRange(AParentRange ? AParentRange : ARange, mainRules, nullptr, true, prefix);
        return;
    }
    TJSONObject* subRules = ReadObject(mainRules, QStringLiteral("SubRules"));
    if (!subRules)
        return;
    for (int i = 0; i < subRules->Count(); ++i) {
        if (subRules->Names(i) != QLatin1String("Range"))
            continue;
        TJSONArray* ranges = AsArray(*subRules->Items(i));
        for (int j = 0; j < ranges->Count(); ++j) {
            // A null item is passed over, and the search of this array ends at the first range
            // with the wanted name.
            TJSONObject* item = ranges->Items(j)->ValueObject();
            if (item && ReadString(item, QStringLiteral("Name")) == includeRange) {
                // No parent is passed, so if the found range is itself a File entry that names
                // included main rules, those join ARange. Otherwise ARange is cleared and filled
                // from the found range.
                ImportRange(ARange, item, nullptr, false, prefix);
                break;
            }
        }
    }
}

// Walks the members in the object's own order and takes Range, KeyList and Set, matched in exact
// letter case; other names are passed over. Null entries count as empty objects here, so they
// still add a rule.
void TInkoryHighlighterImportJSON::ImportSubRules(
    TInkoryRange* ARange, TJSONObject* ARangeObject, const QString& AElementPrefix)
{
    TJSONObject* subRules = ReadObject(ARangeObject, QStringLiteral("SubRules"));
    if (!subRules)
        return;
    for (int i = 0; i < subRules->Count(); ++i) {
        const QString& name = subRules->Names(i);
        if (name == QLatin1String("Range"))
            ForEachObject(AsArray(*subRules->Items(i)), true, [&](TJSONObject* AItem) {
                // The new range is filled before ARange takes ownership of it. ARange goes along
                // as the parent so that an include naming main rules can add them there. The
                // element prefix is not handed down to nested ranges.
                auto range = std::make_unique<TInkoryRange>();
                ImportRange(range.get(), AItem, ARange, false, QString());
                ARange->AddRange(std::move(range));
            });
        else if (name == QLatin1String("KeyList"))
            ForEachObject(AsArray(*subRules->Items(i)), true, [&](TJSONObject* AItem) {
                // Key lists take the caller's prefix, as sets do, so their elements are named like
                // those of the range that holds them.
                auto keyList = std::make_unique<TInkoryKeyList>();
                ImportKeyList(keyList.get(), AItem, AElementPrefix);
                ARange->AddKeyList(std::move(keyList));
            });
        else if (name == QLatin1String("Set"))
            ForEachObject(AsArray(*subRules->Items(i)), true, [&](TJSONObject* AItem) {
                auto set = std::make_unique<TInkorySet>();
                ImportSet(set.get(), AItem, AElementPrefix);
                ARange->AddSet(std::move(set));
            });
    }
}

void TInkoryHighlighterImportJSON::ImportKeyList(
    TInkoryKeyList* AKeyList, TJSONObject* AObject, const QString& AElementPrefix)
{
    AKeyList->TokenType = RangeTypeOf(ReadString(AObject, QStringLiteral("Type")));
    TJSONArray* words = ReadArray(AObject, QStringLiteral("Words"));
    for (int i = 0; i < words->Count(); ++i)
        AKeyList->AddWord(words->ValueString(i));
    if (TJSONObject* attributes = ReadObject(AObject, QStringLiteral("Attributes")))
        ImportAttributes(AKeyList->Attribute.get(), attributes, AElementPrefix);
}

void TInkoryHighlighterImportJSON::ImportSet(TInkorySet* ASet, TJSONObject* AObject, const QString& AElementPrefix)
{
    // The symbols stand side by side in one string, so "+-" gives a set of two characters.
    ASet->CharSet = ReadCharSet(AObject, QStringLiteral("Symbols"));
    if (TJSONObject* attributes = ReadObject(AObject, QStringLiteral("Attributes")))
        ImportAttributes(ASet->Attribute.get(), attributes, AElementPrefix);
}

void TInkoryHighlighterImportJSON::ImportAttributes(
    TInkoryHighlighterAttribute* AAttribute, TJSONObject* AObject, const QString& AElementPrefix)
{
    // The prefix is simply put in front: "Css" and "Comment" give "CssComment". Without an Element
    // the name is the prefix alone.
    AAttribute->Element = AElementPrefix + ReadString(AObject, QStringLiteral("Element"));
    AAttribute->ParentForeground = ReadLenientBool(AObject, QStringLiteral("ParentForeground"), false);
    AAttribute->ParentBackground = ReadLenientBool(AObject, QStringLiteral("ParentBackground"), false);
    // Written only when the key is present, so the value that ImportFromStream carried over for
    // the main rules survives a definition without EscapeChar. A present but empty text stores the
    // null character.
    if (Member(AObject, QStringLiteral("EscapeChar")))
        AAttribute->EscapeChar = ReadChar(AObject, QStringLiteral("EscapeChar"));
}

// Goes over Ranges twice. The first pass gathers options, which may stand in one range yet hold
// for all, and counts the regions; the second creates them. Both passes must accept the same
// items, or the indexes would not fit the count given to SetCodeFoldingRangeCount.
void TInkoryHighlighterImportJSON::ImportCodeFolding(TJSONObject* ACodeFolding)
{
    TJSONArray* ranges = ReadArray(ACodeFolding, QStringLiteral("Ranges"));
    QChar escapeChar;
    QChar stringEscapeChar;
    bool bythonFound = false;
    bool bython = false;
    bool hideGuideLine = false;
    int count = 0;
    ForEachObject(ranges, false, [&](TJSONObject* AItem) {
        if (TJSONObject* options = ReadObject(AItem, QStringLiteral("Options"))) {
            if (Member(options, QStringLiteral("BythonPreprocessor"))) {
                bython = ReadBool(options, QStringLiteral("BythonPreprocessor"));
                bythonFound = true;
                FHighlighter->BythonPreprocessor = bython;
            }
            // When several ranges give this character the last one wins, and the second pass hands
            // it to all regions, those of earlier ranges included. StringEscapeChar works the same
            // way.
            if (Member(options, QStringLiteral("EscapeChar")))
                escapeChar = ReadChar(options, QStringLiteral("EscapeChar"));
            if (Member(options, QStringLiteral("StringEscapeChar")))
                stringEscapeChar = ReadChar(options, QStringLiteral("StringEscapeChar"));
            if (ReadBool(options, QStringLiteral("FoldTags")))
                FHighlighter->FoldTags = true;
            // Only an explicit false has an effect here, and a missing key changes nothing.
            // FoldTags above is the other way round, as only true has an effect there.
            if (Member(options, QStringLiteral("MatchingPairHighlight"))
                && !ReadBool(options, QStringLiteral("MatchingPairHighlight")))
                FHighlighter->MatchingPairHighlight = false;
            if (ReadBool(options, QStringLiteral("HideGuideLineAtFirstColumn")))
                hideGuideLine = true;
        }
        // An item with options alone makes no region. Three items, one with only Options, one with
        // FoldRegion and one with both region keys, give a count of 2 and the indexes 0 and 1.
        if (AItem->Contains(QStringLiteral("FoldRegion")) || AItem->Contains(QStringLiteral("SkipRegion")))
            ++count;
    });
    FHighlighter->SetCodeFoldingRangeCount(count);

    int index = 0;
    ForEachObject(ranges, false, [&](TJSONObject* AItem) {
        if (Member(AItem, QStringLiteral("VoidElements"))) {
            FHighlighter->CreateCodeFoldingVoidElements();
            QStringList* voidElements = FHighlighter->CodeFoldingVoidElements();
            TJSONArray* names = ReadArray(AItem, QStringLiteral("VoidElements"));
            for (int i = 0; i < names->Count(); ++i) {
                const QString name = names->ValueString(i);
                // Duplicates are dropped in any letter case, so "BR" after "br" is ignored. The
                // sort ignores case as well, so the list stays ordered by the same comparison.
                if (!voidElements->contains(name, Qt::CaseInsensitive)) {
                    *voidElements << name;
                    voidElements->sort(Qt::CaseInsensitive);
                }
            }
        }
        if (!AItem->Contains(QStringLiteral("FoldRegion")) && !AItem->Contains(QStringLiteral("SkipRegion")))
            return;
        auto region = std::make_unique<TInkoryCodeFoldingRegion>();
        region->EscapeChar = escapeChar;
        region->StringEscapeChar = stringEscapeChar;
        // The symbols that switch to this folding range inside another language.
        if (TJSONObject* options = ReadObject(AItem, QStringLiteral("Options"))) {
            region->OpenToken = ReadString(options, QStringLiteral("OpenToken"));
            region->CloseToken = ReadString(options, QStringLiteral("CloseToken"));
        }
        // The highlighter takes ownership in the next step, so a plain pointer is kept for filling
        // the region afterwards.
        TInkoryCodeFoldingRegion* stored = region.get();
        FHighlighter->SetCodeFoldingRegion(index++, std::move(region));
        // Skip regions go first, so the fold items they can add for multi-line comments are
        // already there when the fold regions are read.
        ImportCodeFoldingSkipRegions(stored, AItem);
        ImportCodeFoldingFoldRegions(stored, AItem);
    });

    TInkoryHighlighterHost* host = FHighlighter->Host();
    // Folding is visible when Ranges is not empty and BythonPreprocessor is either absent or true:
    // one range without the key gives true, one with the key set to false gives false. Null items
    // are part of this array count, unlike in count above.
    host->SetCodeFoldingVisible(ranges->Count() > 0 && (!bythonFound || bython));
    host->SetCodeFoldingHideGuideLineAtFirstColumn(hideGuideLine);
}

void TInkoryHighlighterImportJSON::ImportCodeFoldingSkipRegions(TInkoryCodeFoldingRegion* ARegion, TJSONObject* AItem)
{
    if (!AItem->Contains(QStringLiteral("SkipRegion")))
        return;
    ForEachObject(ReadArray(AItem, QStringLiteral("SkipRegion")), false, [&](TJSONObject* AEntry) {
        const QString open = ReadString(AEntry, QStringLiteral("OpenToken"));
        const QString close = ReadString(AEntry, QStringLiteral("CloseToken"));
        const QString file = ReadString(AEntry, QStringLiteral("File"));
        // The included entries are read into the same region first. This entry's own tokens
        // follow, unless the same pair is there by then.
        if (MultiHighlighter() && !file.isEmpty()) {
            ImportIncludedPart(
                file, FirstFoldingRange, [&](TJSONObject* APart) { ImportCodeFoldingSkipRegions(ARegion, APart); });
            if (ARegion->SkipRegions.Contains(open, close))
                return;
        }
        const TInkorySkipRegionItemType regionType = RegionTypeOf(ReadString(AEntry, QStringLiteral("RegionType")));
        // With the host's FoldMultilineComments on, the comment becomes a fold item instead of a
        // skip region, and its first characters are registered as fold characters. This dependence
        // on a host setting is why DefinitionKey holds it.
        if (regionType == ritMultiLineComment && FHighlighter->Host()->FoldMultilineComments()) {
            ARegion->Add(open, close)->NoSubs = true;
            if (!open.isEmpty())
                FHighlighter->AddKeyChar(ctFoldOpen, open[0]);
            if (!close.isEmpty())
                FHighlighter->AddKeyChar(ctFoldClose, close[0]);
            return;
        }
        TInkorySkipRegionItem* skip = ARegion->SkipRegions.Add(open, close);
        skip->RegionType = regionType;
        skip->SkipEmptyChars = ReadBool(AEntry, QStringLiteral("SkipEmptyChars"));
        skip->SkipIfNextCharIsNot = ReadChar(AEntry, QStringLiteral("NextCharIsNot"));
        // Only the first character of a token is registered, and the test keeps open[0] away from
        // an empty string.
        if (!open.isEmpty())
            FHighlighter->AddKeyChar(ctSkipOpen, open[0]);
        if (!close.isEmpty())
            FHighlighter->AddKeyChar(ctSkipClose, close[0]);
    });
}

void TInkoryHighlighterImportJSON::ImportCodeFoldingFoldRegions(TInkoryCodeFoldingRegion* ARegion, TJSONObject* AItem)
{
    if (!AItem->Contains(QStringLiteral("FoldRegion")))
        return;
    FHighlighter->IsSharedCloseFound = false;
    ForEachObject(ReadArray(AItem, QStringLiteral("FoldRegion")), false, [&](TJSONObject* AEntry) {
        const QString open = ReadString(AEntry, QStringLiteral("OpenToken"));
        const QString close = ReadString(AEntry, QStringLiteral("CloseToken"));
        const QString file = ReadString(AEntry, QStringLiteral("File"));
        if (MultiHighlighter() && !file.isEmpty()) {
            ImportIncludedPart(
                file, FirstFoldingRange, [&](TJSONObject* APart) { ImportCodeFoldingFoldRegions(ARegion, APart); });
            // Compares the opening token alone, whereas the skip regions compare the pair. An item
            // with the same open and another close therefore also stops this entry.
            if (ARegion->Contains(open))
                return;
        }
        TInkoryCodeFoldingRegionItem* item = ARegion->Add(open, close);
        if (TJSONObject* properties = ReadObject(AEntry, QStringLiteral("Properties"))) {
            item->OpenTokenBeginningOfLine = ReadBool(properties, QStringLiteral("OpenTokenBeginningOfLine"));
            item->CloseTokenBeginningOfLine = ReadBool(properties, QStringLiteral("CloseTokenBeginningOfLine"));
            item->SharedClose = ReadBool(properties, QStringLiteral("SharedClose"));
            if (item->SharedClose)
                FHighlighter->IsSharedCloseFound = true;
            item->OpenIsClose = ReadBool(properties, QStringLiteral("OpenIsClose"));
            item->OpenTokenCanBeFollowedBy = ReadString(properties, QStringLiteral("OpenTokenCanBeFollowedBy"));
            item->TokenEndIsPreviousLine = ReadBool(properties, QStringLiteral("TokenEndIsPreviousLine"));
            item->NoDuplicateClose = ReadBool(properties, QStringLiteral("NoDuplicateClose"));
            item->NoSubs = ReadBool(properties, QStringLiteral("NoSubs"));
            item->BeginWithBreakChar = ReadBool(properties, QStringLiteral("BeginWithBreakChar"));
            TJSONArray* skipAfter = ReadArray(properties, QStringLiteral("SkipIfFoundAfterOpenToken"));
            if (skipAfter->Count() > 0) {
                // The array has to be sized before the loop assigns its entries by index.
                item->SetSkipIfFoundAfterOpenTokenArrayCount(skipAfter->Count());
                for (int i = 0; i < skipAfter->Count(); ++i)
                    item->SkipIfFoundAfterOpenTokenArray[i] = skipAfter->ValueString(i);
            }
            // Assigned only when given, because ReadBool would turn a missing key into false and
            // overwrite the value that the new item starts with.
            if (Member(properties, QStringLiteral("BreakCharFollows")))
                item->BreakCharFollows = ReadBool(properties, QStringLiteral("BreakCharFollows"));
            item->BreakIfNotFoundBeforeNextRegion
                = ReadString(properties, QStringLiteral("BreakIfNotFoundBeforeNextRegion"));
            item->OpenTokenEnd = ReadString(properties, QStringLiteral("OpenTokenEnd"));
            // Defaults to true, unlike the flags read with ReadBool, so a definition has to say
            // false or 0 to turn the guide line off.
            item->ShowGuideLine = ReadLenientBool(properties, QStringLiteral("ShowGuideLine"), true);
            item->OpenTokenBreaksLine = ReadBool(properties, QStringLiteral("OpenTokenBreaksLine"));
            item->RemoveRange = ReadBool(properties, QStringLiteral("RemoveRange"));
            item->CheckIfThenOneLiner = ReadBool(properties, QStringLiteral("CheckIfThenOneLiner"));
        }
        if (!open.isEmpty())
            FHighlighter->AddKeyChar(ctFoldOpen, open[0]);
        // Two tokens can feed ctFoldOpen for one item: an OpenToken "if" with "then" here
        // registers the characters i and t.
        if (!item->BreakIfNotFoundBeforeNextRegion.isEmpty())
            FHighlighter->AddKeyChar(ctFoldOpen, item->BreakIfNotFoundBeforeNextRegion[0]);
        if (!close.isEmpty())
            FHighlighter->AddKeyChar(ctFoldClose, close[0]);
    });
}

void TInkoryHighlighterImportJSON::ImportMatchingPair(TJSONObject* AMatchingPair)
{
    ForEachObject(ReadArray(AMatchingPair, QStringLiteral("Pairs")), false, [&](TJSONObject* AItem) {
        const QString file = ReadString(AItem, QStringLiteral("File"));
        if (MultiHighlighter() && !file.isEmpty()) {
            // The recursion appends the included pairs to the same list, so they stand ahead of
            // this entry's own pair.
            ImportIncludedPart(
                file, [](TJSONObject* ADocument) { return Section(ADocument, QStringLiteral("MatchingPair")); },
                [&](TJSONObject* APart) { ImportMatchingPair(APart); });
        }
        FHighlighter->MatchingPairs().push_back(
            { ReadString(AItem, QStringLiteral("OpenToken")), ReadString(AItem, QStringLiteral("CloseToken")) });
    });
}

void TInkoryHighlighterImportJSON::ImportCompletionProposal(TJSONObject* ACompletionProposal)
{
    ForEachObject(ReadArray(ACompletionProposal, QStringLiteral("SkipRegion")), false, [&](TJSONObject* AItem) {
        const QString open = ReadString(AItem, QStringLiteral("OpenToken"));
        const QString close = ReadString(AItem, QStringLiteral("CloseToken"));
        const QString file = ReadString(AItem, QStringLiteral("File"));
        if (MultiHighlighter() && !file.isEmpty()) {
            ImportIncludedPart(
                file, [](TJSONObject* ADocument) { return Section(ADocument, QStringLiteral("CompletionProposal")); },
                [&](TJSONObject* APart) { ImportCompletionProposal(APart); });
            // The included regions went into the same collection just before, so an entry that
            // repeats one of their pairs is not added again.
            if (FHighlighter->CompletionProposalSkipRegions().Contains(open, close))
                return;
        }
        TInkorySkipRegionItem* skip = FHighlighter->CompletionProposalSkipRegions().Add(open, close);
        skip->RegionType = RegionTypeOf(ReadString(AItem, QStringLiteral("RegionType")));
        skip->SkipEmptyChars = ReadBool(AItem, QStringLiteral("SkipEmptyChars"));
    });
}

void TInkoryHighlighterImportJSON::ImportHighlightLine(TJSONObject* AHighlightLine)
{
    ForEachObject(ReadArray(AHighlightLine, QStringLiteral("Items")), false, [&](TJSONObject* AItem) {
        const QString file = ReadString(AItem, QStringLiteral("File"));
        if (MultiHighlighter() && !file.isEmpty()) {
            // The included items are handed to the host before this one, so the order of the
            // patterns follows the order of the entries with includes expanded in place.
            ImportIncludedPart(
                file, [](TJSONObject* ADocument) { return Section(ADocument, QStringLiteral("HighlightLine")); },
                [&](TJSONObject* APart) { ImportHighlightLine(APart); });
        }
        TInkoryImportedHighlightLine item;
        item.Background = ReadColor(AItem, QStringLiteral("BackgroundColor"));
        item.Foreground = ReadColor(AItem, QStringLiteral("ForegroundColor"));
        const QString element = ReadString(AItem, QStringLiteral("Element"));
        const TInkoryColors* colors = FHighlighter->Colors()->TargetColors();
        // These two elements replace the colours read above with the target's method colours. They
        // are copied as plain values, so a kept definition fits only while those four colours are
        // the same, and DefinitionKey includes them.
        if (element == QLatin1String("Method")) {
            item.Background = colors->EditorMethodBackground();
            item.Foreground = colors->EditorMethodForeground();
        } else if (element == QLatin1String("MethodName")) {
            item.Background = colors->EditorMethodNameBackground();
            item.Foreground = colors->EditorMethodNameForeground();
        }
        item.IgnoreCase = ReadBool(AItem, QStringLiteral("IgnoreCase"));
        item.Multiline = ReadBool(AItem, QStringLiteral("Multiline"));
        item.Pattern = ReadString(AItem, QStringLiteral("Pattern"));
        // During a definition import this goes to the staging host, which only records the item
        // until the whole document has been read.
        FHighlighter->Host()->AddHighlightLineItem(item);
    });
}

// --- Colour themes ----------------------------------------------------------------

void TInkoryHighlighterImportJSON::ImportColorsFromStream(QIODevice* AStream)
{
    TInkoryHighlighterColors* colors = FHighlighter->Colors();
    // The theme is complete before ApplyTo runs, so an error while reading it raises with the
    // settings unchanged, and a null result changes nothing.
    if (const std::shared_ptr<const TInkoryCompiledTheme> theme = ReadColorTheme(AStream))
        theme->ApplyTo(colors->TargetColors(), colors->TargetFonts(), colors->TargetFontStyles());
}

std::shared_ptr<const TInkoryCompiledTheme> TInkoryHighlighterImportJSON::ReadColorTheme(QIODevice* AStream)
{
    return ReadColorTheme(AStream->readAll());
}

// Compiles a theme without applying it. The result is nullptr when the text yields no document or
// Theme is an explicit null; a missing Theme reads as an empty object and compiles to default
// values.
std::shared_ptr<const TInkoryCompiledTheme> TInkoryHighlighterImportJSON::ReadColorTheme(const QByteArray& AText)
{
    std::shared_ptr<const TInkoryCompiledTheme> result;
    TranslateErrors([&] {
        const TInkoryHighlighterHost* host = FHighlighter->Host();
        QByteArray text = AText;
        // The four switches belong to the lookup because they decide which parts get compiled: the
        // same text with LoadColors off has no Colors object.
        result = FindCompiledTheme(
            text, host->LoadColors(), host->LoadFontNames(), host->LoadFontSizes(), host->LoadFontStyles());
        if (result)
            return;
        const std::shared_ptr<TJSONObject> parsed = ParsedDefinition(text);
        TJSONObject* document = parsed.get();
        if (!document)
            return;
        TJSONObject* theme = ReadObject(document, QStringLiteral("Theme"));
        if (!theme)
            return;
        auto compiled = std::make_shared<TInkoryCompiledTheme>();
        // The lookup and the parser are done with the text by now, so it can be moved into the
        // result.
        compiled->Text = std::move(text);
        compiled->LoadColors = host->LoadColors();
        compiled->LoadFontNames = host->LoadFontNames();
        compiled->LoadFontSizes = host->LoadFontSizes();
        compiled->LoadFontStyles = host->LoadFontStyles();
        CompileColorTheme(theme, *compiled);
        // Reached only when compiling did not throw, so a half-read theme is not kept.
        KeepCompiledTheme(compiled);
        result = std::move(compiled);
    });
    return result;
}

namespace {

// Style names as written ("NameOfMethod", "StringOfCharacters") and as the element
// table names them ("MethodName", "String") both select the property.
int StyleKindOf(const QString& AName)
{
    // These two names do not match their properties, so they are mapped by hand. ThemeToJSON
    // writes the property names, which take the lookup at the end. The caller drops a negative
    // result.
    if (AName == QLatin1String("MethodName"))
        return TInkoryFontStyles::fsNameOfMethod;
    if (AName == QLatin1String("String"))
        return TInkoryFontStyles::fsStringOfCharacters;
    return TInkoryFontStyles::IndexOfName(AName);
}

} // namespace

// Translates the enabled parts one by one into AResult, without touching the control. A part whose
// switch is off is not even read from the document, so a mistake in it raises nothing.
void TInkoryHighlighterImportJSON::CompileColorTheme(TJSONObject* ATheme, TInkoryCompiledTheme& AResult)
{
    // A null part leaves those settings as they are; a missing one sets their defaults.
    if (AResult.LoadColors)
        if (TJSONObject* colorsObject = ReadObject(ATheme, QStringLiteral("Colors"))) {
            AResult.Colors = std::make_unique<TInkoryColors>();
            // Goes through the known properties and not the keys present, so a colour that the
            // theme leaves out is written as clDefault and unknown keys are ignored.
            for (const QString& name : TInkoryColors::PropertyNames())
                AResult.Colors->WriteColor(name, ReadColor(colorsObject, name));
        }
    if (AResult.LoadFontNames)
        if (TJSONObject* names = ReadObject(ATheme, QStringLiteral("Fonts")))
            for (int kind = TInkoryFonts::fkCodeFoldingHint; kind <= TInkoryFonts::fkText; ++kind) {
                const QString name = ReadString(names, TInkoryFonts::PropertyName(TInkoryFonts::TKind(kind)));
                // A blank name counts as missing and sets nothing for that kind. Other names are
                // stored as written, without trimming.
                if (!name.trimmed().isEmpty())
                    AResult.FontNames[kind] = name;
            }
    if (AResult.LoadFontSizes) {
        // Three cases are kept apart: null turns SetsFontSizes off, a missing object runs the loop
        // and finds no sizes, and a present one stores the sizes it holds.
        if (TJSONObject* sizes = ReadObject(ATheme, QStringLiteral("FontSizes")))
            for (int kind = TInkoryFonts::fkCodeFoldingHint; kind <= TInkoryFonts::fkText; ++kind) {
                const PJSONDataValue value = Member(sizes, TInkoryFonts::PropertyName(TInkoryFonts::TKind(kind)));
                // A size that is not a number leaves the font's size.
                const int size = value ? TJSONDataValueHelper::ForSlot(value).ToInt(INT_MIN) : INT_MIN;
                // INT_MIN marks the lack of a usable size: "9" stores 9, while a missing key or
                // "abc" stores nothing.
                if (size != INT_MIN)
                    AResult.FontSizes[kind] = size;
            }
        else
            AResult.SetsFontSizes = false;
    }
    if (AResult.LoadFontStyles) {
        AResult.Styles = std::make_unique<TInkoryFontStyles>();
        // Starts from no styles, so a kind that the theme does not list ends up plain. ThemeToJSON
        // relies on this when it leaves out empty styles.
        AResult.Styles->Clear();
        ForEachObject(ReadArray(ATheme, QStringLiteral("Styles")), false, [&](TJSONObject* AItem) {
            const int kind = StyleKindOf(ReadString(AItem, QStringLiteral("Name")));
            // An unknown style name is passed over without an error, so the other entries still
            // load.
            if (kind < 0)
                return;
            const QString text = ReadString(AItem, QStringLiteral("Style"));
            TFontStyles style;
            // Looks for the words anywhere in the text in exact letter case, so the separator does
            // not matter: "Bold;Italic" sets fsBold and fsItalic, and "bold" sets neither. A later
            // entry for the same kind sets its style anew.
            style.Set(fsBold, text.contains(QLatin1String("Bold")));
            style.Set(fsItalic, text.contains(QLatin1String("Italic")));
            style.Set(fsUnderline, text.contains(QLatin1String("Underline")));
            style.Set(fsStrikeOut, text.contains(QLatin1String("StrikeOut")));
            AResult.Styles->SetStyle(TInkoryFontStyles::TKind(kind), style);
        });
    }
}

#pragma once

#include "platform/runtime/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QIODevice;
class TInkoryCodeFoldingRegion;
struct TInkoryCompiledTheme;
class TInkoryHighlighter;
class TInkoryHighlighterAttribute;
class TInkoryKeyList;
class TInkoryRange;
class TInkorySet;
class TJSONObject;

class EJSONImportException : public Exception {
public:
    using Exception::Exception;
};

// Reads a highlighter definition or a colour theme (JSON) into a highlighter. A definition
// is read into a fresh highlighter first and takes effect only when it was read whole, so
// an error leaves the previous definition in force. Includes ("File") are plain names
// resolved by the host, at most MaxIncludeDepth deep and never circular.
class TInkoryHighlighterImportJSON {
public:
    static constexpr int MaxIncludeDepth = 16;

    explicit TInkoryHighlighterImportJSON(TInkoryHighlighter* AHighlighter);
    ~TInkoryHighlighterImportJSON();

    // Both raise EJSONImportException ("JSON parse error on line %d column %d: %s" or
    // "Error in highlighter import: %s").
    void ImportFromStream(QIODevice* AStream);
    void ImportColorsFromStream(QIODevice* AStream);
    // The theme the text sets (nullptr when it has none), read once per text and kept.
    std::shared_ptr<const TInkoryCompiledTheme> ReadColorTheme(QIODevice* AStream);
    std::shared_ptr<const TInkoryCompiledTheme> ReadColorTheme(const QByteArray& AText);

private:
    class TStagingHost;
    class TIncludeScope;

    void ImportHighlighter(TJSONObject* ADocument);
    void ImportEditorProperties(TJSONObject* AEditor);
    void ImportRange(TInkoryRange* ARange, TJSONObject* ARangeObject, TInkoryRange* AParentRange, bool AOnlySubRules,
        const QString& AElementPrefix);
    void ImportIncludedRange(TInkoryRange* ARange, TJSONObject* ARangeObject, TInkoryRange* AParentRange);
    void ImportSubRules(TInkoryRange* ARange, TJSONObject* ARangeObject, const QString& AElementPrefix);
    void ImportKeyList(TInkoryKeyList* AKeyList, TJSONObject* AObject, const QString& AElementPrefix);
    void ImportSet(TInkorySet* ASet, TJSONObject* AObject, const QString& AElementPrefix);
    void ImportAttributes(TInkoryHighlighterAttribute* AAttribute, TJSONObject* AObject, const QString& AElementPrefix);
    void ImportCodeFolding(TJSONObject* ACodeFolding);
    void ImportCodeFoldingSkipRegions(TInkoryCodeFoldingRegion* ARegion, TJSONObject* AItem);
    void ImportCodeFoldingFoldRegions(TInkoryCodeFoldingRegion* ARegion, TJSONObject* AItem);
    void ImportMatchingPair(TJSONObject* AMatchingPair);
    void ImportCompletionProposal(TJSONObject* ACompletionProposal);
    void ImportHighlightLine(TJSONObject* AHighlightLine);
    void CompileColorTheme(TJSONObject* ATheme, TInkoryCompiledTheme& AResult);

    // The root of an included definition, or nullptr when the host has none of that name.
    std::shared_ptr<TJSONObject> OpenInclude(const QString& AName);
    // Reads the part APart picks from the included definition AFile, when the host has it.
    void ImportIncludedPart(const QString& AFile, const std::function<TJSONObject*(TJSONObject*)>& APart,
        const std::function<void(TJSONObject*)>& AImport);
    bool MultiHighlighter() const;

    TInkoryHighlighter* FHighlighter; // the target, or the staging highlighter while reading
    int FIncludeDepth = 0;
    QStringList FIncludeStack; // the definitions being read, outermost first
    std::vector<std::pair<QString, std::optional<QByteArray>>> FIncludesRead; // name, text; nullopt: none
};

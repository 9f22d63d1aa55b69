#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class TInkoryHighlighter;

// Which highlighter definition a file gets by its extension, taken once on the
// user-interface thread (options and language module live there) and read-only
// afterwards, so that every worker may ask it. Definitions are held as JSON bytes.
class TCommentHighlighterSource {
public:
    struct TFileType {
        QString Masks; // ";"-separated "*.ext" masks
        QString Highlighter;
    };

    TCommentHighlighterSource(
        std::vector<TFileType> AFileTypes, QString ADefaultHighlighter, std::map<QString, QByteArray> ADefinitions);
    // From the options' file types and the language module's definitions.
    static std::shared_ptr<const TCommentHighlighterSource> FromOptions();

    QString HighlighterName(const QString& AFilename) const;
    const QByteArray* Definition(const QString& AName) const; // nullptr when unknown

private:
    std::vector<TFileType> FFileTypes;
    QString FDefaultHighlighter;
    std::map<QString, QByteArray> FDefinitions;
};

// One worker's highlighters, one per definition, loaded on first use. Belongs to the
// thread that uses it.
class TCommentHighlighters {
public:
    explicit TCommentHighlighters(std::shared_ptr<const TCommentHighlighterSource> ASource);
    ~TCommentHighlighters();

    // The loaded highlighter for the file, or nullptr when there is none.
    TInkoryHighlighter* ForFile(const QString& AFilename);

private:
    std::shared_ptr<const TCommentHighlighterSource> FSource;
    std::map<QString, std::unique_ptr<TInkoryHighlighter>> FHighlighters; // nullptr: failed
};

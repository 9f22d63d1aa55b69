#pragma once

#include "inkory/addons/search/InkorySearchTypes.h"
#include "platform/runtime/SlabArena.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// What one find-in-files run looks for and where. With UseFileList the names of Files
// are searched in order (an empty list searches nothing); otherwise every file under
// the ";"-separated Directories whose name matches one of the ";"-separated FileType
// masks.
struct TFindInFilesOptions {
    QString FindWhat;
    TInkorySearchEngine Engine = seNormal;
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool IgnoreComments = false;
    bool ShowOnlyResult = false;
    QString FileType = QStringLiteral("*.*");
    QString Directories;
    bool IncludeSubdirectories = true;
    bool UseFileList = false;
    QStringList Files;
};

// One result line as the output panel receives it. Line counts from 0 and Character
// from 1; Line -1 carries a message in Text instead of a match.
struct TFindInFilesLine {
    QString Filename;
    int Line = 0;
    int Character = 0;
    QString Text;
    QString SearchString;
    int Length = 0;
};
using TFindInFilesLines = std::vector<TFindInFilesLine>;

// One result or message line of a TFindInFilesHits.
struct TFindInFilesHit {
    int Line = 0; // from 0; -1 a message (its text in the stored text)
    int Character = 0; // of the match in its line, from 1
    int Length = 0; // of the match
    int TextCharacter = 0; // of the match within the stored text (0: not a search result)
    std::uint32_t TextStart = 0; // in Texts
    std::uint32_t TextLength = 0;
    std::uint32_t File = NoFile; // in Files
    static constexpr std::uint32_t NoFile = 0xFFFFFFFF;
};

// Result lines stored flat, as a search makes hundreds of thousands of them: their texts
// one after another in one buffer and a compact index, a file name and search string
// once per run of lines of one file; the index and texts in the making thread's slab
// arena, as a search keeps them all. A line text is stored as the panel shows it: cut
// around a match beyond character 255 and to 251 characters and "..." when long (lines
// without a search string whole), so a long line costs no more than a short one.
class TFindInFilesHits {
public:
    struct TFile {
        QString Filename;
        QString SearchString;
    };
    std::vector<TFile> Files;
    TArenaArray<TFindInFilesHit> Hits;
    TArenaArray<char16_t> Texts;

    size_t size() const { return Hits.size(); }
    bool empty() const { return Hits.empty(); }
    void clear();
    // Gives back the room kept for growth: the lines of a search are kept long.
    void squeeze();

    // A result line (Line >= 0) or a message (Line -1, the message in AText); the line
    // text is cut here. Lines of one file must come one after another.
    void Add(const QString& AFilename, int ALine, int ACharacter, QStringView AText, const QString& ASearchString,
        int ALength);
    void Add(const TFindInFilesLine& ALine);
    void AddMessage(QStringView AText);
    // A line whose stored text is given as it is (a restored or bookmark line).
    void AddStored(const QString& AFilename, int ALine, int ACharacter, int ATextCharacter, QStringView AText,
        const QString& ASearchString, int ALength);
    // Appends the other's lines; a first file equal to this one's last continues it.
    void Append(const TFindInFilesHits& AOther);
    void Append(TFindInFilesHits&& AOther);

    QStringView Text(const TFindInFilesHit& AHit) const
    {
        return QStringView(Texts.data() + AHit.TextStart, qsizetype(AHit.TextLength));
    }
    const QString& Filename(const TFindInFilesHit& AHit) const;
    const QString& SearchString(const TFindInFilesHit& AHit) const;
    // The line as a search reports it, with its stored text.
    TFindInFilesLine Line(size_t AIndex) const;
    TFindInFilesLines Lines() const;

private:
    std::uint32_t FileIndex(const QString& AFilename, const QString& ASearchString);
    std::uint32_t AppendText(QStringView AText);
};

// Batches of lines handed over together, each kept as it was made (one per file).
using TFindInFilesHitList = std::vector<TFindInFilesHits>;

// The outcome of one file: every match counted, the lines to report in text order.
struct TFindInFilesFileResult {
    int Count = 0;
    TFindInFilesHits Hits;
};

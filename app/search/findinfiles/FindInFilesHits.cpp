/*
 * Collects search results compactly: all line texts lie end to end in one buffer, file names and
 * search strings in a table, and each hit refers to both by offset and index. The Add methods cut
 * long lines and let neighbouring hits share a text, while Append merges two collections by
 * shifting those references. Line and Lines turn hits back into self-contained records.
 */
#include "app/search/findinfiles/FindInFilesTypes.h"

namespace {

// The part of a result line's text that is kept, and the match's place in it: a match
// beyond character 255 moves to character 11, and a text of 256 characters or more is cut
// to 251 followed by "...". AEllipsis tells whether "..." follows.
QStringView CutText(QStringView AText, int ACharacter, int& ATextCharacter, bool& AEllipsis)
{
    QStringView text = AText;
    if (ACharacter < 256)
        ATextCharacter = qMax(0, ACharacter);
    else {
        // With a match at 300 in a text of 400, the text now starts at 289, so the match is at 11
        // and 111 characters remain. In a text of 600, 311 remain and are cut to 251.
        ATextCharacter = 11;
        // The qMin covers a match position beyond the text's end, where sliced would be out of
        // range; the result is then empty.
        text = text.sliced(qMin(text.size(), qsizetype(ACharacter - 11)));
    }
    AEllipsis = text.size() >= 256;
    if (AEllipsis)
        text = text.first(251);
    return text;
}

// Gives the accessors something lasting to refer to, as they return references.
const QString& EmptyString()
{
    static const QString empty;
    return empty;
}

} // namespace

void TFindInFilesHits::clear()
{
    Files.clear();
    Hits.clear();
    Texts.clear();
}

void TFindInFilesHits::squeeze()
{
    Files.shrink_to_fit();
    Hits.shrink_to_fit();
    Texts.shrink_to_fit();
}

// Compares with the last entry only, which is quick but relies on a file's hits arriving together:
// files A, B, A make three entries.
std::uint32_t TFindInFilesHits::FileIndex(const QString& AFilename, const QString& ASearchString)
{
    if (Files.empty() || Files.back().Filename != AFilename || Files.back().SearchString != ASearchString)
        Files.push_back({ AFilename, ASearchString });
    return std::uint32_t(Files.size() - 1);
}

// Returns an offset, not a pointer, because the buffer may move as it grows.
std::uint32_t TFindInFilesHits::AppendText(QStringView AText)
{
    const size_t start = Texts.size();
    Texts.append(AText.utf16(), size_t(AText.size()));
    return std::uint32_t(start);
}

// A negative line marks a message. Without a search string the text is stored whole with match
// place 0; otherwise it is cut around the match.
void TFindInFilesHits::Add(
    const QString& AFilename, int ALine, int ACharacter, QStringView AText, const QString& ASearchString, int ALength)
{
    if (ALine < 0) {
        AddMessage(AText);
        return;
    }
    if (ASearchString.isEmpty()) {
        AddStored(AFilename, ALine, ACharacter, 0, AText, ASearchString, ALength);
        return;
    }
    TFindInFilesHit hit;
    hit.Line = ALine;
    hit.Character = ACharacter;
    hit.Length = ALength;
    hit.File = FileIndex(AFilename, ASearchString);
    bool ellipsis = false;
    const QStringView text = CutText(AText, ACharacter, hit.TextCharacter, ellipsis);
    // Several matches in one short line share its text.
    if (!Hits.empty() && !ellipsis && ACharacter < 256) {
        const TFindInFilesHit& last = Hits.back();
        // Matches at 4 and 20 of a 60-character line store 60 characters, not 120. Positions from
        // 256 on are excluded because their text starts elsewhere.
        if (last.File == hit.File && last.Line == ALine && last.TextCharacter > 0 && last.Character < 256
            && Text(last) == text) {
            hit.TextStart = last.TextStart;
            hit.TextLength = last.TextLength;
            Hits.push_back(hit);
            return;
        }
    }
    hit.TextStart = AppendText(text);
    if (ellipsis)
        AppendText(u"...");
    // Measured from the buffer, so it includes the "...": 251 + 3 = 254.
    hit.TextLength = std::uint32_t(Texts.size() - hit.TextStart);
    Hits.push_back(hit);
}

void TFindInFilesHits::Add(const TFindInFilesLine& ALine)
{
    Add(ALine.Filename, ALine.Line, ALine.Character, ALine.Text, ALine.SearchString, ALine.Length);
}

// Leaves File at its default and stores the text uncut.
void TFindInFilesHits::AddMessage(QStringView AText)
{
    TFindInFilesHit hit;
    hit.Line = -1;
    hit.TextStart = AppendText(AText);
    hit.TextLength = std::uint32_t(AText.size());
    Hits.push_back(hit);
}

// Takes text and match place as given, with no cutting or sharing.
void TFindInFilesHits::AddStored(const QString& AFilename, int ALine, int ACharacter, int ATextCharacter,
    QStringView AText, const QString& ASearchString, int ALength)
{
    TFindInFilesHit hit;
    hit.Line = ALine;
    hit.Character = ACharacter;
    hit.Length = ALength;
    hit.TextCharacter = ATextCharacter;
    hit.File = FileIndex(AFilename, ASearchString);
    hit.TextStart = AppendText(AText);
    hit.TextLength = std::uint32_t(AText.size());
    Hits.push_back(hit);
}

void TFindInFilesHits::Append(const TFindInFilesHits& AOther)
{
    if (AOther.empty())
        return;
    // Offsets of the other collection count from here: with 100 characters already stored, its
    // offset 20 becomes 120.
    const std::uint32_t textBase = AppendText(QStringView(AOther.Texts.data(), qsizetype(AOther.Texts.size())));
    std::vector<std::uint32_t> files(AOther.Files.size());
    for (size_t i = 0; i < AOther.Files.size(); ++i)
        files[i] = FileIndex(AOther.Files[i].Filename, AOther.Files[i].SearchString);
    for (TFindInFilesHit hit : AOther.Hits) {
        hit.TextStart += textBase;
        // Messages have no file entry, so NoFile must not be used as an index.
        if (hit.File != TFindInFilesHit::NoFile)
            hit.File = files[hit.File];
        Hits.push_back(hit);
    }
}

// An empty collection takes over the other's storage without copying. Either way the other ends up
// empty and can be filled again.
void TFindInFilesHits::Append(TFindInFilesHits&& AOther)
{
    if (empty())
        *this = std::move(AOther);
    else
        Append(static_cast<const TFindInFilesHits&>(AOther));
    AOther.clear();
}

const QString& TFindInFilesHits::Filename(const TFindInFilesHit& AHit) const
{
    return AHit.File == TFindInFilesHit::NoFile ? EmptyString() : Files[AHit.File].Filename;
}

const QString& TFindInFilesHits::SearchString(const TFindInFilesHit& AHit) const
{
    return AHit.File == TFindInFilesHit::NoFile ? EmptyString() : Files[AHit.File].SearchString;
}

// AIndex must be below the number of hits; it is not checked.
TFindInFilesLine TFindInFilesHits::Line(size_t AIndex) const
{
    const TFindInFilesHit& hit = Hits[AIndex];
    return { Filename(hit), hit.Line, hit.Character, Text(hit).toString(), SearchString(hit), hit.Length };
}

// Each record gets its own copy of the text, so shared texts are multiplied here.
TFindInFilesLines TFindInFilesHits::Lines() const
{
    TFindInFilesLines lines;
    lines.reserve(Hits.size());
    for (size_t i = 0; i < Hits.size(); ++i)
        lines.push_back(Line(i));
    return lines;
}

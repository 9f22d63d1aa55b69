#pragma once

#include "inkory/core/buffer/InkoryLineEdits.h"
#include "inkory/core/buffer/InkoryLineTexts.h"
#include "inkory/core/buffer/InkoryTextBlock.h"
#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/LargeBlockAllocator.h"
#include "platform/runtime/Persistent.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <climits>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class QIODevice;
class TEncoding;

// Lines of a loaded piece that held a NUL or a SUB, by index in the piece, with the kinds
// of their #26 characters in order (true = NUL placeholder, false = genuine SUB).
// Line records; a big file's records take huge pages where the system offers them.
using TInkoryRecords = std::vector<TInkoryStringRecord, TLargeBlockAllocator<TInkoryStringRecord>>;

using TInkoryNulLines = std::vector<std::pair<std::size_t, std::vector<bool>>>;

// Lines as TInkoryLines::ReplaceLines takes them out and puts them in: the texts (compact
// lines stay compact both ways) and,
// when Breaks is not empty, each line's own line break (its sfLineBreakCR and
// sfLineBreakLF flags; neither = the buffer's default break).
struct TInkoryLineBlock {
    TInkoryLineTexts Texts;
    std::vector<TInkoryStringFlags> Breaks;
    // Kept by the undo record that holds the block: how much putting Texts back in place
    // of the lines that replaced them changes the count of characters above the space,
    // so that undo need not count two texts again. Valid only when CharacterChangeKnown.
    qint64 CharacterChange = 0;
    bool CharacterChangeKnown = false;
};

// A whole text that a buffer of its own loaded (on any thread), to be taken over by another
// buffer as if that one had loaded it: records, NUL kinds, encoding, line-break style.
struct TInkoryLoadedText {
    TInkoryRecords Items;
    TInkoryTextBlocks TextBlocks; // the compact lines' bytes
    int Capacity = 0; // the buffer's own count of reserved records
    std::unordered_map<std::uint32_t, std::vector<bool>> NulSides;
    std::uint32_t NextNulSideId = 1;
    TEncoding* Encoding = nullptr;
    TInkoryLineBreak LineBreak = lbLF;
    bool NulPlaceholdersByDefault = false;
    int BufferSize = 0; // the detection head of the load, which a different setting would change
};

class EInkoryLinesException : public Exception {
public:
    using Exception::Exception;
};

// Raised by a save, before anything is written, when the target encoding cannot hold
// a character of the text, so that the host can offer another encoding. Line counts
// from 0, Char (in UTF-16 code units) from 1.
class EInkoryEncodingException : public EInkoryLinesException {
public:
    EInkoryEncodingException(const QString& AEncodingName, const QString& ACharacter, int ALine, int AChar);

    QString EncodingName;
    QString Character;
    int Line;
    int Char;
};

// The text of one editor control as an array of line records: each line keeps its own
// text, line break, change stamp, flags, original line number and highlighter state.
// Knows nothing of the view: how wide a tab is belongs to each view. Lines are addressed by 0-based index.
//
// Works without a control and on any one thread at a time (the find-in-files worker
// loads and searches with it); takes no locks. LoadingCancelled may be set from
// another thread. A load decodes on worker threads of its own, but the records are
// touched only by the calling thread.
//
// A NUL of a loaded file is held as the placeholder #26 (SUB) and written back as NUL.
// A genuine SUB of the file stays SUB: each line records which of its #26 characters
// are placeholders (NulKind, with a side table for lines holding both kinds). A #26
// whose line does not know it (editing carried it to another line, or undo or a paste
// brought it back) is a NUL placeholder when the loaded text held NULs, else a SUB.
class TInkoryLines : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLines(QObject* AOwner);
    ~TInkoryLines() override;

    // Line access. The checked getters answer empty/0/nullptr out of range; the
    // unchecked ones (TextLines, Flags, SetRanges, Delete, SetLineStates, GetLineBreak)
    // expect a valid index.
    QString Strings(int AIndex) const;
    // The text by value: shared with a wide line, converted from a compact one. Loops over
    // many lines take TextView, which does not allocate for each line.
    QString TextLines(int AIndex) const;
    // The text whole as it can leave the buffer without a conversion (see TInkoryLineText);
    // a compact one needs the buffer's TextBlocks kept while it is used.
    TInkoryLineText LineText(int AIndex) const;
    // The text as UTF-16, converted into AScratch when the line is compact; valid until
    // the line changes or AScratch is used again. Empty out of range.
    QStringView TextView(int AIndex, QString& AScratch) const;
    // The same for readers that take a QString (see TInkoryStringRecord::TextRef).
    const QString& TextRef(int AIndex, QString& AScratch) const;
    // Writes the text as UTF-16 to ATarget (room for StringLength characters) and answers
    // its length.
    qsizetype CopyText(int AIndex, QChar* ATarget) const;
    // The line with its NUL placeholders given back as NUL (genuine SUBs stay).
    QString RestoredStrings(int AIndex) const;
    void SetStrings(int AIndex, const QString& AValue);
    // As SetStrings for a line that exists, the new text moved in and the old one answered
    // (moved out, not copied); an index out of range changes nothing and answers AValue.
    QString ExchangeStrings(int AIndex, QString&& AValue);
    int StringLength(int AIndex) const;
    // The line's change stamp (see TInkoryStringRecord::Stamp); 0 out of range.
    std::uint32_t Stamp(int AIndex) const;
    TInkoryStringFlags Flags(int AIndex) const;
    void IncludeFlag(int AIndex, TInkoryStringFlag AFlag);
    void ExcludeFlag(int AIndex, TInkoryStringFlag AFlag);
    TInkoryLineState LineState(int AIndex) const;
    void SetLineState(int AIndex, TInkoryLineState AValue);
    void SetLineStates(int AIndexFrom, int AIndexTo, TInkoryLineState ALineState);
    // The highlighter state stored with a line. A line at or past RangesKnown has none yet:
    // asking for it calls OnRangesWanted first, which stores it.
    void* Ranges(int AIndex) const;
    void SetRanges(int AIndex, void* ARange);
    // The same state for lines AIndex .. AIndex + ACount - 1.
    void FillRanges(int AIndex, int ACount, void* ARange);
    // The stored state as it is, also when not yet known.
    void* StoredRanges(int AIndex) const { return Valid(AIndex) ? FItems[AIndex].Range : nullptr; }
    // Lines before this index hold their highlighter state; the owner of the states keeps
    // it as lines come and go. INT_MAX (the default): every line does.
    int RangesKnown() const { return FRangesKnown; }
    void SetRangesKnown(int AValue) { FRangesKnown = AValue; }
    QString GetLineBreak(int AIndex) const;
    int LineBreakLength(int AIndex) const;
    // The line's break as the lines are joined (empty when it has none there); no copy.
    QStringView LineBreakView(int AIndex) const;
    QString DefaultLineBreak() const;
    qint64 GetTextLength();
    bool Updating() const { return FUpdateCount > 0; }
    // The first character of code 256 or more: AChar counts from 1, ALine from 0.
    bool InternationalCharacterFound(int& AChar, int& ALine) const;

    // Structural changes; see the events below for what each fires.
    int Add(const QString& AValue);
    int AddLine(const QString& AValue);
    void Insert(int AIndex, const QString& AValue);
    void InsertLine(int AIndex, TInkoryStringFlag AFlag);
    void InsertLines(int AIndex, int ACount, const QStringList* AStrings, bool AModified);
    // The same with each text made when its line is: ALine(0) to ALine(ACount - 1), once
    // each and in that order. A big insert then needs no list of its lines.
    void InsertLines(int AIndex, int ACount, const std::function<QString(int)>& ALine, bool AModified);
    // The same with texts taken out of a buffer before: compact lines go back compact.
    void InsertLines(int AIndex, const TInkoryLineTexts& ALines, bool AModified);
    void InsertText(int AIndex, const QString& AText);
    void Delete(int AIndex);
    void DeleteLines(int AIndex, int ACount);
    // Puts ALines in place of the ACount lines from AIndex in one step and answers the
    // lines taken out, with their breaks. A line replaced in place keeps its own break
    // unless ALines names one; an added line takes the one ALines names, else the
    // default. Fires OnPutted for the lines replaced in place, then OnDeleted for the
    // old lines left over or OnInserted for the new ones. AIndex may be Count (append);
    // ACount stops at the last line. The lines taken out are moved, not copied; a block
    // given as an rvalue is moved in, a const one shared (its texts are not copied).
    TInkoryLineBlock ReplaceLines(int AIndex, int ACount, TInkoryLineBlock&& ALines);
    TInkoryLineBlock ReplaceLines(int AIndex, int ACount, const TInkoryLineBlock& ALines);
    void Clear();

    QString Text();
    void SetText(const QString& AValue);
    void LoadFromStrings(const QStringList& AStrings);
    QString CommaText() const;
    void SetCommaText(const QString& AValue);

    // Removes the compare view's placeholder lines and its difference marks; each run of
    // placeholders is told by OnDeleted, from the last run back, inside an update.
    void ClearCompareFlags();
    // Fires OnPutted for each line that changed.
    void Trim(TInkoryTrimStyle ATrimStyle, int ABeginLine, int AEndLine);
    void DoTrimTrailingSpaces(int AIndex);
    // Both sorts fire OnPutted for the whole range.
    virtual void CustomSort(int ABeginLine, int AEndLine, const TInkoryStringListSortCompare& ACompare);
    // With soRandom the range is shuffled (each order equally likely).
    virtual void Sort(int ABeginLine, int AEndLine);

    // Loads the stream from its current position (through TInkoryLinesLoader). Without
    // AEncoding the encoding is detected from the first BufferSize bytes; bytes that are
    // all ASCII give the system's encoding, UTF-8 without mark, unless a seekable stream
    // holds bytes further on that are not UTF-8 (it is then read by the ANSI code page).
    // Read errors raise EInkoryLinesException
    // with the lines read so far kept; LoadIncomplete() then stays true, as after a
    // cancelled load. Running out of memory raises EOutOfMemory. With ADetectWhenInvalid,
    // bytes that are not valid in AEncoding make the load detect the encoding instead, so
    // that no byte of the file is replaced by U+FFFD that a fresh open would have kept.
    void LoadFromStream(QIODevice* AStream, TEncoding* AEncoding = nullptr, bool ADetectWhenInvalid = false);
    // A missing file leaves the buffer unchanged and raises nothing.
    void LoadFromFile(const QString& AFileName, TEncoding* AEncoding = nullptr);
    // The text of a complete load into a fresh buffer, moved out; the buffer is left empty.
    TInkoryLoadedText TakeLoadedText();
    // Replaces the text with one another buffer loaded, with the same events and the same
    // result as loading it here: the records' stamps continue this buffer's.
    void AdoptLoadedText(TInkoryLoadedText&& AText);
    // Writes the preamble and the text. With TrimTrailingSpaces the written lines are
    // end-trimmed; the buffer's own text is left as it is (an undo-aware trim of the
    // buffer is the control's business). A failed write raises EInkoryLinesException.
    // A character that the encoding cannot hold raises EInkoryEncodingException before
    // anything is written; the buffer's encoding is then left as it was.
    void SaveToStream(QIODevice* AStream, TEncoding* AEncoding = nullptr);
    // Raises EInkoryEncodingException for the first character of the text that AEncoding
    // (the buffer's own when null) cannot hold.
    void CheckEncoding(TEncoding* AEncoding = nullptr) const;

    // True after a load that was cancelled or failed: the buffer does not hold the
    // whole file, and saving it over the file would truncate it.
    bool LoadIncomplete() const { return FLoadIncomplete; }

    void BeginUpdate();
    void EndUpdate();

    int BufferSize() const { return FBufferSize; }
    void SetBufferSize(int AValue) { FBufferSize = qMax(1, AValue); }
    int Capacity() const { return FCapacity; }
    void SetCapacity(int AValue);
    int Count() const { return FCount; }
    TEncoding* Encoding() const { return FEncoding; }
    void SetEncoding(TEncoding* AValue);
    const TInkoryStringRecord* Items() const { return FItems.data(); }
    // The blocks the compact lines' bytes are in, for a reader that must keep them.
    const TInkoryTextBlocks& TextBlocks() const { return FTextBlocks; }
    TInkoryLineBreak LineBreak() const { return FLineBreak; }
    void SetLineBreak(TInkoryLineBreak AValue) { FLineBreak = AValue; }
    bool LoadingCancelled() const { return FLoadingCancelled.load(); }
    void SetLoadingCancelled(bool AValue) { FLoadingCancelled.store(AValue); }
    QObject* Owner() const { return FOwner; }
    std::uint8_t ProgressPosition() const { return FProgressPosition; }
    void SetProgressPosition(std::uint8_t AValue) { FProgressPosition = AValue; }
    qint64 ProgressStep() const { return FProgressStep; }
    void SetProgressStep(qint64 AValue) { FProgressStep = AValue; }
    TInkoryProgressType ProgressType() const { return FProgressType; }
    void SetProgressType(TInkoryProgressType AValue) { FProgressType = AValue; }
    bool ShowProgress() const { return FShowProgress; }
    void SetShowProgress(bool AValue) { FShowProgress = AValue; }
    TInkorySortOptions SortOptions() const { return FSortOptions; }
    void SetSortOptions(TInkorySortOptions AValue) { FSortOptions = AValue; }
    bool Streaming() const { return FStreaming; }
    // With the option on the last line ends with a break, except an empty last line without
    // a break of its own, which stands for the position after the final break.
    bool TrailingLineBreak() const { return FTrailingLineBreak; }
    void SetTrailingLineBreak(bool AValue) { FTrailingLineBreak = AValue; }
    bool TrimTrailingSpaces() const { return FTrimTrailingSpaces; }
    void SetTrimTrailingSpaces(bool AValue) { FTrimTrailingSpaces = AValue; }

    TNotifyEvent OnAfterSetText;
    TStringListChangeEvent OnBeforePutted; // index, count
    TNotifyEvent OnBeforeSetText;
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;
    TNotifyEvent OnCleared;
    TStringListChangeEvent OnDeleted;
    TStringListChangeEvent OnInserted;
    TStringListChangeEvent OnPutted;
    // Called with a null sender each time the load progress advances.
    TNotifyEvent PaintProgress;
    // Asked to store the states of the lines up to AIndex (see Ranges).
    std::function<void(int AIndex)> OnRangesWanted;

    // As SetStrings of the line with ACount characters from APosition (from 0, both
    // clipped to the line) replaced by AText, done inside the line's own text: an edit
    // of a huge line costs what it changes, not the line's length. Noted in LineEdits.
    void EditInLine(int AIndex, int APosition, int ACount, QStringView AText);
    const TInkoryLineEdits& LineEdits() const { return FLineEdits; }

private:
    friend class TInkoryLinesLoader;
    friend class TInkoryLinesWriter;
    bool Valid(int AIndex) const { return AIndex >= 0 && AIndex < FCount; }
    void Grow(int ANeeded);
    TInkoryStringRecord NewRecord(const QString& AText, int AOriginalLineNumber);
    void InsertRecords(int AIndex, TInkoryRecords&& ARecords, bool AExactCapacity);
    // ACount records made in place at AIndex, each given its text by AFill(record, i).
    void InsertRecordsFilled(
        int AIndex, int ACount, const std::function<void(TInkoryStringRecord&, int)>& AFill, bool AModified);
    void ExchangeItems(int AIndex1, int AIndex2);
    void QuickSort(int ALeft, int ARight, const TInkoryStringListSortCompare& ACompare);
    void PutInPlace(int ABeginLine, int AEndLine, const std::function<void()>& AReorder);
    std::uint32_t NewStamp() { return ++FLastStamp; }
    // Reserves ACount stamps in a row and answers the first.
    std::uint32_t NewStamps(qint64 ACount);
    void SplitText(const QString& AValue, TInkoryRecords& ARecords);
    void SetTextRecords(TInkoryRecords&& ARecords);
    void TakeLineBreakStyle();
    // Calls AUse with the line's text as it is saved (trimmed when saving trims), as a
    // view of its own kind: no line is converted or copied for it.
    template <typename TUse> void UseSavedText(const TInkoryStringRecord& ARecord, TUse AUse) const;
    bool CountsWhenSaving(int AIndex) const;
    bool HasBreakWhenJoined(int AIndex) const;
    // The #26 characters of ARecord's text, appended to AResult from AStart, given back
    // as NUL where they stand for one.
    void RestoreNuls(QString& AResult, qsizetype AStart, const TInkoryStringRecord& ARecord) const;
    void AppendLine(QString& AResult, int AIndex) const; // text and break as joined
    QString JoinLines(int AFirst, int ALast, qint64 ALength);
    qint64 RangeLength(int AFirst, int ALast);
    // Appends complete lines of a load; their original numbers are their indexes.
    void AppendLoadedLines(TInkoryRecords&& ARecords, const TInkoryNulLines& ANulLines);
    // The steps of AppendLoadedLines apart, so that a load can fill the space side by
    // side: mark the NUL lines, add empty records at the end (answers the first index and
    // the stamp of the first record, the others' follow in order),
    // move each piece's records in (any thread, each its own range), and on a cancel drop
    // the records from AFrom on.
    void MarkLoadedNulLines(TInkoryRecords& ARecords, const TInkoryNulLines& ANulLines);
    int AddLoadedSpace(qint64 ACount, std::uint32_t& AFirstStamp);
    // AFirstStamp: the first of the stamps reserved for these lines.
    static void PlaceLoadedLines(
        TInkoryStringRecord* ATarget, int AFirstIndex, std::uint32_t AFirstStamp, TInkoryRecords&& ARecords);
    void DropLoadedLines(int AFrom);
    template <typename TBlock> TInkoryLineBlock ReplaceLinesFrom(int AIndex, int ACount, TBlock& ALines);
    void ReleaseNulSide(TInkoryStringRecord& ARecord);
    void SetNulKinds(TInkoryStringRecord& ARecord, const std::vector<bool>& AKinds);
    std::vector<bool> NulKinds(const TInkoryStringRecord& ARecord) const;
    bool MayHoldPlaceholders(const TInkoryStringRecord& ARecord) const;
    void RemapNulKinds(TInkoryStringRecord& ARecord, const QString& ANewText);
    void FireInserted(int AIndex, int ACount);
    void AdoptTextBlocks(TInkoryTextBlocks&& ABlocks);

    int FBufferSize = 524288;
    int FCapacity = 0;
    int FCount = 0;
    TEncoding* FEncoding = nullptr;
    TInkoryRecords FItems;
    // Where the compact lines' bytes live; freed with the text (Clear, destruction).
    TInkoryTextBlocks FTextBlocks;
    std::uint32_t FLastStamp = 0;
    TInkoryLineBreak FLineBreak = lbLF; // the system's line break
    std::atomic<bool> FLoadingCancelled { false };
    bool FLoadIncomplete = false;
    // Per-ordinal kinds (true = NUL placeholder) of the #26 characters of lines that
    // hold both NUL placeholders and genuine SUBs, keyed by the record's NulSideId.
    std::unordered_map<std::uint32_t, std::vector<bool>> FNulSides;
    std::uint32_t FNextNulSideId = 1;
    bool FNulPlaceholdersByDefault = false; // the loaded text held NULs
    QObject* FOwner = nullptr;
    std::uint8_t FProgressPosition = 0;
    qint64 FProgressStep = 0;
    TInkoryProgressType FProgressType = ptNone;
    bool FSavingToStream = false;
    bool FShowProgress = false;
    TInkorySortOptions FSortOptions;
    bool FStreaming = false;
    qint64 FTextLength = 0;
    bool FTrailingLineBreak = false;
    bool FTrimTrailingSpaces = false;
    int FUpdateCount = 0;
    int FRangesKnown = INT_MAX;
    TInkoryLineEdits FLineEdits;
};

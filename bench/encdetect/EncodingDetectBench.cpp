// Telling the encoding of 1,000 files (1 to 256 KB, 50 in each of 20 encodings) with
// GetFileEncoding against libuchardet on the same files in this process, warm cache, best
// of three. Accuracy is the share of files put in the class their making gives:
// UTF-8 with mark, UTF-8 without mark (7-bit files too), UTF-16 LE, UTF-16 BE (both with
// mark), or the ANSI setting (everything else, UTF-16 without mark among them).
#include "app/dialogs/FileEncoding.h"
#include "bench/support/BenchReport.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "platform/encoding/Encoding.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <uchardet/uchardet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// The common scale for the expected answer and for both detectors, so that results compare with a
// plain ==. clANSI takes whatever fits none of the other four.
enum TClass { clUTF8BOM, clUTF8, clUTF16LE, clUTF16BE, clANSI };

struct TKind {
    // Also the key by which Bytes picks the Unicode forms; a renamed Unicode kind would fall
    // through to the code page lookup there.
    const char* Name; // file name part
    const char* Encoding; // code page name; empty for the Unicode forms
    const char16_t* Letters; // characters mixed into ASCII words
    TClass Expected;
};

// Letters each code page holds.
constexpr char16_t Latin[] = u"éèàçüöäßñÉÀÇÜÖÄœæ";
constexpr char16_t Central[] = u"čšžřěůłńśźżőűĆŠŽ";
constexpr char16_t Cyrillic[] = u"абвгдежзийклмнопрстуфхцчшщыэюяБДЖ";
constexpr char16_t Greek[] = u"αβγδεζηθικλμνξοπρστυφχψωΑΒΓΔ";
constexpr char16_t Turkish[] = u"çğıöşüÇĞİÖŞÜ";
constexpr char16_t Hebrew[] = u"אבגדהוזחטיכלמנסעפצקרשת";
constexpr char16_t Arabic[] = u"ابتثجحخدذرزسشصضطظعغفقكلمنهوي";
constexpr char16_t Baltic[] = u"ąčęėįšųūžĄČĘĖĮŠŲŪŽ";
constexpr char16_t Japanese[] = u"日本語のテキストをひらがなとカタカナで書きます漢字";
constexpr char16_t SimplifiedChinese[] = u"中文简体字这是一个测试文件编码检测";
constexpr char16_t TraditionalChinese[] = u"中文繁體字這是一個測試檔案編碼檢測";
constexpr char16_t Korean[] = u"한국어텍스트인코딩검사파일입니다";
// Holds a character outside the 16-bit range, stored as two surrogate halves, which is why Text
// has to look out for halves.
constexpr char16_t Mixed[] = u"éü€日本😀ñ中αб";

// MakeFiles draws from one random generator in the order of this table, so a row put in the middle
// changes the sizes and texts of the rows after it. Files of a finished set are not written again;
// after a change here the scratch folder has to be emptied.
const TKind Kinds[] = {
    { "utf8bom", "", Mixed, clUTF8BOM },
    { "utf8", "", Mixed, clUTF8 },
    { "utf16le", "", Mixed, clUTF16LE },
    { "utf16be", "", Mixed, clUTF16BE },
    { "utf16le-nomark", "", Latin, clANSI },
    { "ascii", "", u"", clUTF8 },
    { "cp1252", "windows-1252", Latin, clANSI },
    { "cp1250", "windows-1250", Central, clANSI },
    { "cp1251", "windows-1251", Cyrillic, clANSI },
    { "cp1253", "windows-1253", Greek, clANSI },
    { "cp1254", "windows-1254", Turkish, clANSI },
    { "cp1255", "windows-1255", Hebrew, clANSI },
    { "cp1256", "windows-1256", Arabic, clANSI },
    { "cp1257", "windows-1257", Baltic, clANSI },
    { "koi8r", "KOI8-R", Cyrillic, clANSI },
    { "iso8859-15", "ISO-8859-15", Latin, clANSI },
    { "sjis", "Shift_JIS", Japanese, clANSI },
    { "gbk", "GBK", SimplifiedChinese, clANSI },
    { "big5", "Big5", TraditionalChinese, clANSI },
    { "euckr", "EUC-KR", Korean, clANSI },
};
constexpr int FilesPerKind = 50;

// ABytes / 2 counts UTF-16 units, so the text fills ABytes in the two-byte forms: 10,000 asks for
// at least 5,000 units. The last word may run over; the caller cuts the bytes.
QString Text(const char16_t* ALetters, qsizetype ABytes, std::mt19937_64& ARandom)
{
    static const char* const words[] = { "the", "file", "text", "encoding", "value", "line", "data", "check", "of",
        "and", "program", "window", "editor", "result" };
    const QString letters = QString::fromUtf16(ALetters);
    QString text;
    while (text.size() < ABytes / 2) {
        // About one word in three is a run of 2 to 7 draws from the letters. The test for
        // emptiness comes first, as the draw below takes a remainder by the number of letters and
        // must not divide by zero.
        if (!letters.isEmpty() && ARandom() % 3 == 0) {
            const int length = 2 + int(ARandom() % 6);
            for (int i = 0; i < length; ++i) {
                const int at = int(ARandom() % letters.size());
                text += letters[at];
                // A high half brings along the low half that follows it in the letters. A low half
                // drawn by itself is taken off again, so the text never holds half a character,
                // and the run comes out one draw shorter.
                if (letters[at].isHighSurrogate())
                    text += letters[at + 1];
                else if (letters[at].isLowSurrogate())
                    text.chop(1);
            }
        } else
            text += QLatin1String(words[ARandom() % std::size(words)]);
        text += ARandom() % 12 == 0 ? u'\n' : u' ';
    }
    return text;
}

// The marks are put in front by hand, so the marked and unmarked forms of an encoding differ only
// in these first bytes.
QByteArray Bytes(const TKind& AKind, const QString& AText)
{
    const QString name = QLatin1String(AKind.Name);
    if (name == QLatin1String("utf8bom"))
        return "\xEF\xBB\xBF" + AText.toUtf8();
    if (name == QLatin1String("utf8") || name == QLatin1String("ascii"))
        return AText.toUtf8();
    if (name == QLatin1String("utf16le"))
        return "\xFF\xFE" + TEncoding::Unicode()->GetBytes(AText);
    if (name == QLatin1String("utf16be"))
        return "\xFE\xFF" + TEncoding::BigEndianUnicode()->GetBytes(AText);
    if (name == QLatin1String("utf16le-nomark"))
        return TEncoding::Unicode()->GetBytes(AText);
    return TEncoding::GetEncoding(QLatin1String(AKind.Encoding))->GetBytes(AText);
}

struct TFile {
    // The full path, as both detectors open the file by it.
    QString Name;
    TClass Expected;
};

// Returns the whole list whether or not files are written; with a finished set on disk only the
// names and expected classes matter.
std::vector<TFile> MakeFiles()
{
    const QString dir = BenchScratchDir() + QStringLiteral("/encdetect");
    // The marker is made after the last file, so a run broken off halfway leaves none and the next
    // run writes the whole set again.
    const bool ready = QFile::exists(dir + QStringLiteral("/complete"));
    QDir().mkpath(dir);
    // The fixed seed gives the same files each time a set is made, which keeps accuracy figures
    // comparable.
    std::mt19937_64 random(20261216);
    std::vector<TFile> files;
    for (const TKind& kind : Kinds) {
        for (int i = 0; i < FilesPerKind; ++i) {
            const QString name = QStringLiteral("%1/%2-%3.txt").arg(dir, QLatin1String(kind.Name)).arg(i);
            // From 1,024 to 262,143 bytes, as the remainder is at most 261,119.
            const qsizetype size = qsizetype(1024 + random() % (255 * 1024));
            if (!ready) {
                QFile file(name);
                if (!file.open(QIODevice::WriteOnly))
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                // The cut can split a character. With size 1025, a marked UTF-16 file has at least
                // 2 + 1024 bytes and is cut to 1025, ending in half a unit.
                file.write(Bytes(kind, Text(kind.Letters, size, random)).left(size));
            }
            files.push_back({ name, kind.Expected });
        }
    }
    if (!ready)
        QFile(dir + QStringLiteral("/complete")).open(QIODevice::WriteOnly);
    return files;
}

// Compares pointers, not names: an encoding object other than these four counts as clANSI, even
// one for the same encoding.
TClass OurClass(TEncoding* AEncoding)
{
    if (AEncoding == TEncoding::UTF8())
        return clUTF8BOM;
    if (AEncoding == UTF8WithoutBOM())
        return clUTF8;
    if (AEncoding == TEncoding::Unicode())
        return clUTF16LE;
    if (AEncoding == TEncoding::BigEndianUnicode())
        return clUTF16BE;
    return clANSI;
}

// uchardet names UTF-8 alike with or without mark; the file's first bytes tell which.
TClass UchardetClass(const char* ACharset, bool AHasMark)
{
    // Upper case on both sides, so the comparison does not hang on how the library spells a name.
    const QByteArray name = QByteArray(ACharset).toUpper();
    if (name == "UTF-8")
        return AHasMark ? clUTF8BOM : clUTF8;
    // Plain 7-bit text is also valid UTF-8, and the table expects clUTF8 for it.
    if (name == "ASCII")
        return clUTF8;
    if (name == "UTF-16LE")
        return clUTF16LE;
    if (name == "UTF-16BE")
        return clUTF16BE;
    // Also reached with an empty name, which uchardet gives when it finds no answer.
    return clANSI;
}

// Gives seconds, from a clock that is never set back; main turns them into milliseconds.
template <typename F> double BestOfThree(F AWork)
{
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        AWork();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main()
{
    const std::vector<TFile> files = MakeFiles();
    // Sized beforehand and filled by index, so each of the three runs overwrites the same slots
    // and nothing grows inside the timing. Hits are counted afterwards.
    std::vector<TClass> ours(files.size()), theirs(files.size());

    // Warm the cache once for both.
    for (const TFile& file : files) {
        QFile f(file.Name);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
    // Only the path is handed over, so reading the file falls inside the timing, as it does on the
    // uchardet side.
    const double ourTime = BestOfThree([&] {
        for (size_t i = 0; i < files.size(); ++i)
            ours[i] = OurClass(GetFileEncoding(files[i].Name));
    });
    uchardet_t detector = uchardet_new();
    const double theirTime = BestOfThree([&] {
        for (size_t i = 0; i < files.size(); ++i) {
            QFile f(files[i].Name);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            // One detector serves all files; without the reset, what it gathered from the previous
            // file would colour this answer.
            uchardet_reset(detector);
            uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size()));
            // Tells the detector that no more data comes, which settles the answer; it has to come
            // before the charset is asked for.
            uchardet_data_end(detector);
            theirs[i] = UchardetClass(uchardet_get_charset(detector), bytes.startsWith("\xEF\xBB\xBF"));
        }
    });
    uchardet_delete(detector);

    int ourHits = 0, theirHits = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        // A match adds 1, a miss 0: 985 matches in 1,000 files report as 98.5 %.
        ourHits += ours[i] == files[i].Expected;
        theirHits += theirs[i] == files[i].Expected;
        if (ours[i] != files[i].Expected)
            std::fprintf(stderr, "missed: %s\n", qPrintable(files[i].Name));
    }
    BenchReport("encdetect_accuracy", 100.0 * ourHits / double(files.size()), "%");
    BenchReport("encdetect_uchardet_accuracy", 100.0 * theirHits / double(files.size()), "%");
    BenchReport("encdetect_time_ms", ourTime * 1000, "ms");
    BenchReport("encdetect_uchardet_time_ms", theirTime * 1000, "ms");
    // Below 1 means GetFileEncoding was faster.
    BenchReport("encdetect_time_ratio", ourTime / theirTime, "x");
    return 0;
}

/*
 * Checks the byte store THexEditorMemoryStream, which reads from an opened file or from given
 * bytes and records edits as pieces. The main test applies the same random edits to the store and
 * to a QByteArray and expects both to read alike. The others cover positions outside the data, a
 * file that shrinks while open, and a file that does not exist.
 */
#include "app/viewers/hexeditor/HexEditorMemoryStream.h"
#include "app/viewers/hexeditor/HexEditorTypes.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The i / 251 term breaks the cycle that i * 7 alone would repeat after 256 bytes, so data taken
// from a wrong block is noticed. For example, byte 251 is 1757 + 1 = 1758, which is 222 after
// masking.
QByteArray Pattern(qint64 ASize)
{
    QByteArray a(ASize, Qt::Uninitialized);
    for (qint64 i = 0; i < ASize; ++i)
        a[i] = char((i * 7 + i / 251) & 0xFF);
    return a;
}

// The name is fixed, so a second call in the same folder overwrites the first file. The file is
// closed on return, and its data written out, before a caller opens the path.
QString WriteFile(const QTemporaryDir& ADir, const QByteArray& AData)
{
    const QString path = ADir.filePath(QStringLiteral("data.bin"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(AData);
    return path;
}
} // namespace

// Random edits against a plain byte array: the piece table must always read the same.
TEST(HexEditorMemoryStream, EditsMatchAPlainBuffer)
{
    QTemporaryDir dir;
    QByteArray model = Pattern(300000); // spans several cache blocks
    THexEditorMemoryStream store;
    store.OpenFile(WriteFile(dir, model));
    // A fixed seed gives the same edits on each run, so a failing step number can be reproduced.
    QRandomGenerator rng(7);
    std::vector<std::pair<THexEditorMemoryStream::TPieces, qint64>> snapshots;
    for (int step = 0; step < 400; ++step) {
        // The + 1 lets the position equal the size, which makes an insertion there an append.
        const qint64 pos = rng.bounded(int(model.size() + 1));
        const qint64 n = rng.bounded(1, 70000);
        // Hex digits look different from most of the file's bytes, so inserted data is easy to
        // tell from original data.
        const QByteArray bytes = Pattern(n).toHex().left(n);
        switch (rng.bounded(5)) {
        case 0:
            store.Insert(pos, bytes.constData(), n);
            model.insert(pos, bytes);
            break;
        case 1: {
            // Limits the count to what follows the position. At the very end this is 0, so empty
            // removals are covered too.
            const qint64 c = std::min(n, qint64(model.size()) - pos);
            store.Remove(pos, c);
            model.remove(pos, c);
            break;
        }
        case 2: {
            const qint64 c = std::min(n, qint64(model.size()) - pos);
            store.WriteBufferAt(bytes.constData(), pos, c);
            model.replace(pos, c, bytes.left(c));
            break;
        }
        case 3:
            // With no source buffer the store repeats the fill byte, here 0 to 99 times.
            store.Insert(pos, nullptr, n % 100, 0xEE);
            model.insert(pos, QByteArray(n % 100, char(0xEE)));
            break;
        case 4: {
            // Cut a range out as pieces and put it back elsewhere.
            const qint64 c = std::min(n, qint64(model.size()) - pos);
            // The pieces are taken before the range is removed and must remain usable afterwards,
            // because they are inserted again below.
            const auto pieces = store.Extract(pos, c);
            const QByteArray cut = model.mid(pos, c);
            store.Remove(pos, c);
            model.remove(pos, c);
            // Drawn after the removal, since the target has to lie within the shortened data.
            const qint64 to = rng.bounded(int(model.size() + 1));
            store.InsertPieces(to, pieces);
            model.insert(to, cut);
            break;
        }
        }
        ASSERT_EQ(store.Size(), model.size()) << step;
        // Sizes are compared at each step, the full content at one step in twenty and once more
        // after the loop.
        if (step % 20 == 0) {
            ASSERT_EQ(store.Read(0, store.Size()), model) << step;
        }
    }
    EXPECT_EQ(store.Read(0, store.Size()), model);
}

TEST(HexEditorMemoryStream, RangeChecks)
{
    THexEditorMemoryStream store;
    store.SetBytes(QByteArray("abcdef"));
    struct Case {
        qint64 Position, Count;
    };
    // With six bytes these are a start before the data, a count one too long, a start at the end
    // and a negative count.
    for (const Case c : { Case { -1, 1 }, Case { 0, 7 }, Case { 6, 1 }, Case { 3, -1 } }) {
        EXPECT_THROW(store.Read(c.Position, c.Count), EHexEditor) << c.Position << "," << c.Count;
        EXPECT_THROW(store.Remove(c.Position, c.Count), EHexEditor) << c.Position << "," << c.Count;
    }
    // Position 6 would still append; 7 leaves a gap and is refused.
    EXPECT_THROW(store.Insert(7, "x", 1), EHexEditor);
    // Reading nothing at the very end is allowed, unlike reading one byte there.
    EXPECT_EQ(store.Read(6, 0), QByteArray());
}

TEST(HexEditorMemoryStream, FileShrunkByAnotherProgramIsAnError)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, Pattern(200000));
    THexEditorMemoryStream store;
    store.OpenFile(path);
    // Shows that the file is open and readable before it is cut short.
    EXPECT_EQ(store.ByteAt(10), uint8_t(Pattern(11)[10]));
    QFile::resize(path, 100);
    // The store still expects 200000 bytes, but the file now ends at 100, so the read must fail
    // instead of returning wrong data. The position is far from the one read before.
    EXPECT_THROW(store.Read(150000, 10), EHexEditor);
}

TEST(HexEditorMemoryStream, MissingFileRaisesOpenError)
{
    THexEditorMemoryStream store;
    EXPECT_THROW(store.OpenFile(QStringLiteral("/nonexistent/none.bin")), EFOpenError);
}

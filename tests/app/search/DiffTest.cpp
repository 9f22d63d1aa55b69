#include "app/search/Diff.h"
#include "app/search/LineClassTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<int> Seq(const std::string& AText)
{
    return std::vector<int>(AText.begin(), AText.end());
}

TCompareRows RowsOf(const std::vector<int>& A, const std::vector<int>& B)
{
    TDiff diff;
    EXPECT_TRUE(diff.Execute(A.data(), B.data(), int(A.size()), int(B.size())));
    return diff.Rows();
}

// Row kinds as letters: '=' none, '+' add, '-' delete, '~' modify.
std::string Kinds(const TCompareRows& ARows)
{
    std::string result;
    for (const TCompareRec& row : ARows)
        result += "=+-~"[row.Kind];
    return result;
}

int LcsLength(const std::vector<int>& A, const std::vector<int>& B)
{
    std::vector<std::vector<int>> table(A.size() + 1, std::vector<int>(B.size() + 1, 0));
    for (size_t i = 1; i <= A.size(); ++i)
        for (size_t j = 1; j <= B.size(); ++j)
            table[i][j] = A[i - 1] == B[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    return table[A.size()][B.size()];
}

// Every row is consistent with both sequences, and the rows walk each sequence once, in order.
void ExpectWellFormed(const std::vector<int>& A, const std::vector<int>& B, const TCompareRows& ARows)
{
    int last1 = -1, last2 = -1;
    for (const TCompareRec& row : ARows) {
        if (row.Kind != ckAdd) {
            ASSERT_EQ(row.OldIndex1, last1 + 1);
            ASSERT_EQ(row.Int1, A[size_t(row.OldIndex1)]);
            last1 = row.OldIndex1;
        } else {
            ASSERT_EQ(row.OldIndex1, last1);
            ASSERT_EQ(row.Int1, 0);
        }
        if (row.Kind != ckDelete) {
            ASSERT_EQ(row.OldIndex2, last2 + 1);
            ASSERT_EQ(row.Int2, B[size_t(row.OldIndex2)]);
            last2 = row.OldIndex2;
        } else {
            ASSERT_EQ(row.OldIndex2, last2);
            ASSERT_EQ(row.Int2, 0);
        }
        if (row.Kind == ckNone) {
            ASSERT_EQ(row.Int1, row.Int2);
        } else if (row.Kind == ckModify) {
            ASSERT_NE(row.Int1, row.Int2);
        }
    }
    ASSERT_EQ(last1, int(A.size()) - 1);
    ASSERT_EQ(last2, int(B.size()) - 1);
}

// The rows keep the most lines in common that any alignment can, and pair the rest into
// as few rows as possible.
void ExpectMinimalRows(const std::vector<int>& A, const std::vector<int>& B)
{
    const auto rows = RowsOf(A, B);
    ExpectWellFormed(A, B, rows);
    int common = 0;
    for (const TCompareRec& row : rows)
        common += row.Kind == ckNone;
    ASSERT_EQ(common, LcsLength(A, B));
    // Each gap between common rows takes max(deleted, added) rows.
    int deleted = 0, added = 0, expectedRows = common;
    for (size_t k = 0; k <= rows.size(); ++k) {
        if (k == rows.size() || rows[k].Kind == ckNone) {
            expectedRows += std::max(deleted, added);
            deleted = added = 0;
        } else {
            deleted += rows[k].Kind != ckAdd;
            added += rows[k].Kind != ckDelete;
        }
    }
    ASSERT_EQ(int(rows.size()), expectedRows);
}

} // namespace

TEST(Diff, RowTables)
{
    struct Case {
        const char* A;
        const char* B;
        const char* Kinds;
    } cases[] = {
        { "abc", "abc", "===" },
        { "", "abc", "+++" },
        { "abc", "", "---" },
        { "", "", "" },
        { "abc", "axc", "=~=" },
        { "ab", "a", "=-" },
        { "abcde", "aXYe", "=~~-=" }, // three deletions, two additions
        { "aXYe", "abcde", "=~~+=" },
        { "abc", "xabc", "+===" },
        { "abcd", "abxycd", "==++==" },
        { "a{b}c{d}", "a{b}x{y}c{d}", "====++++====" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " / " + c.B);
        const auto A = Seq(c.A), B = Seq(c.B);
        const auto rows = RowsOf(A, B);
        EXPECT_EQ(Kinds(rows), c.Kinds);
        ExpectWellFormed(A, B, rows);
    }
}

TEST(Diff, RowIndexesOfAddedAndDeletedRows)
{
    auto rows = RowsOf(Seq(""), Seq("xy"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].OldIndex1, -1);
    EXPECT_EQ(rows[1].OldIndex1, -1);
    EXPECT_EQ(rows[1].OldIndex2, 1);

    rows = RowsOf(Seq("ab"), Seq("a"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].OldIndex1, 1);
    EXPECT_EQ(rows[1].OldIndex2, 0);
    EXPECT_EQ(rows[1].Int1, 'b');
}

TEST(Diff, MinimalAgainstPlainLongestCommonSubsequence)
{
    std::mt19937 random(36);
    for (int round = 0; round < 3000; ++round) {
        // Small alphabets give many repeats and ties; some values occur on one side only.
        const int alphabet = 2 + int(random() % 6);
        std::vector<int> A(random() % 25), B(random() % 25);
        for (int& v : A)
            v = int(random() % alphabet);
        for (int& v : B)
            v = int(random() % alphabet) + (random() % 5 == 0 ? 100 : 0);
        if (round % 3 == 0) { // also values far apart, which take the engine's other lookup
            for (int& v : A)
                v *= 7919 * 104729;
            for (int& v : B)
                v *= 7919 * 104729;
        }
        SCOPED_TRACE(round);
        ExpectMinimalRows(A, B);
        if (HasFatalFailure())
            return;
    }
}

TEST(Diff, MinimalWithManyDistinctLines)
{
    // More distinct common lines than the search has signature bytes of their own, so that
    // different lines share a byte and must still be told apart; a few frequent lines
    // (blanks, braces) among many rare ones, as in source text.
    std::mt19937 random(3606);
    for (int round = 0; round < 12; ++round) {
        const int distinct = 300 + int(random() % 1000);
        auto line = [&] { return random() % 3 == 0 ? int(random() % 4) : int(random() % distinct); };
        std::vector<int> A(600 + random() % 400);
        for (int& v : A)
            v = line();
        std::vector<int> B;
        for (const int v : A) { // B is A edited: changed, inserted and dropped lines
            const int edit = int(random() % 10);
            if (edit == 0)
                continue;
            if (edit == 1)
                B.push_back(line());
            B.push_back(edit == 2 ? line() : v);
        }
        SCOPED_TRACE(round);
        ExpectMinimalRows(A, B);
        if (HasFatalFailure())
            return;
    }
}

TEST(Diff, EveryWayOfSteppingGivesTheSameRows)
{
    // One diagonal at a time on one thread is the reference; several diagonals at once,
    // ranges solved on other threads, the backward search on a partner thread, and steps
    // spread over threads must not change a single row.
    std::mt19937 random(3605);
    for (int round = 0; round < 24; ++round) {
        const int alphabet = 2 + int(random() % 12);
        std::vector<int> A(40 + random() % 1200), B(40 + random() % 1200);
        for (int& v : A)
            v = int(random() % alphabet);
        for (int& v : B)
            v = int(random() % alphabet) + (round % 2 ? int(random() % 3) * 1000 : 0);
        TDiff plain, vectorised, shared;
        plain.SetParallelism(1, 1);
        plain.SetVectorised(false);
        vectorised.SetParallelism(1, 1);
        // Small ranges handed out too, and in every third round every step, or most, spread out.
        shared.SetParallelism(2 + round % 3, 1 + round % 4 * 16, round % 3 == 0 ? 1 + round % 4 : 0);
        shared.SetVectorised(round % 4 < 2);
        ASSERT_TRUE(plain.Execute(A.data(), B.data(), int(A.size()), int(B.size())));
        for (TDiff* other : { &vectorised, &shared }) {
            ASSERT_TRUE(other->Execute(A.data(), B.data(), int(A.size()), int(B.size())));
            ASSERT_EQ(plain.Count(), other->Count()) << round;
            for (int i = 0; i < plain.Count(); ++i) {
                const TCompareRec x = plain.Compares(i), y = other->Compares(i);
                ASSERT_TRUE(x.Kind == y.Kind && x.OldIndex1 == y.OldIndex1 && x.OldIndex2 == y.OldIndex2)
                    << round << " row " << i;
            }
        }
    }
}

TEST(Diff, SecondExecuteWhileRunningIsRefusedAndCancelStops)
{
    // A long run with a cancel flag already set stops without rows.
    std::vector<int> A(20000), B(20000);
    std::mt19937 random(7);
    for (int& v : A)
        v = int(random() % 3);
    for (int& v : B)
        v = int(random() % 3);
    TDiff diff;
    std::atomic_bool cancel { true };
    EXPECT_FALSE(diff.Execute(A.data(), B.data(), int(A.size()), int(B.size()), &cancel));
    EXPECT_EQ(diff.Count(), 0);

    // From inside the progress report (the same engine, still running) a second run is refused.
    bool refused = false;
    diff.OnProgress = [&](int) {
        const int one = 1;
        refused = refused || !diff.Execute(&one, &one, 1, 1);
    };
    cancel = false;
    EXPECT_TRUE(diff.Execute(A.data(), B.data(), 200, 200, &cancel));
    EXPECT_TRUE(refused);
    EXPECT_GT(diff.Count(), 0);
    diff.OnProgress = nullptr;
    const int one = 1;
    EXPECT_TRUE(diff.Execute(&one, &one, 1, 1));
    EXPECT_EQ(diff.Count(), 1);
}

TEST(Diff, LinesCompareByTextWithTheCompareOptions)
{
    // "\u0141" shares its low byte with "A": equal hashes, different lines.
    const QStringList left { "x = 1;", "\u0141\u00F3d\u017A", "Some Text", "a b", "\u65E5\u672C" };
    const QStringList right { "x = 1;", "A\u00F3d\u017A", "some text", "ab", "\u672C\u65E5" };
    struct Case {
        bool IgnoreCase, IgnoreBlanks;
        const char* Kinds;
    } cases[] = {
        { false, false, "=~~~~" },
        { true, false, "=~=~~" },
        { false, true, "=~~=~" },
        { true, true, "=~==~" },
    };
    for (const Case& c : cases) {
        TLineClassTable table;
        const std::vector<int> A = ClassifyLines(left, table, c.IgnoreCase, c.IgnoreBlanks);
        const std::vector<int> B = ClassifyLines(right, table, c.IgnoreCase, c.IgnoreBlanks);
        EXPECT_EQ(Kinds(RowsOf(A, B)), c.Kinds) << c.IgnoreCase << c.IgnoreBlanks;
    }
}

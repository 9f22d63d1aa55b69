#include "app/search/findinfiles/CountUnits.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

// Counts what a byte-by-byte count finds, from any start, over short spans and spans past
// the point where the vector lanes are summed up (255 steps).
TEST(CountUnits, CountByteCountsEveryByte)
{
    std::mt19937 random(7);
    QByteArray text(20000, 'a');
    for (char& c : text)
        c = random() % 5 == 0 ? '\n' : char('a' + random() % 26);
    for (int round = 0; round < 200; ++round) {
        const int from = int(random() % 64);
        const int size = round < 100 ? int(random() % 200) : int(random() % (text.size() - from));
        const char* data = text.constData() + from;
        EXPECT_EQ(CountByte(data, size, '\n'), std::count(data, data + size, '\n')) << from << " " << size;
    }
}

#include "app/search/findinfiles/FindBytes.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

// Finds what memmem finds, for needles of one byte to longer than a step, near both ends
// of the text and of each 32-byte step, with near misses around.
TEST(FindBytes, FindsWhatTheLibraryFinds)
{
    std::mt19937 random(32);
    for (int round = 0; round < 3000; ++round) {
        QByteArray text(int(random() % 200), 'a');
        for (char& c : text)
            c = "ab(\xc3"[random() % 4];
        QByteArray needle(int(1 + random() % 40), 'a');
        for (char& c : needle)
            c = "ab(\xc3"[random() % 4];
        if (random() % 2 && text.size() >= needle.size())
            text.replace(int(random() % (text.size() - needle.size() + 1)), needle.size(), needle);
        const char* expected = static_cast<const char*>(
            memmem(text.constData(), size_t(text.size()), needle.constData(), size_t(needle.size())));
        ASSERT_EQ(TFindBytes(needle).Find(text.constData(), size_t(text.size())), expected)
            << text.constData() << " / " << needle.constData();
    }
}

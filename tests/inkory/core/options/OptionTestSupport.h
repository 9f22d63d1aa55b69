#pragma once

#include <gtest/gtest.h>

#include <QObject>

#include <cstdint>
#include <vector>

// One expected setting: its name, the value read (enums, booleans and sets as integers)
// and the value the defaults table gives.
struct SettingCase {
    const char* Name;
    std::int64_t Actual;
    std::int64_t Expected;
};

inline void ExpectSettings(const std::vector<SettingCase>& ACases)
{
    for (const auto& c : ACases)
        EXPECT_EQ(c.Actual, c.Expected) << c.Name;
}

// Records the senders of a notify event in order.
struct SenderLog {
    std::vector<QObject*> Senders;
    auto Handler()
    {
        return [this](QObject* ASender) { Senders.push_back(ASender); };
    }
};

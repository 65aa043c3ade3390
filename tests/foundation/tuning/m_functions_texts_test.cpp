/*
 * Checks the number-to-text helpers of M_Functions against tables of inputs and exact expected
 * strings. The timer test alone needs a fixture, since its day form takes a word from the shared
 * LanguageUtil texts; the other tests call the helpers with nothing prepared.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/M_Functions.h"

namespace {

struct IntCase {
    int in;
    const char* out;
};

class DaysText : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts belong to a shared instance, so the whole table is copied here and put back in
        // TearDown for the tests that follow.
        saved_ = LanguageUtil::instance().GameText();
        LanguageUtil::instance().GameText()[LanguageText::Time_Days] = "days";
    }
    void TearDown() override { LanguageUtil::instance().GameText() = saved_; }
    std::map<LanguageText, std::string> saved_;
};

} // namespace

// Zero and below give an empty text. From one day on only days are shown, rounded up: 90000 s is
// 1.04 days and reads 2.
TEST_F(DaysText, GetTimerInHMSByRange) {
    const IntCase cases[] = {
        {-5, ""},           {0, ""},
        {59, "00:59"},      {3599, "59:59"},
        {3600, "01:00:00"}, {86399, "23:59:59"},
        {86400, "1 days"},  {90000, "2 days"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(M_Functions::GetTimerInHMS(c.in), c.out) << c.in;
}

TEST(TimeTexts, HourAndMinuteForms) {
    // 359999 is 99*3600 + 59*60 + 59, the last value that fits two-digit hours; one second more
    // gives the fixed text 99:99:99.
    const IntCase hours[] = {
        {0, "00:00:00"},      {-1, "00:00:00"},     {61, "00:01:01"},
        {359999, "99:59:59"}, {360000, "99:99:99"},
    };
    for (const auto& c : hours)
        EXPECT_EQ(M_Functions::IntToTimeType_Hour(c.in), c.out) << c.in;
    const IntCase minutes[] = {{0, "00:00"}, {-3, "00:00"}, {65, "01:05"}, {6000, "100:00"}};
    for (const auto& c : minutes)
        EXPECT_EQ(M_Functions::IntToTimeType_Minute(c.in), c.out) << c.in;
}

TEST(NumberTexts, ShortStringAndCommafy) {
    // Units are cut, not rounded: 9999999 / 1000 stays 9999K.
    const IntCase shorts[] = {
        {0, "0"}, {9999, "9999"}, {10000, "10K"}, {9999999, "9999K"}, {10000000, "10M"},
    };
    for (const auto& c : shorts)
        EXPECT_EQ(M_Functions::IntToShortString(c.in), c.out) << c.in;
    // 1005 shows that a group keeps its leading zeros.
    const IntCase commas[] = {
        {0, "0"},
        {999, "999"},
        {1005, "1,005"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {-1005, "-1,005"},
    };
    for (const auto& c : commas)
        EXPECT_EQ(M_Functions::commafy(c.in), c.out) << c.in;
}

TEST(NumberTexts, ChineseCodePointsRoundTrip) {
    // Each character becomes its decimal code point, joined by dashes.
    const std::string text = "A开心";
    const std::string numbers = M_Functions::Chinese2Number(text);
    EXPECT_EQ(numbers, "65-24320-24515");
    EXPECT_EQ(M_Functions::Number2Chinese(numbers), text);
    EXPECT_EQ(M_Functions::Chinese2Number(""), "");
    EXPECT_EQ(M_Functions::Number2Chinese(""), "");
}

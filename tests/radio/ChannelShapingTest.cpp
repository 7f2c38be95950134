/*
 * Pins the arithmetic that turns a raw stick reading into a channel value. Expo and GetSign are
 * checked alone, then shapeChannel, which adds the offset, scales by the end point of the stick's
 * side, bends the result with Expo, applies the reverse sign and, for flight, limits it to +-1.
 * ShapedChannel comes last: it keeps its previous result and is held to what shapeChannel gives
 * for the same inputs.
 */
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "radio/ChannelShaping.h"

namespace {

// n is the stored expo; at025 and at05 are the expected outputs at a quarter and half stick. They
// fit (e^(k|x|) - 1) / (e^k - 1), with k = the tens of n + 0.001: n = 10 gives k = 1.001 and
// 0.6495 / 1.7210 = 0.377 at 0.5.
struct ExpoCase {
    std::int32_t n;
    float at025, at05;
};

class ExpoTable : public ::testing::TestWithParam<ExpoCase> {};

TEST_P(ExpoTable, MatchesThreePlaceValuesAndIsOddWithFixedEnds)
{
    // The table is rounded to three places; 30 at 0.25 (0.0585) sits on a rounding edge.
    const float placeTolerance = 0.0006f;
    const ExpoCase c = GetParam();
    EXPECT_NEAR(Expo(0.25f, c.n), c.at025, placeTolerance) << "n=" << c.n;
    EXPECT_NEAR(Expo(0.5f, c.n), c.at05, placeTolerance) << "n=" << c.n;
    EXPECT_NEAR(Expo(1.0f, c.n), 1.0f, 1e-6f);
    EXPECT_NEAR(Expo(-1.0f, c.n), -1.0f, 1e-6f);
    EXPECT_EQ(Expo(0.0f, c.n), 0.0f);
    EXPECT_EQ(Expo(-0.25f, c.n), -Expo(0.25f, c.n));
}

// The tens are cut towards zero, so 0, 9 and -9 share their values and -19 goes with -10, not with
// -20. Positive tens flatten the centre, negative ones steepen it.
INSTANTIATE_TEST_SUITE_P(Values, ExpoTable,
                         ::testing::Values(ExpoCase{0, 0.250f, 0.500f}, ExpoCase{9, 0.250f, 0.500f},
                                           ExpoCase{-9, 0.250f, 0.500f}, ExpoCase{10, 0.165f, 0.377f},
                                           ExpoCase{15, 0.165f, 0.377f}, ExpoCase{19, 0.165f, 0.377f},
                                           ExpoCase{-10, 0.350f, 0.622f}, ExpoCase{-19, 0.350f, 0.622f},
                                           ExpoCase{30, 0.059f, 0.182f}, ExpoCase{-30, 0.555f, 0.818f},
                                           ExpoCase{99, 0.001f, 0.011f}, ExpoCase{-99, 0.895f, 0.989f}));

TEST(Expo, OnlyTheTensCount)
{
    for (float x : {0.1f, 0.3f, 0.7f, 1.5f}) {
        EXPECT_EQ(Expo(x, 10), Expo(x, 15));
        EXPECT_EQ(Expo(x, 0), Expo(x, 9));
        EXPECT_EQ(Expo(x, 0), Expo(x, -9));
        EXPECT_EQ(Expo(x, -10), Expo(x, -19));
    }
    // Nearly linear below ten: within 0.1 %.
    EXPECT_NEAR(Expo(0.5f, 5), 0.5f, 0.0005f);
    // Beyond the end the curve keeps growing.
    EXPECT_GT(Expo(1.2f, 10), 1.0f);
}

// The edge follows from the tens: 889 gives k = 88.001, still below the largest exponent a float
// can take, about 88.72, while 890 gives 89.001. Dividing infinity by infinity would make the
// channel NaN.
TEST(Expo, HugeStoredExpoStaysFinite)
{
    // e^k overflows a float from about expo 890 on; full stick must still give exactly +-1.
    for (std::int32_t n : {890, 1023, 99999, 2147483647}) {
        EXPECT_FLOAT_EQ(Expo(1.0f, n), 1.0f) << n;
        EXPECT_FLOAT_EQ(Expo(-1.0f, n), -1.0f) << n;
        for (float x : {0.0f, 0.5f, 0.999f, -0.999f}) {
            const float y = Expo(x, n);
            EXPECT_TRUE(std::isfinite(y) && std::fabs(y) <= std::fabs(x)) << n << " at " << x;
        }
    }
    // 1023 has 102 tens, so k = 102.001 and the expected value is e^-0.102, about 0.903.
    EXPECT_NEAR(Expo(0.999f, 1023), std::exp(-0.001f * 102.001f), 1e-5f);  // e^((|x|-1)k) in the limit
}

TEST(GetSign, ZeroCountsAsPositive)
{
    EXPECT_EQ(GetSign(0.0f), 1.0f);
    // -0.0 compares equal to 0, so a comparison gives +1 where a look at the sign bit would give
    // -1.
    EXPECT_EQ(GetSign(-0.0f), 1.0f);
    EXPECT_EQ(GetSign(3.5f), 1.0f);
    EXPECT_EQ(GetSign(-0.001f), -1.0f);
}

struct ShapeCase {
    const char* what;
    float reading, offset, positiveEnd, negativeEnd;
    std::int32_t expo;
    float reverse;
    bool clamp;
    float expected;
};

class Shaping : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shaping, GivesTheChannelValue)
{
    const ShapeCase c = GetParam();
    // No row has a reading plus offset of -99, so a calibrated output that was never written fails
    // the check.
    float calibrated = -99.0f;
    const float v =
        shapeChannel(c.reading, c.offset, c.positiveEnd, c.negativeEnd, c.expo, c.reverse, c.clamp, &calibrated);
    EXPECT_NEAR(v, c.expected, 1e-5f) << c.what;
    EXPECT_FLOAT_EQ(calibrated, c.reading + c.offset) << c.what;
}

// In the end-point rows the offset comes first: 0.9 - 0.1 = 0.8, which over the end 0.8 is full
// stick. Half travel with expo 0 gives 0.499821, not 0.5, because the curve is still slightly bent
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shaping,
    ::testing::Values(ShapeCase{"centred stick", 0.12f, -0.12f, 0.8f, -0.6f, 30, -1.0f, true, 0.0f},
                      ShapeCase{"centred stick, preview", 0.12f, -0.12f, 0.8f, -0.6f, -30, 1.0f, false, 0.0f},
                      ShapeCase{"at the positive end", 0.9f, -0.1f, 0.8f, -0.6f, 30, 1.0f, true, 1.0f},
                      ShapeCase{"at the positive end, reversed", 0.9f, -0.1f, 0.8f, -0.6f, 30, -1.0f, true, -1.0f},
                      ShapeCase{"at the negative end", -0.5f, -0.1f, 0.8f, -0.6f, 10, 1.0f, true, -1.0f},
                      ShapeCase{"at the negative end, reversed", -0.5f, -0.1f, 0.8f, -0.6f, 10, -1.0f, false, 1.0f},
                      ShapeCase{"beyond the positive end in flight", 1.0f, 0.0f, 0.5f, -1.0f, 10, 1.0f, true, 1.0f},
                      ShapeCase{"beyond the negative end in flight", -1.2f, 0.0f, 1.0f, -0.6f, 10, -1.0f, true, 1.0f},
                      ShapeCase{"half travel, asymmetric ends", -0.3f, 0.0f, 0.8f, -0.6f, 0, 1.0f, true, -0.499821f},
                      ShapeCase{"half travel with expo", 0.4f, 0.0f, 0.8f, -0.6f, 10, 1.0f, true, 0.377423f}));

TEST(Shaping, PreviewIsNotClamped)
{
    // Twice the end point: 2 before expo; the flight value stops at 1.
    EXPECT_GT(shapeChannel(1.0f, 0.0f, 0.5f, -1.0f, 10, 1.0f, false), 1.0f);
    EXPECT_LT(shapeChannel(-1.2f, 0.0f, 1.0f, -0.6f, 0, 1.0f, false), -1.0f);
    EXPECT_FLOAT_EQ(shapeChannel(-1.2f, 0.0f, 1.0f, -0.6f, 0, 1.0f, false), Expo(-2.0f, 0));
}

TEST(Shaping, ZeroEndPointGivesAFiniteValue)
{
    // A stored end point of 0 must not make the channel NaN or infinite.
    for (float reading : {0.0f, 0.3f, -0.3f}) {
        const float flight = shapeChannel(reading, 0.0f, 0.0f, 0.0f, 10, 1.0f, true);
        EXPECT_TRUE(std::isfinite(flight)) << reading;
        // An end of 0 leaves the reading unscaled, as an end of 1 would: 0.3 is still 0.3 when it
        // enters the curve.
        EXPECT_FLOAT_EQ(flight, Expo(reading, 10)) << reading;
    }
    EXPECT_FLOAT_EQ(shapeChannel(0.0f, 0.0f, 0.0f, -1.0f, 10, 1.0f, false), 0.0f);
}

// The kept result is the one shapeChannel gives for exactly these inputs: each input changed
// on its own, back again, signed zero and NaN.
TEST(ShapedChannel, GivesShapeChannelsResultForEveryChangeOfInput)
{
    struct Inputs {
        float reading, offset, positiveEnd, negativeEnd;
        std::int32_t expo;
        float reverse;
        bool clamp;
    };
    // The order matters, as the object under test carries state from row to row. The second row
    // repeats the first to reach the kept result, the two rows with 2.0 differ in clamp alone, 0.0
    // and -0.0 would be equal under ==, and the last row must recover from the NaN before it.
    const Inputs sequence[] = {
        {0.3f, 0.0f, 1.0f, -1.0f, 20, 1.0f, true},   {0.3f, 0.0f, 1.0f, -1.0f, 20, 1.0f, true},
        {0.4f, 0.0f, 1.0f, -1.0f, 20, 1.0f, true},   {0.4f, 0.1f, 1.0f, -1.0f, 20, 1.0f, true},
        {0.4f, 0.1f, 0.8f, -1.0f, 20, 1.0f, true},   {-0.4f, 0.1f, 0.8f, -0.5f, 20, 1.0f, true},
        {-0.4f, 0.1f, 0.8f, -0.5f, 30, 1.0f, true},  {-0.4f, 0.1f, 0.8f, -0.5f, 30, -1.0f, true},
        {2.0f, 0.0f, 1.0f, -1.0f, 30, -1.0f, true},  {2.0f, 0.0f, 1.0f, -1.0f, 30, -1.0f, false},
        {0.0f, 0.0f, 1.0f, -1.0f, 30, -1.0f, false}, {-0.0f, 0.0f, 1.0f, -1.0f, 30, -1.0f, false},
        {NAN, 0.0f, 1.0f, -1.0f, 30, 1.0f, true},    {0.3f, 0.0f, 1.0f, -1.0f, 20, 1.0f, true},
    };
    ShapedChannel channel;
    for (const Inputs& in : sequence) {
        const float expected =
            shapeChannel(in.reading, in.offset, in.positiveEnd, in.negativeEnd, in.expo, in.reverse, in.clamp);
        const float kept =
            channel(in.reading, in.offset, in.positiveEnd, in.negativeEnd, in.expo, in.reverse, in.clamp);
        // NaN is unequal to itself and needs its own check; the sign bit is compared because
        // EXPECT_EQ takes -0.0 and 0.0 as equal.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(kept));
        else
            EXPECT_EQ(std::signbit(kept), std::signbit(expected)) << in.reading;
        if (!std::isnan(expected))
            EXPECT_EQ(kept, expected) << in.reading << " " << in.offset << " " << in.expo;
    }
}

}  // namespace

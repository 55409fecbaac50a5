// The speaker's square wave, as the window and the terminal's sound play it.
#include "platform/front/common/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using front::SquareWave;

TEST(SquareWave, KeepsItsFrequencyAcrossBuffers) {
    struct Case {
        uint32_t hz, rate;
    } cases[] = {{150, 48000}, {150, 44100}, {440, 48000}, {1000, 22050}, {37, 48000}};
    for (const Case& c : cases) {
        // One second in buffers of an awkward size: the count of rising
        // edges is the frequency.
        std::vector<int16_t> all;
        uint32_t phase = 0;
        for (uint32_t done = 0; done < c.rate;) {
            int n = int(std::min<uint32_t>(333, c.rate - done));
            std::vector<int16_t> buf(static_cast<size_t>(n));
            SquareWave(buf.data(), n, c.hz, c.rate, phase, 1000);
            all.insert(all.end(), buf.begin(), buf.end());
            done += uint32_t(n);
        }
        int rises = 0;
        for (size_t i = 1; i < all.size(); ++i) rises += all[i - 1] < 0 && all[i] > 0;
        EXPECT_NEAR(rises, int(c.hz), 1) << c.hz << " Hz at " << c.rate;
        int high = int(std::count(all.begin(), all.end(), int16_t(1000)));
        EXPECT_NEAR(double(high) / all.size(), 0.5, 0.01) << c.hz << " Hz: half the time high";
    }
    std::vector<int16_t> quiet(64, 7);
    uint32_t phase = 12345;
    SquareWave(quiet.data(), 64, 0, 48000, phase, 1000);
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), int16_t(0)), 64);
}

TEST(SquareWave, KeepsItsPhaseAcrossBuffers) {
    // 200 Hz at 48 kHz: 240 samples a period, half of them high.
    int16_t buf[480];
    uint32_t phase = 0;
    SquareWave(buf, 100, 200, 48000, phase, 1000);
    SquareWave(buf + 100, 380, 200, 48000, phase, 1000);
    int high = 0, flips = 0;
    for (int i = 0; i < 480; ++i) {
        high += buf[i] > 0;
        if (i && (buf[i] > 0) != (buf[i - 1] > 0)) ++flips;
    }
    EXPECT_NEAR(high, 240, 1);
    EXPECT_EQ(flips, 3);
    EXPECT_GT(buf[60], 0);
    EXPECT_LT(buf[180], 0);
    EXPECT_GT(buf[300], 0);
    SquareWave(buf, 10, 0, 48000, phase, 1000);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buf[i], 0) << "silence at 0 Hz";
}

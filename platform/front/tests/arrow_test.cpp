// The mouse driver's arrow as the window and the web page draw it.
#include "platform/front/common/arrow.h"

#include <gtest/gtest.h>

#include <vector>

using front::DrawArrow;

TEST(Arrow, HasItsTipAtThePointer) {
    std::vector<uint32_t> rgb(320 * 200, 0x123456);
    DrawArrow(rgb.data(), 100, 50);
    EXPECT_EQ(rgb[50 * 320 + 100], 0x000000u);
    EXPECT_EQ(rgb[50 * 320 + 101], 0x123456u) << "nothing right of the tip";
    EXPECT_EQ(rgb[49 * 320 + 100], 0x123456u) << "nothing above the tip";
    EXPECT_EQ(rgb[55 * 320 + 102], 0xFFFFFFu) << "a white inside";
    DrawArrow(rgb.data(), 315, 195);  // clipped at the corner, no overrun
    EXPECT_EQ(rgb[199 * 320 + 315], 0x000000u);
}

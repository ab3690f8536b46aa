// The lines area reaches the item's last row and column: nothing of the
// black the item bitmap starts as shows through at its edges.
#include "plugin/render/layout.h"
#include "render_fixture.h"

namespace {

class RenderItemEdges : public RenderTest {};

TEST_F(RenderItemEdges, LastRowAndColumnShowWhatWasDrawnThere) {
    ASSERT_TRUE(Initialize());
    SetLines({});
    Paint();
    const int bottom = GetItemHeight() - 1;
    // Background left of the day label, the label's box below it: the same
    // as the row above in either place.
    for (int x = 0; x < 240; ++x) {
        ASSERT_EQ(ItemPixel(x, bottom), ItemPixel(x, bottom - 1)) << "x " << x;
        if (x < 205) {
            ASSERT_EQ(ItemPixel(x, bottom), kHostBackground) << "x " << x;
        }
    }
    for (int y = 22; y <= bottom; ++y) ASSERT_NE(ItemPixel(239, y), RGB(0, 0, 0)) << "y " << y;
}

}  // namespace

// The drag image: an overlay in the composed frame, never in the screen's
// own pixels, with its hot spot at the pen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/imagelist.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace {

// White is what ComposeScreenFrame shows where the drag image leaves a pixel uncovered, as the
// check at the transparent corner relies on.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A 40 x 30 screen and a list with one 4 x 3 image: red with a green
// (transparent) top-left pixel.
class DragImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateScreen(40, 30));
        // The buffer has 12 pixels for the 4 × 3 bitmap. pixels[0] is the top-left corner, and
        // AddMasked with kGreen turns that pixel transparent.
        std::vector<std::uint32_t> pixels(12, 0x00FF0000);
        pixels[0] = 0x0000FF00;
        HBITMAP bitmap = CreateBitmap(4, 3, 1, 32, pixels.data());
        list_ = ImageList_Create(4, 3, ILC_COLOR | ILC_MASK, 1, 1);
        // The first image added to an empty list gets index 0.
        ASSERT_EQ(ImageList_AddMasked(list_, bitmap, kGreen), 0);
        DeleteObject(bitmap);
    }
    void TearDown() override {
        // EndDrag runs before the list is destroyed because only one drag may be active; a
        // leftover drag would make the next test's BeginDrag fail.
        ImageList_EndDrag();
        ImageList_Destroy(list_);
    }
    // Counts exact kRed pixels over the whole frame, so the number equals how many opaque image
    // pixels landed on screen.
    static int RedPixels(const PixelImage& frame) {
        int count = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) count += frame.At(x, y) == kRed ? 1 : 0;
        return count;
    }

    HIMAGELIST list_ = nullptr;
};

// Hot spot (1, 2) placed at (10, 10) gives top-left (9, 8), so the image covers x 9–12 and y 8–10.
// (9, 8) is the transparent corner and stays white, (10, 8) and (12, 10) are red, and 11 of 12
// pixels show. ReadScreen still has none of them.
TEST_F(DragImageTest, ShowsInTheComposedFrameButNotInTheScreen) {
    ASSERT_TRUE(ImageList_BeginDrag(list_, 0, 1, 2));
    EXPECT_FALSE(GetDragImageState().visible);  // not until it enters
    const ULONGLONG before = GetScreenGeneration();
    ASSERT_TRUE(ImageList_DragEnter(nullptr, 10, 10));
    EXPECT_NE(GetScreenGeneration(), before);

    const PixelImage frame = ComposeScreenFrame();
    EXPECT_EQ(RedPixels(frame), 11);    // 12 less the transparent corner
    EXPECT_EQ(frame.At(9, 8), kWhite);  // top-left (hot spot 1, 2 at 10, 10): transparent
    EXPECT_EQ(frame.At(10, 8), kRed);
    EXPECT_EQ(frame.At(12, 10), kRed);
    EXPECT_EQ(RedPixels(ReadScreen()), 0);

    const DragImageState state = GetDragImageState();
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(state.topLeft.x, 9);
    EXPECT_EQ(state.topLeft.y, 8);
    EXPECT_EQ(state.size.cx, 4);
}

// Hot spot (0, 0) at (38, 28) on the 40 × 30 screen leaves columns 38–39 and rows 28–29 visible,
// which is 4 pixels less the corner at (38, 28), so 3 are red. DragLeave hides the image but the
// drag lasts until EndDrag, after which DragMove and DragShowNolock fail.
TEST_F(DragImageTest, MovesHidesAndGoesAway) {
    ASSERT_TRUE(ImageList_BeginDrag(list_, 0, 0, 0));
    ASSERT_TRUE(ImageList_DragEnter(nullptr, 0, 0));
    ASSERT_TRUE(ImageList_DragMove(38, 28));  // partly off the screen
    PixelImage frame = ComposeScreenFrame();
    EXPECT_EQ(frame.At(39, 28), kRed);
    EXPECT_EQ(RedPixels(frame), 3);  // 2 x 2 on screen, less the transparent corner

    ASSERT_TRUE(ImageList_DragShowNolock(FALSE));
    EXPECT_EQ(RedPixels(ComposeScreenFrame()), 0);
    ASSERT_TRUE(ImageList_DragMove(20, 20));  // moving while hidden shows nothing
    EXPECT_EQ(RedPixels(ComposeScreenFrame()), 0);
    ASSERT_TRUE(ImageList_DragShowNolock(TRUE));
    EXPECT_EQ(ComposeScreenFrame().At(21, 21), kRed);

    ASSERT_TRUE(ImageList_DragLeave(nullptr));
    EXPECT_EQ(RedPixels(ComposeScreenFrame()), 0);
    EXPECT_TRUE(GetDragImageState().dragging);
    ImageList_EndDrag();
    EXPECT_FALSE(GetDragImageState().dragging);
    EXPECT_FALSE(ImageList_DragMove(1, 1));
    EXPECT_FALSE(ImageList_DragShowNolock(TRUE));
}

// The list holds one image, so index 1 fails. A second BeginDrag fails while a drag is active.
// Even after every list image is removed, the drag still draws red at (6, 6) with its hot spot at
// (5, 5).
TEST_F(DragImageTest, OneDragAtATimeAndTheImageIsACopy) {
    EXPECT_FALSE(ImageList_BeginDrag(list_, 1, 0, 0));  // no such image
    ASSERT_TRUE(ImageList_BeginDrag(list_, 0, 0, 0));
    EXPECT_FALSE(ImageList_BeginDrag(list_, 0, 0, 0));
    ImageList_Remove(list_, -1);  // the drag keeps its own copy
    ASSERT_TRUE(ImageList_DragEnter(nullptr, 5, 5));
    EXPECT_EQ(ComposeScreenFrame().At(6, 6), kRed);
}

// The window sits at (12, 7), so DragEnter at (3, 4) puts the top-left at (15, 11). DragMove to
// (0, 0) puts it at (12, 7), where the corner is transparent, so (13, 8) is the first red pixel.
TEST_F(DragImageTest, PositionsAreRelativeToTheLockedWindowsClientArea) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"DragTestWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"DragTestWindow", u"", WS_POPUP | WS_VISIBLE, 12, 7, 20, 20, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ImageList_BeginDrag(list_, 0, 0, 0));
    ASSERT_TRUE(ImageList_DragEnter(window, 3, 4));
    EXPECT_EQ(GetDragImageState().topLeft.x, 15);
    EXPECT_EQ(GetDragImageState().topLeft.y, 11);
    ASSERT_TRUE(ImageList_DragMove(0, 0));
    EXPECT_EQ(ComposeScreenFrame().At(13, 8), kRed);
    ImageList_DragLeave(window);
    DestroyWindow(window);
}

}  // namespace

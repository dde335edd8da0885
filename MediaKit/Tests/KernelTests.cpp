/*
 * Checks the pixel kernels against values worked out by hand or against a slow, plain version of
 * the same arithmetic written in the test. The 8-bit frames hold blue, green, red and alpha in
 * that order, which the expected values rely on. Random pictures come from a fixed seed, so a
 * failure comes back on the next run. The row-sharing tests count how often each row is handled,
 * under several callers, nested calls and a throwing band.
 */
#include <MediaKit/FrameConversion.h>
#include <MediaKit/ImageKernels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

using namespace MediaKit;

namespace {
// For 8-bit frames only, as it steps four bytes a pixel. It checks no bounds, and the pointer
// lasts no longer than the frame.
const uint8_t* pixel(const Frame& f, int x, int y)
{
    return f.row(y) + x * 4;
}
} // namespace

TEST(ImageKernels, ScaleShrinksAndEnlargesKeepingFlatColour)
{
    Frame flat(300, 200);
    flat.fill(40, 80, 120);
    // One size shrinks and changes the proportions, one enlarges, and one squeezes everything into
    // a single pixel.
    for (auto [w, h] : {std::pair{100, 50}, {640, 480}, {1, 1}}) {
        const Frame out = ImageKernels::scaled(flat, w, h);
        ASSERT_EQ(out.width(), w);
        ASSERT_EQ(out.height(), h);
        EXPECT_NEAR(pixel(out, w / 2, h / 2)[0], 40, 1);
        EXPECT_NEAR(pixel(out, w / 2, h / 2)[2], 120, 1);
    }
    // An empty side gives a null frame, not an exception.
    EXPECT_TRUE(ImageKernels::scaled(flat, 0, 10).isNull());
}

TEST(ImageKernels, HalvingAveragesEachTwoByTwoBlockAndDropsAnOddEdge)
{
    Frame picture(5, 3);
    // The 7s in the last column and the 9s in the last row belong to no full block, so they must
    // not show in the result.
    const uint8_t blues[3][5] = {{0, 10, 100, 101, 7}, {20, 30, 200, 203, 7}, {9, 9, 9, 9, 9}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) picture.row(y)[x * 4] = blues[y][x], picture.row(y)[x * 4 + 3] = 255;
    const Frame half = ImageKernels::halved(picture);
    ASSERT_EQ(half.width(), 2);
    ASSERT_EQ(half.height(), 1);
    EXPECT_EQ(pixel(half, 0, 0)[0], 15);   // (0 + 10 + 20 + 30) / 4
    EXPECT_EQ(pixel(half, 1, 0)[0], 151);  // 604 / 4, rounded
    EXPECT_EQ(pixel(half, 1, 0)[3], 255);
    // Half of a width of 1 would be no picture at all, so the frame keeps its size. The 16-bit
    // frame below also keeps its own.
    EXPECT_EQ(ImageKernels::halved(Frame(1, 9)).width(), 1);  // too small: as it is
    EXPECT_EQ(ImageKernels::halved(Frame(4, 4, Frame::Format::rgba16)).width(), 4);
}

TEST(ImageKernels, BlurSpreadsAnEdgeAndKeepsFlatAreas)
{
    Frame edge(200, 20);
    edge.fill(0, 0, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 100; x < 200; ++x) std::memset(edge.row(y) + x * 4, 255, 4);
    const Frame soft = ImageKernels::blurred(edge, 6);
    // By the radius rule of the next test, a sigma of 6 gives 6, so three passes reach 18 pixels
    // from the edge at 100. Columns 10 and 190 lie well outside that and must keep their exact
    // values.
    EXPECT_EQ(pixel(soft, 10, 10)[1], 0);
    EXPECT_EQ(pixel(soft, 190, 10)[1], 255);
    EXPECT_NEAR(pixel(soft, 100, 10)[1], 128, 20);
    EXPECT_GT(pixel(soft, 95, 10)[1], 30);
    EXPECT_LT(pixel(soft, 105, 10)[1], 225);
    EXPECT_EQ(pixel(edge, 95, 10)[1], 0) << "the source is untouched";
}

// Against the definition, on pictures wider than one band of columns and narrower than the blur: three
// horizontal passes of a rounded box mean, then three vertical ones, the edge values repeated.
TEST(ImageKernels, BlurMatchesThreeBoxPassesEverywhere)
{
    std::mt19937 random(7);
    // The widest spans outgrow their pictures: a sigma of 8 gives a box of 17 over 5 columns, and
    // a sigma of 40 one of 81 over 61 rows.
    for (auto [w, h, sigma] : {std::tuple{150, 37, 3.0}, {5, 90, 8.0}, {70, 3, 2.0}, {97, 61, 40.0}}) {
        Frame picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x) picture.row(y)[x] = uint8_t(random());
        // A box of width n has a variance of (n * n - 1) / 12, so three have (n * n - 1) / 4.
        // Setting that to sigma squared gives n = sqrt(4 * sigma * sigma + 1), and r is half of n
        // - 1. For a sigma of 3, n is 6.08 and r is 2.54, rounded to 3.
        const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
        const int span = 2 * r + 1;
        std::vector<int> a(std::size_t(w) * h * 4), b(a.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x) a[std::size_t(y) * w * 4 + x] = picture.row(y)[x];
        // The two buffers must differ, because each mean still needs neighbours that writing in
        // place would have replaced.
        const auto pass = [&](const std::vector<int>& from, std::vector<int>& to, bool vertical) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c) {
                        int sum = 0;
                        for (int i = -r; i <= r; ++i) {
                            // Past the border the edge pixel counts again: with r = 3, column 0 is
                            // summed four times for x = 0, then columns 1 to 3 once each.
                            const int sx = vertical ? x : std::clamp(x + i, 0, w - 1);
                            const int sy = vertical ? std::clamp(y + i, 0, h - 1) : y;
                            sum += from[(std::size_t(sy) * w + sx) * 4 + c];
                        }
                        // Half the span is added to round to the nearest: a sum of 25 over 7 gives
                        // 28 / 7 = 4, not 3. Every pass rounds to whole values, so the number and
                        // order of passes affect the result.
                        to[(std::size_t(y) * w + x) * 4 + c] = (sum + span / 2) / span;
                    }
        };
        for (int round = 0; round < 3; ++round) {
            pass(a, b, false);
            // The swap puts the newest pass back in a, so a holds the final picture after all six.
            std::swap(a, b);
        }
        for (int round = 0; round < 3; ++round) {
            pass(a, b, true);
            std::swap(a, b);
        }
        // The same picture inside a larger one, blurred within its own bounds.
        Frame larger(w + 9, h + 5);
        // The surroundings are random too, so a blur that read past the given rectangle instead of
        // repeating its edge would differ.
        for (int y = 0; y < h + 5; ++y)
            for (int x = 0; x < (w + 9) * 4; ++x) larger.row(y)[x] = uint8_t(random());
        for (int y = 0; y < h; ++y) std::copy_n(picture.row(y), w * 4, larger.row(y + 2) + 7 * 4);
        for (const Frame& soft : {ImageKernels::blurred(picture, sigma),
                                  ImageKernels::blurred(larger, sigma, QRect(7, 2, w, h))}) {
            ASSERT_EQ(soft.width(), w);
            ASSERT_EQ(soft.height(), h);
            int differing = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w * 4; ++x) differing += soft.row(y)[x] != a[std::size_t(y) * w * 4 + x];
            // No tolerance here: every byte, alpha included, has to equal the reference.
            EXPECT_EQ(differing, 0) << w << "x" << h;
        }
    }
}

TEST(ImageKernels, ColourMatrixLookupTableAndMask)
{
    Frame frame(4, 4);
    frame.fill(50, 100, 200);
    Frame grey = frame.copy();
    // Columns take red, green and blue in that order, although the frame stores blue first. The
    // last row passes alpha through.
    ImageKernels::applyColourMatrix(grey, {{{0.2126f, 0.7152f, 0.0722f, 0, 0},
                                            {0.2126f, 0.7152f, 0.0722f, 0, 0},
                                            {0.2126f, 0.7152f, 0.0722f, 0, 0},
                                            {0, 0, 0, 1, 0}}});
    // For this colour 42.52 + 71.52 + 3.61 = 117.65, so 118.
    const int luma = int(std::lround(0.2126 * 200 + 0.7152 * 100 + 0.0722 * 50));
    EXPECT_NEAR(pixel(grey, 1, 1)[0], luma, 1);
    EXPECT_NEAR(pixel(grey, 1, 1)[2], luma, 1);

    // An inverting table of dimension 2 is exact at every lattice point and linear between.
    std::vector<float> invert;
    // Red runs fastest and blue slowest, so the entry for r, g, b is number r + 2g + 4b, with
    // three floats each. Another loop order would mix up the channels.
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) invert.insert(invert.end(), {1.f - r, 1.f - g, 1.f - b});
    Frame inverted = frame.copy();
    ImageKernels::applyLookupTable(inverted, invert, 2);
    EXPECT_EQ(pixel(inverted, 0, 0)[0], 205);
    EXPECT_EQ(pixel(inverted, 0, 0)[1], 155);
    EXPECT_EQ(pixel(inverted, 0, 0)[2], 55);

    Frame mask(4, 4);
    mask.fill(0, 0, 0, 128);
    Frame masked = frame.copy();
    ImageKernels::applyMask(masked, mask);
    EXPECT_EQ(pixel(masked, 2, 2)[3], 128);
    // The mask scales colour along with alpha: 200 * 128 / 255 is 100.4, so 100.
    EXPECT_EQ(pixel(masked, 2, 2)[2], 100);
    Frame wrongSize(3, 3);
    ImageKernels::applyMask(masked, wrongSize);
    EXPECT_EQ(pixel(masked, 2, 2)[3], 128) << "a mask of another size is ignored";
}

TEST(ImageKernels, RowsAreSharedOutOnceEachFromManyCallersAndFromWithinAPiece)
{
    // Each call's rows are done exactly once, whether small (inline), large (cut into pieces), called at
    // the same time from several threads, or called again from within one of its own pieces.
    auto check = [](int rows, int64_t workPerRow, bool nested) {
        // Pieces may run on different threads at once, so the counters are atomic.
        std::vector<std::atomic<int>> seen(rows);
        std::atomic<int> inner{0};
        ImageKernels::parallelRows(rows, workPerRow, [&](int y0, int y1) {
            ASSERT_LE(0, y0);
            // A piece is a range from y0 up to but not including y1, and is never empty.
            ASSERT_LT(y0, y1);
            ASSERT_LE(y1, rows);
            for (int y = y0; y < y1; ++y) seen[y].fetch_add(1);
            // The inner call starts while its caller still holds a piece, so it has to finish even
            // when all other threads are busy. Each complete inner call adds exactly 64.
            if (nested)
                ImageKernels::parallelRows(64, 1 << 16, [&](int a, int b) { inner.fetch_add(b - a); });
        });
        int wrong = 0;
        for (int y = 0; y < rows; ++y) wrong += seen[y].load() != 1;
        EXPECT_EQ(wrong, 0) << "rows not done once of " << rows;
        return inner.load();
    };
    for (const auto& [rows, work] : {std::pair<int, int64_t>{1, 1}, {7, 1 << 20}, {1080, 1920 * 16}, {33, 1 << 17}})
        check(rows, work, false);
    std::vector<std::thread> callers;
    std::atomic<int> nestedRows{0}, nestedCalls{0};
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                // The four callers use row counts that never coincide, 200 to 219 for the first
                // and 237 to 256 for the second, so work mixed up between calls would show.
                const int rows = 200 + i * 37 + round;
                if (round % 5 == 0) {
                    nestedRows += check(rows, 1 << 16, true);
                    nestedCalls += 1;
                } else {
                    check(rows, 1 << 16, false);
                }
            }
        });
    for (auto& t : callers) t.join();
    EXPECT_GT(nestedCalls.load(), 0);
    // How many pieces a call is cut into is left open, but each adds 64, so the total must be a
    // multiple: five pieces give 320.
    EXPECT_EQ(nestedRows.load() % 64, 0);
}

TEST(ImageKernels, AThrowingBandReachesTheCallerAfterEveryOtherBand)
{
    constexpr int rows = 512;
    std::vector<std::atomic<int>> seen(rows);
    bool thrown = false;
    try {
        ImageKernels::parallelRows(rows, 1 << 16, [&](int y0, int y1) {
            // Only the band that starts at row 0 throws, before it counts a row. The others sleep
            // first, so they are likely still at work when it does.
            if (y0 == 0) throw std::runtime_error("band failed");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (int y = y0; y < y1; ++y) seen[y].fetch_add(1);
        });
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    // The size of the failed band is not known here. Its rows stay at zero, so the first counted
    // row marks where the next band begins.
    int first = 0;
    while (first < rows && seen[first].load() == 0) ++first;
    ASSERT_GT(first, 0);
    int unfinished = 0;
    for (int y = first; y < rows; ++y) unfinished += seen[y].load() != 1;
    EXPECT_EQ(unfinished, 0) << "bands still running when the caller saw the exception";
}

TEST(Kernels, PicturesBecomeLimitedRangeYuv420)
{
    // Every luma sample and every chroma sample against the BT.709 formula, on random pixels, at even and odd
    // sizes (the last column or row pairs with itself) and widths that leave a few pixels past eight at a time.
    std::mt19937 random(7);
    // 33 and 19 leave one and three pixels after groups of eight, and 2x1 has a single row to pair
    // with itself.
    for (const auto [w, h] : {std::pair{64, 36}, std::pair{33, 21}, std::pair{2, 1}, std::pair{19, 4}}) {
        Frame picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x) picture.row(y)[x] = uint8_t(random());
        AVFrame* out = av_frame_alloc();
        out->format = AV_PIX_FMT_YUV420P;
        out->width = w;
        out->height = h;
        // The format and both sides must be set before this call, which sizes the planes from
        // them.
        ASSERT_EQ(av_frame_get_buffer(out, 0), 0);
        ASSERT_TRUE(detail::toYuv420(picture, out));
        // Clamping makes the last column or row its own partner: at a width of 33, chroma column
        // 16 averages columns 32 and 32.
        const auto pixel = [&](int x, int y, int c) { return double(picture.row(std::min(y, h - 1))[std::min(x, w - 1) * 4 + c]); };
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Limited range puts black at 16 and white at 16 + 219 = 235.
                const double luma = 16 + (0.2126 * pixel(x, y, 2) + 0.7152 * pixel(x, y, 1) + 0.0722 * pixel(x, y, 0)) * 219 / 255;
                // Rows are stepped by linesize, which may be larger than the width because of
                // padding.
                worst = std::max(worst, int(std::abs(out->data[0][y * out->linesize[0] + x] - std::lround(luma))));
            }
        // Chroma sides round up, so 21 rows give 11.
        for (int y = 0; y < (h + 1) / 2; ++y)
            for (int x = 0; x < (w + 1) / 2; ++x) {
                double m[3] = {};
                for (int c = 0; c < 3; ++c)
                    m[c] = (pixel(2 * x, 2 * y, c) + pixel(2 * x + 1, 2 * y, c) + pixel(2 * x, 2 * y + 1, c) +
                            pixel(2 * x + 1, 2 * y + 1, c)) / 4;
                const double luma = 0.2126 * m[2] + 0.7152 * m[1] + 0.0722 * m[0];
                // The divisors are 2 * (1 - 0.0722) and 2 * (1 - 0.2126), which bring each
                // difference to within 127.5 of zero. Scaled by 224 / 255 that is 112, so chroma
                // runs from 16 to 240.
                const double cb = 128 + (m[0] - luma) / 1.8556 * 224 / 255, cr = 128 + (m[2] - luma) / 1.5748 * 224 / 255;
                worst = std::max(worst, int(std::abs(out->data[1][y * out->linesize[1] + x] - std::lround(cb))));
                worst = std::max(worst, int(std::abs(out->data[2][y * out->linesize[2] + x] - std::lround(cr))));
            }
        // One step of difference is allowed, as the converter may round differently from this
        // floating-point formula.
        EXPECT_LE(worst, 1) << w << "x" << h;
        av_frame_free(&out);
    }
    // Pictures that are not 8-bit or not the frame's size are left to the general converter.
    AVFrame* other = av_frame_alloc();
    // This frame gets no buffer, so the converter has to refuse before it writes a sample.
    other->format = AV_PIX_FMT_YUV420P;
    other->width = 8;
    other->height = 8;
    EXPECT_FALSE(detail::toYuv420(Frame(8, 8, Frame::Format::rgba16), other));
    EXPECT_FALSE(detail::toYuv420(Frame(10, 8), other));
    av_frame_free(&other);
}

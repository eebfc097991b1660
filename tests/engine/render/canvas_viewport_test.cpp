#include "engine/render/canvas_viewport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct FitCase {
    const char* name;
    int width;
    int height;
    float scale;
    Rect canvasPixels;  // where the canvas lands, top-left origin
};

TEST(CanvasViewportTest, FitsTheCanvasAndCentresTheBars) {
    const FitCase cases[] = {
        {"exact half size", 540, 960, 0.5f, {0, 0, 540, 960}},
        {"high-DPI window drawn at twice its points", 1080, 1920, 1.0f, {0, 0, 1080, 1920}},
        {"too wide: bars left and right", 1000, 960, 0.5f, {230, 0, 540, 960}},
        {"too tall: bars above and below", 540, 1160, 0.5f, {0, 100, 540, 960}},
        {"landscape", 1920, 1080, 0.5625f, {656.25f, 0, 607.5f, 1080}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasViewport viewport(c.width, c.height);
        EXPECT_FLOAT_EQ(viewport.Scale(), c.scale);
        const Rect area = viewport.CanvasPixels();
        EXPECT_FLOAT_EQ(area.x, c.canvasPixels.x);
        EXPECT_FLOAT_EQ(area.y, c.canvasPixels.y);
        EXPECT_FLOAT_EQ(area.width, c.canvasPixels.width);
        EXPECT_FLOAT_EQ(area.height, c.canvasPixels.height);
    }
}

TEST(CanvasViewportTest, FlipsYBetweenCanvasAndPixels) {
    const CanvasViewport viewport(1000, 960);
    // The canvas origin is its bottom-left corner, the bottom-left of the letterboxed area.
    const Vec2 origin = viewport.CanvasToPixel({0, 0});
    EXPECT_FLOAT_EQ(origin.x, 230.0f);
    EXPECT_FLOAT_EQ(origin.y, 960.0f);
    const Vec2 topRight = viewport.CanvasToPixel({1080, 1920});
    EXPECT_FLOAT_EQ(topRight.x, 770.0f);
    EXPECT_FLOAT_EQ(topRight.y, 0.0f);

    const Rect pixels = viewport.CanvasRectToPixels({100, 200, 300, 400});
    EXPECT_FLOAT_EQ(pixels.x, 280.0f);
    EXPECT_FLOAT_EQ(pixels.y, 960.0f - 300.0f);
    EXPECT_FLOAT_EQ(pixels.width, 150.0f);
    EXPECT_FLOAT_EQ(pixels.height, 200.0f);
    const Rect back = viewport.PixelRectToCanvas(pixels);
    EXPECT_FLOAT_EQ(back.x, 100.0f);
    EXPECT_FLOAT_EQ(back.y, 200.0f);
    EXPECT_FLOAT_EQ(back.width, 300.0f);
    EXPECT_FLOAT_EQ(back.height, 400.0f);
}

struct PointerCase {
    const char* name;
    int pixelWidth;
    int pixelHeight;
    int windowWidth;
    int windowHeight;
    Vec2 window;
    Vec2 canvas;
};

TEST(CanvasViewportTest, MapsPointerPositionsBackToCanvasUnits) {
    const PointerCase cases[] = {
        {"top-left of a plain window", 540, 960, 540, 960, {0, 0}, {0, 1920}},
        {"centre of a plain window", 540, 960, 540, 960, {270, 480}, {540, 960}},
        {"high-DPI: points are half the pixels", 1080, 1920, 540, 960, {270, 480}, {540, 960}},
        {"high-DPI bottom-right", 1080, 1920, 540, 960, {540, 960}, {1080, 0}},
        {"letterboxed: left edge of the canvas", 1000, 960, 1000, 960, {230, 960}, {0, 0}},
        {"letterboxed: inside the left bar is off the canvas",
         1000,
         960,
         1000,
         960,
         {115, 480},
         {-230, 960}},
        {"letterboxed and high-DPI", 2000, 1920, 1000, 960, {500, 240}, {540, 1440}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasViewport viewport(c.pixelWidth, c.pixelHeight);
        const Vec2 canvas = viewport.WindowPointToCanvas(c.window, c.windowWidth, c.windowHeight);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3f);
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3f);
    }
}

}  // namespace
}  // namespace Engine

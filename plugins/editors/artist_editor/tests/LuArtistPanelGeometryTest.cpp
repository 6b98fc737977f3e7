// The arithmetic of the artist editor's panels.
#include "LuArtistPanelGeometry.h"

#include "LuArtistMessages.h"
#include "LuMessageType.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Covers both ends of the range, truncation, and values that cannot be cast directly. 0.999 times
// 255 is 254.745 and gives 254, so 255 is not reached by rounding up.
TEST(LuArtistPanelGeometry, SwatchBytesStayWithinAByte)
{
    struct Case
    {
        float component;
        int byte;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 127},
        {0.999f, 254},
        {-0.2f, 0},
        {1.7f, 255},
        {-40.0f, 0},
        {1e30f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message, since all rows share one expectation.
        SCOPED_TRACE(c.component);
        EXPECT_EQ(LuArtistSwatchByte(c.component), c.byte);
    }
    // Two components are out of range on purpose: the blue of 2.0 is held at FF, and the alpha of
    // -1.0 at 0, so the alpha swatch is black.
    const float rgba[4] = {1.0f, 0.5f, 2.0f, -1.0f};
    uint32_t color = 0, alpha = 0;
    LuArtistSwatchColors(rgba, &color, &alpha);
    EXPECT_EQ(color, 0xFF7FFFu);
    EXPECT_EQ(alpha, 0x000000u);
}

// Each row puts the panel in a different position to the same host, so that each branch of the
// vertical choice is taken.
TEST(LuArtistPanelGeometry, ScrollDeltaBringsThePanelIntoView)
{
    const QRect host(100, 100, 200, 300); // y 100 to 399
    struct Case
    {
        const char *what;
        QRect panel;
        QPoint delta;
    };
    // The first row scrolls by 10 sideways although the panel is fully visible, because the
    // horizontal part always goes to the left edge. The tall panel has a top distance of 50 and a
    // bottom distance of 549 - 399 = 150, so its top wins; the panel above the host has a negative
    // top distance and takes that.
    const Case cases[] = {
        {"inside: no vertical scroll", QRect(110, 150, 180, 100), QPoint(10, 0)},
        {"hanging below: to its bottom", QRect(100, 350, 180, 100), QPoint(0, 50)},
        {"above the host: to its top", QRect(100, 40, 180, 100), QPoint(0, -60)},
        {"taller than the host: to its top", QRect(100, 150, 180, 400), QPoint(0, 50)},
        {"left of the host", QRect(60, 150, 180, 100), QPoint(-40, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LuArtistScrollDelta(c.panel, host), c.delta);
    }
}

// The first rows cover the inside and the eight borders with both sizes free; the later ones
// repeat some of the points with a size fixed.
TEST(LuArtistPanelGeometry, HitTestFindsTheBorderAndFixedEdgesBecomePlainBorders)
{
    const QRect window(0, 0, 100, 80); // inner rectangle 16..84 x 16..64
    struct Case
    {
        QPoint point;
        bool fixedWidth, fixedHeight;
        int hit;
    };
    // With the width fixed, the corner at 95, 75 falls back to the bottom edge; with the height
    // fixed, to the right edge; with both fixed, no edge can move and it becomes the plain border.
    const Case cases[] = {
        {{50, 40}, false, false, LU_ARTIST_HIT_NOWHERE},
        {{95, 40}, false, false, LU_ARTIST_HIT_RIGHT},
        {{84, 40}, false, false, LU_ARTIST_HIT_RIGHT}, // on the inner edge counts as outside
        {{5, 40}, false, false, LU_ARTIST_HIT_LEFT},
        {{50, 75}, false, false, LU_ARTIST_HIT_BOTTOM},
        {{50, 5}, false, false, LU_ARTIST_HIT_TOP},
        {{95, 75}, false, false, LU_ARTIST_HIT_BOTTOMRIGHT},
        {{5, 5}, false, false, LU_ARTIST_HIT_TOPLEFT},
        {{95, 5}, false, false, LU_ARTIST_HIT_TOPRIGHT},
        {{5, 75}, false, false, LU_ARTIST_HIT_BOTTOMLEFT},
        {{95, 40}, true, false, LU_ARTIST_HIT_BORDER},
        {{95, 75}, true, false, LU_ARTIST_HIT_BOTTOM},
        {{5, 5}, true, false, LU_ARTIST_HIT_TOP},
        {{50, 75}, false, true, LU_ARTIST_HIT_BORDER},
        {{95, 75}, false, true, LU_ARTIST_HIT_RIGHT},
        {{5, 75}, false, true, LU_ARTIST_HIT_LEFT},
        {{95, 75}, true, true, LU_ARTIST_HIT_BORDER},
    };
    for (const Case &c : cases) {
        // These rows have no name, so the point and the two flags identify the failing one.
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y() << " fixed "
                                        << c.fixedWidth << c.fixedHeight);
        EXPECT_EQ(LuArtistPanelHitTest(window, c.point, c.fixedWidth, c.fixedHeight), c.hit);
    }
}

// Works out the limits first and then uses those without a note as the range for resizing, so the
// later rows depend on 134 x 82 and 334 x 82.
TEST(LuArtistPanelGeometry, LimitsAndResizingStayWithinTheEditorsRange)
{
    // A button 120 x 20, an editor from 100 x 50 to 300 x 50 (fixed height), no note.
    LuArtistLimits limits = LuArtistEditorLimits(120, 20, QSize(100, 50), QSize(300, 50), QSize());
    // The width is 32 + 100 + 2, as the button's 120 is less than 132; the height is 20 + 4 + 50 +
    // 8.
    EXPECT_EQ(limits.minimum, QSize(134, 82));
    EXPECT_EQ(limits.maximum, QSize(334, 82));
    // A note frame 256 x 128 widens both and adds its height.
    LuArtistLimits noted =
        LuArtistEditorLimits(120, 20, QSize(100, 50), QSize(300, 50), QSize(256, 128));
    // The minimum width is now 32 + 256 + 2, and the height grows by 128 + 2.
    EXPECT_EQ(noted.minimum, QSize(290, 212));
    // The maximum width stays at 334, because the editor's 332 already exceeds the 288 that the
    // note needs.
    EXPECT_EQ(noted.maximum, QSize(334, 212));

    // It starts at 10, 10, so a cursor position is 10 more than the size it asks for: x 260 means
    // a width of 250.
    const QRect window(10, 10, 200, 100);
    struct Case
    {
        int edge;
        QPoint cursor;
        QSize size;
    };
    // The 999 lies on the axis that the edge does not move, and shows that this coordinate is
    // ignored. In the bottom row the cursor asks for a height of 30 and gets the minimum of 82.
    const Case cases[] = {
        {LU_ARTIST_HIT_RIGHT, {260, 999}, QSize(250, 100)},
        {LU_ARTIST_HIT_RIGHT, {20, 999}, QSize(134, 100)},  // not below the minimum
        {LU_ARTIST_HIT_RIGHT, {900, 999}, QSize(334, 100)}, // nor above the maximum
        {LU_ARTIST_HIT_BOTTOM, {999, 40}, QSize(200, 82)},
        {LU_ARTIST_HIT_BOTTOMRIGHT, {300, 92}, QSize(290, 82)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edge);
        // Comparing whole rectangles also checks that the top left corner stays in place.
        EXPECT_EQ(LuArtistResize(window, c.edge, c.cursor, limits.minimum, limits.maximum),
                  QRect(window.topLeft(), c.size));
    }
    // No size falls below 10, whatever the limits say.
    EXPECT_EQ(
        LuArtistResize(window, LU_ARTIST_HIT_BOTTOMRIGHT, QPoint(0, 0), QSize(0, 0), QSize(0, 0))
            .size(),
        QSize(10, 10));
}

// Lists the messages with the block open or closed and with or without a panel, where these change
// the result. The last row is a message that the editor has no case for, which must lead to no
// step.
TEST(LuArtistMessages, EachMessageLeadsToItsSteps)
{
    struct Case
    {
        const char *what;
        int message;
        bool inBlock, hasPanel;
        LuArtistSteps steps;
    };
    // Builds the expected steps from pointers to members, so a row names only the flags that are
    // set and the rest keep their default of false.
    auto steps = [](std::initializer_list<bool LuArtistSteps::*> flags) {
        LuArtistSteps result;
        for (bool LuArtistSteps::*flag : flags)
            result.*flag = true;
        return result;
    };
    using S = LuArtistSteps;
    // An update and a removal inside the block set only pending, and only when the node has a
    // panel; an addition or a load there sets nothing.
    const Case cases[] = {
        {"update of a shown node", LU_MSG_NODE_UPDATED, false, true,
         steps({&S::rebuild, &S::force, &S::refreshPanel})},
        {"update of another node", LU_MSG_NODE_UPDATED, false, false,
         steps({&S::rebuild, &S::refreshPanel})},
        {"update in the block", LU_MSG_NODE_UPDATED, true, true, steps({&S::setPending})},
        {"update in the block, no panel", LU_MSG_NODE_UPDATED, true, false, steps({})},
        {"removal", LU_MSG_NODE_REMOVED, false, false, steps({&S::rebuild, &S::withNode})},
        {"removal in the block", LU_MSG_NODE_REMOVED, true, true, steps({&S::setPending})},
        {"addition", LU_MSG_NODE_ADDED, false, false, steps({&S::rebuild, &S::withNode})},
        {"addition in the block waits", LU_MSG_NODE_ADDED, true, false, steps({})},
        {"rename", LU_MSG_NODE_RENAMED, false, true,
         steps({&S::rebuild, &S::withNode, &S::refreshPanel})},
        {"semantic", LU_MSG_SEMANTIC_CHANGED, false, true,
         steps({&S::rebuild, &S::withNode, &S::refreshPanel})},
        {"value change, also in the block", LU_MSG_NODE_VALUE_CHANGED, true, true,
         steps({&S::updateValues})},
        {"texture origin", LU_MSG_TEXTURE_ORIGIN_CHANGED, false, true, steps({&S::updateValues})},
        {"block begins", LU_MSG_BEGIN_MESSAGE_BLOCK, false, false, steps({&S::beginCover})},
        {"block ends", LU_MSG_END_MESSAGE_BLOCK, false, false, steps({&S::endBlock})},
        {"selection", LU_MSG_SELECTION_CHANGED, false, true, steps({&S::selectFromHost})},
        {"workspace reset", LU_MSG_WORKSPACE_RESET, false, false, steps({&S::rebuild})},
        {"workspace loaded", LU_MSG_WORKSPACE_LOADED, false, false, steps({&S::rebuild})},
        {"workspace loaded in the block", LU_MSG_WORKSPACE_LOADED, true, false, steps({})},
        {"close editors", LU_MSG_CLOSE_EDITORS, false, false, steps({&S::hidePane})},
        {"compile end", LU_MSG_COMPILE_END, false, false, steps({})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuArtistSteps got = LuArtistMessageSteps(c.message, c.inBlock, c.hasPanel);
        // All ten flags are compared, so a step that is set without being expected fails as well
        // as a missing one. A flag added to the struct has to be added here too, or it goes
        // unchecked.
        bool LuArtistSteps::*fields[] = {
            &S::setPending,   &S::rebuild,    &S::force,    &S::withNode,       &S::refreshPanel,
            &S::updateValues, &S::beginCover, &S::endBlock, &S::selectFromHost, &S::hidePane};
        for (bool LuArtistSteps::*field : fields)
            EXPECT_EQ(got.*field, c.steps.*field);
    }
}

} // namespace

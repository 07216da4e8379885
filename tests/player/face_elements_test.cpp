// The face's elements hit-test points of the face in skin pixels, their edges included, without
// a window: the knob wherever it stands, the text display, and a drag held by the track's ends.
#include <gtest/gtest.h>

#include "player/skin/face_elements.h"
#include "player/skin/skin_layout.h"

TEST(FaceElements, TheKnobIsHitOnItsImageAndAPixelPastItsRightAndBottomEdges) {
    CStatic bar;
    CBitmap track, knob;
    const PositionKnob element(bar, kPositionArea, track, knob);
    const struct {
        int offset;
        CPoint at;
        bool hit;
    } cases[] = {
        {0, {91, 71}, true},     {0, {111, 81}, true},    {0, {90, 75}, false},   {0, {112, 75}, false},
        {0, {100, 70}, false},   {0, {100, 82}, false},   {30, {121, 75}, true},  {30, {120, 75}, false},
        {30, {141, 75}, true},   {30, {142, 75}, false},  {141, {232, 71}, true}, {141, {252, 81}, true},
        {141, {231, 75}, false}, {141, {253, 75}, false},
        // Past the end of a track the knob may stand where a drag never puts it.
        {150, {261, 75}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " at " << c.at.x << "," << c.at.y);
        EXPECT_EQ(element.Hit(c.at, c.offset), c.hit);
    }
}

TEST(FaceElements, TheTextDisplayIsHitUpToItsEdges) {
    CStatic area;
    CBitmap background;
    const TextDisplay element(area, kTextArea, background);
    const struct {
        CPoint at;
        bool hit;
    } cases[] = {
        {{13, 28}, true},  {{251, 44}, true},  {{13, 44}, true},   {{251, 28}, true},  {{130, 36}, true},
        {{12, 36}, false}, {{252, 36}, false}, {{130, 27}, false}, {{130, 45}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(element.Hit(c.at), c.hit);
    }
}

TEST(FaceElements, ADragPutsTheKnobUnderItsGrabPointWithinTheTrack) {
    const struct {
        int x, grab, offset;
    } cases[] = {
        {100, 5, 95}, {5, 5, 0}, {4, 5, 0}, {-300, 5, 0}, {146, 5, 141}, {147, 5, 141}, {900, 5, 141}, {141, 0, 141},
    };
    for (const auto& c : cases) EXPECT_EQ(PositionKnob::DragOffset(c.x, c.grab), c.offset) << c.x << " grabbed at " << c.grab;
}

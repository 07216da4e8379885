#include "skin_bitmaps.h"

#include "glyphs.h"

namespace {

constexpr int kWidth = 266, kHeight = 114;

// The display areas in client coordinates; the window's bitmaps draw them one pixel in, past the
// border.
struct Area {
    int left, top, right, bottom;
};
constexpr Area kTextArea{13, 28, 251, 44};
constexpr Area kLcdArea{11, 51, 84, 101};
constexpr Area kBarArea{89, 71, 253, 81};
constexpr Area kUpperButtons{89, 51, 253, 66};
constexpr Area kLowerButtons{89, 86, 253, 101};

// A sunken frame just outside an area, so the area sits in a well of the face; the well itself
// is dark where the area will draw, so the face reads right even before it does.
void Well(Canvas& face, const Area& area, Ink inside = Ink::Body) {
    face.Ring(area.left, area.top, area.right - area.left + 2, area.bottom - area.top + 2, Ink::WellDark, Ink::WellLight);
    face.Fill(area.left + 1, area.top + 1, area.right - area.left, area.bottom - area.top, inside);
}

// The face's edge: the window's border, then a raised rim.
void Rim(Canvas& face, int height) {
    face.Ring(0, 0, kWidth, height, Ink::Border, Ink::Border);
    face.Ring(1, 1, kWidth - 2, height - 2, Ink::BodyHighlight, Ink::BodyShadow);
    face.Ring(2, 2, kWidth - 4, height - 4, Ink::BodyLight, Ink::Body);
}

Canvas Background() {
    Canvas face(kWidth, kHeight, Ink::Body);
    Rim(face, kHeight);
    // An engraved line under the title bar.
    face.Fill(4, 20, kWidth - 8, 1, Ink::BodyShadow);
    face.Fill(4, 21, kWidth - 8, 1, Ink::BodyLight);
    Well(face, kTextArea, Ink::TextBack);
    Well(face, kLcdArea, Ink::Cell);
    Well(face, kBarArea);
    // The buttons sit in shallow trays.
    Well(face, {kUpperButtons.left - 1, kUpperButtons.top - 1, kUpperButtons.right + 1, kUpperButtons.bottom + 1});
    Well(face, {kLowerButtons.left - 1, kLowerButtons.top - 1, kLowerButtons.right + 1, kLowerButtons.bottom + 1});
    return face;
}

Canvas ShadedStrip() {
    // Rolled up, the window is 22 pixels tall: its lower border is the strip's row 21.
    Canvas strip(kWidth, 23, Ink::Body);
    Rim(strip, 22);
    strip.Fill(0, 22, kWidth, 1, Ink::Border);
    return strip;
}

Canvas TitleStrip() {
    Canvas strip(223, 9, Ink::Body);
    const Pattern& title = glyph::kTitle;
    const int x = (strip.Width() - PatternWidth(title)) / 2;
    // Stripes either side of the name, as on a title bar.
    for (int row : {2, 4, 6}) {
        for (const auto& [from, to] : {std::pair{1, x - 6}, std::pair{x + PatternWidth(title) + 5, strip.Width() - 2}}) {
            strip.Fill(from, row, to - from, 1, Ink::Stripe);
            strip.Fill(from, row + 1, to - from, 1, Ink::StripeShadow);
        }
    }
    strip.Stamp(title, x + 1, 2, Ink::TitleShadow);
    strip.Stamp(title, x, 1, Ink::TitleText);
    return strip;
}

Canvas Digit(int value) {
    Canvas cell(12, 23, Ink::Cell);
    const unsigned lit = SegmentsOf(value);
    struct Segment {
        int x, y, width, height;
    };
    // a b c d e f g, two pixels thick, a pixel apart where they meet
    const Segment segments[7] = {{3, 1, 6, 2}, {9, 3, 2, 7}, {9, 12, 2, 7}, {3, 19, 6, 2},
                                 {1, 12, 2, 7}, {1, 3, 2, 7}, {3, 10, 6, 2}};
    for (int s = 0; s < 7; ++s)
        cell.Fill(segments[s].x, segments[s].y, segments[s].width, segments[s].height, (lit >> s & 1) ? Ink::Orange : Ink::Dim);
    return cell;
}

Canvas Colon() {
    Canvas cell(3, 23, Ink::Cell);
    cell.Fill(1, 6, 2, 2, Ink::Orange);
    cell.Fill(1, 14, 2, 2, Ink::Orange);
    return cell;
}

Canvas Lamp(const Pattern& picture, bool lit) {
    Canvas lamp(12, 12, Ink::Cell);
    lamp.Stamp(picture, (12 - PatternWidth(picture)) / 2, (12 - PatternHeight(picture)) / 2, lit ? Ink::Orange : Ink::Dim);
    return lamp;
}

enum class Look { Normal, Pressed, Lit };

// A button face: a raised bevel with a grey glyph, lit with an orange one, pressed sunken with the
// orange glyph a pixel down and right.
Canvas Button(int width, int height, const Pattern& picture, Look look) {
    Canvas button(width, height, Ink::Face);
    const bool small = height < 10;
    if (look == Look::Pressed) {
        button.Ring(0, 0, width, height, Ink::FaceDark, Ink::FaceLight);
        if (!small) button.Ring(1, 1, width - 2, height - 2, Ink::FaceShade, Ink::FaceMid);
    } else {
        button.Ring(0, 0, width, height, Ink::FaceLight, Ink::FaceDark);
        if (!small) button.Ring(1, 1, width - 2, height - 2, Ink::FaceMid, Ink::FaceShade);
    }
    const int shift = look == Look::Pressed ? 1 : 0;
    button.Stamp(picture, (width - PatternWidth(picture)) / 2 + shift, (height - PatternHeight(picture)) / 2 + shift,
                 look == Look::Normal ? Ink::Glyph : Ink::Orange);
    return button;
}

Canvas Track() {
    Canvas track(164, 10, Ink::Body);
    // A groove the knob slides in, its ends rounded off.
    track.Fill(2, 3, 160, 1, Ink::BodyShadow);
    track.Fill(1, 4, 162, 2, Ink::Groove);
    track.Fill(2, 6, 160, 1, Ink::GrooveLight);
    return track;
}

Canvas Knob() {
    Canvas knob(20, 10, Ink::Face);
    knob.Ring(0, 0, 20, 10, Ink::FaceLight, Ink::FaceDark);
    knob.Ring(1, 1, 18, 8, Ink::FaceMid, Ink::FaceShade);
    knob.Fill(9, 2, 2, 6, Ink::Orange);
    for (int x : {5, 14}) {
        knob.Fill(x, 3, 1, 4, Ink::FaceShade);
        knob.Fill(x + 1, 3, 1, 4, Ink::FaceMid);
    }
    return knob;
}

struct ButtonArt {
    int normal, pressed, lit;  // 0: none
    int width, height;
    const Pattern* picture;
};

const ButtonArt kButtons[] = {
    {199, 198, 0, 7, 7, &glyph::kSmallSquare},   {194, 200, 0, 7, 7, &glyph::kSmallDash},
    {197, 196, 0, 7, 7, &glyph::kSmallCross},    {178, 176, 177, 16, 15, &glyph::kPrevious},
    {187, 185, 186, 16, 15, &glyph::kRewind},    {184, 182, 183, 32, 15, &glyph::kPlay},
    {175, 173, 174, 16, 15, &glyph::kFastForward}, {172, 193, 171, 16, 15, &glyph::kNext},
    {190, 188, 189, 32, 15, &glyph::kStop},      {181, 179, 180, 16, 15, &glyph::kPause},
    {216, 215, 0, 32, 15, &glyph::kPlaylist},    {209, 208, 0, 32, 15, &glyph::kDictionary},
    {207, 205, 206, 16, 15, &glyph::kContinuous}, {214, 212, 213, 16, 15, &glyph::kLoop},
    {203, 217, 218, 16, 15, &glyph::kRandom},    {204, 219, 0, 16, 15, &glyph::kAbout},
    {211, 210, 0, 16, 15, &glyph::kHelp},
};

}  // namespace

std::map<int, Canvas> MakeSkinBitmaps() {
    std::map<int, Canvas> bitmaps;
    bitmaps.emplace(201, Background());
    bitmaps.emplace(195, ShadedStrip());
    bitmaps.emplace(191, TitleStrip());
    bitmaps.emplace(170, Canvas(238, 16, Ink::TextBack));
    bitmaps.emplace(192, Canvas(73, 50, Ink::Cell));
    bitmaps.emplace(202, Track());
    bitmaps.emplace(220, Knob());
    bitmaps.emplace(232, Digit(0));
    for (int digit = 1; digit <= 9; ++digit) bitmaps.emplace(221 + digit, Digit(digit));
    bitmaps.emplace(231, Colon());
    const struct {
        int lit, unlit;
        const Pattern* picture;
    } lamps[] = {{243, 242, &glyph::kLampBook}, {245, 244, &glyph::kLampPage}, {240, 246, &glyph::kLampRing},
                 {241, 247, &glyph::kLampWave}};
    for (const auto& lamp : lamps) {
        bitmaps.emplace(lamp.lit, Lamp(*lamp.picture, true));
        bitmaps.emplace(lamp.unlit, Lamp(*lamp.picture, false));
    }
    for (const ButtonArt& art : kButtons) {
        bitmaps.emplace(art.normal, Button(art.width, art.height, *art.picture, Look::Normal));
        bitmaps.emplace(art.pressed, Button(art.width, art.height, *art.picture, Look::Pressed));
        if (art.lit) bitmaps.emplace(art.lit, Button(art.width, art.height, *art.picture, Look::Lit));
    }
    return bitmaps;
}

#include "skin_bitmaps.h"

#include <iterator>
#include <utility>

#include "glyphs.h"
#include "player/skin/skin_layout.h"

namespace {

constexpr int kWidth = kWindowWidth, kHeight = kWindowHeight;

// The display areas in client coordinates; the window's bitmaps draw them one pixel in, past the
// border.
using Area = CRect;
// The two rows of buttons, Playlist to Help and Previous to Pause.
constexpr Area kUpperButtons{kSkinButtons[10].rect.left, kSkinButtons[10].rect.top, kSkinButtons[16].rect.right,
                             kSkinButtons[16].rect.bottom};
constexpr Area kLowerButtons{kSkinButtons[3].rect.left, kSkinButtons[3].rect.top, kSkinButtons[9].rect.right,
                             kSkinButtons[9].rect.bottom};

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
    Well(face, kTimeArea, Ink::Cell);
    Well(face, kPositionArea);
    // The buttons sit in shallow trays.
    Well(face, {kUpperButtons.left - 1, kUpperButtons.top - 1, kUpperButtons.right + 1, kUpperButtons.bottom + 1});
    Well(face, {kLowerButtons.left - 1, kLowerButtons.top - 1, kLowerButtons.right + 1, kLowerButtons.bottom + 1});
    return face;
}

Canvas ShadedStrip() {
    // Rolled up, the window is kShadedHeight pixels tall: its lower border is the strip's last row
    // but one.
    Canvas strip(kWidth, kShadedHeight + 1, Ink::Body);
    Rim(strip, kShadedHeight);
    strip.Fill(0, kShadedHeight, kWidth, 1, Ink::Border);
    return strip;
}

Canvas TitleStrip() {
    Canvas strip(kTitleArea.Width(), kTitleArea.Height(), Ink::Body);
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
    Canvas track(kPositionArea.Width(), kPositionArea.Height(), Ink::Body);
    // A groove the knob slides in, its ends rounded off.
    track.Fill(2, 3, 160, 1, Ink::BodyShadow);
    track.Fill(1, 4, 162, 2, Ink::Groove);
    track.Fill(2, 6, 160, 1, Ink::GrooveLight);
    return track;
}

Canvas Knob() {
    Canvas knob(kKnobWidth, kPositionArea.Height(), Ink::Face);
    knob.Ring(0, 0, 20, 10, Ink::FaceLight, Ink::FaceDark);
    knob.Ring(1, 1, 18, 8, Ink::FaceMid, Ink::FaceShade);
    knob.Fill(9, 2, 2, 6, Ink::Orange);
    for (int x : {5, 14}) {
        knob.Fill(x, 3, 1, 4, Ink::FaceShade);
        knob.Fill(x + 1, 3, 1, 4, Ink::FaceMid);
    }
    return knob;
}

// Each button's name and picture, in the order of kSkinButtons.
const std::pair<const char*, const Pattern*> kButtonPictures[std::size(kSkinButtons)] = {
    {"square", &glyph::kSmallSquare}, {"shade", &glyph::kSmallDash},         {"close", &glyph::kSmallCross},
    {"previous", &glyph::kPrevious},  {"rewind", &glyph::kRewind},           {"play", &glyph::kPlay},
    {"fastforward", &glyph::kFastForward}, {"next", &glyph::kNext},          {"stop", &glyph::kStop},
    {"pause", &glyph::kPause},        {"playlist", &glyph::kPlaylist},       {"dictionary", &glyph::kDictionary},
    {"continuous", &glyph::kContinuous}, {"loop", &glyph::kLoop},            {"random", &glyph::kRandom},
    {"about", &glyph::kAbout},        {"help", &glyph::kHelp},
};

}  // namespace

std::map<int, SkinBitmap> MakeSkinBitmaps() {
    std::map<int, SkinBitmap> bitmaps;
    const auto add = [&bitmaps](unsigned id, std::string name, Canvas canvas) {
        bitmaps.emplace(int(id), SkinBitmap{std::move(name), std::move(canvas)});
    };
    add(IDB_BACKGROUND, "background", Background());
    add(IDB_SHADED, "shaded", ShadedStrip());
    add(IDB_TITLE, "title", TitleStrip());
    add(IDB_TEXT_BACK, "text_back", Canvas(kTextArea.Width(), kTextArea.Height(), Ink::TextBack));
    add(IDB_LCD, "time_back", Canvas(kTimeArea.Width(), kTimeArea.Height(), Ink::Cell));
    add(IDB_TRACK, "track", Track());
    add(IDB_KNOB, "knob", Knob());
    add(IDB_DIGIT_0, "digit_0", Digit(0));
    for (int digit = 1; digit <= 9; ++digit) add(IDB_DIGIT_1 + digit - 1, "digit_" + std::to_string(digit), Digit(digit));
    add(IDB_COLON, "colon", Colon());
    const struct {
        const LampLayout& lamp;
        const char* name;
        const Pattern* picture;
    } lamps[] = {{kDictionaryLamp, "lamp_dictionary", &glyph::kLampBook},
                 {kTagLamp, "lamp_tag", &glyph::kLampPage},
                 {kVideoLamp, "lamp_video", &glyph::kLampRing},
                 {kAudioLamp, "lamp_audio", &glyph::kLampWave}};
    for (const auto& [lamp, name, picture] : lamps) {
        add(lamp.lit, std::string(name) + "_lit", Lamp(*picture, true));
        add(lamp.unlit, name, Lamp(*picture, false));
    }
    for (size_t i = 0; i < std::size(kSkinButtons); ++i) {
        const SkinButtonLayout& button = kSkinButtons[i];
        const int width = button.rect.Width(), height = button.rect.Height();
        const std::string name = kButtonPictures[i].first;
        const Pattern& picture = *kButtonPictures[i].second;
        add(button.normal, name, Button(width, height, picture, Look::Normal));
        add(button.pressed, name + "_pressed", Button(width, height, picture, Look::Pressed));
        if (button.lit) add(button.lit, name + "_lit", Button(width, height, picture, Look::Lit));
    }
    return bitmaps;
}

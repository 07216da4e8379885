#pragma once
// A palette image drawn pixel by pixel: every pixel is one ink of the skin's palette, so nothing
// is ever blended and the art stays crisp at every whole scale.

#include <QImage>
#include <string>
#include <vector>

enum class Ink : unsigned char {
    Border,
    BodyShadow,
    Body,
    BodyLight,
    BodyHighlight,
    WellDark,
    WellLight,
    Face,
    FaceLight,
    FaceMid,
    FaceShade,
    FaceDark,
    Glyph,
    Orange,
    Dim,
    Cell,
    TextBack,
    TitleText,
    TitleShadow,
    Stripe,
    StripeShadow,
    Groove,
    GrooveLight,
    Clear,  // no pixel at all: the icon's corners
    Count
};

// Rows of a small drawing: '#' is ink, anything else leaves the pixel as it was.
using Pattern = std::vector<std::string>;
int PatternWidth(const Pattern& pattern);
inline int PatternHeight(const Pattern& pattern) { return int(pattern.size()); }

class Canvas {
public:
    Canvas(int width, int height, Ink fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Pixels outside the canvas are left out, so drawings may run over an edge.
    void Set(int x, int y, Ink ink);
    Ink At(int x, int y) const { return m_pixels[size_t(y * m_width + x)]; }
    void Fill(int x, int y, int width, int height, Ink ink);
    // A one-pixel ring: the top row and left column in one ink, the bottom row and right column in
    // the other, as a bevel's light and shadow.
    void Ring(int x, int y, int width, int height, Ink topLeft, Ink bottomRight);
    void Stamp(const Pattern& pattern, int x, int y, Ink ink);
    void Paste(const Canvas& other, int x, int y);
    QImage ToImage() const;

private:
    int m_width, m_height;
    std::vector<Ink> m_pixels;
};

// The palette every image of the skin shares, in the order of Ink.
QList<QRgb> SkinPalette();

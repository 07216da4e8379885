/*
 * Draws palette numbers into an array kept row by row, then hands it out as an indexed image. The
 * drawing methods all end in Set, which does the clipping for them. A pixel's value is the number
 * of its Ink, so SkinPalette must list its colours in the order of the enum.
 */
#include "canvas.h"

#include <algorithm>

// Rows may differ in length: the longest one counts, and a pattern without rows has width 0.
int PatternWidth(const Pattern& pattern) {
    size_t width = 0;
    for (const std::string& row : pattern) width = std::max(width, row.size());
    return int(width);
}

Canvas::Canvas(int width, int height, Ink fill)
    : m_width(width), m_height(height), m_pixels(size_t(width * height), fill) {}

void Canvas::Set(int x, int y, Ink ink) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[size_t(y * m_width + x)] = ink;
}

void Canvas::Fill(int x, int y, int width, int height, Ink ink) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) Set(column, row, ink);
}

// The first two lines stop one pixel short and the last two run full length, so the top right and
// bottom left corners take the bottomRight ink. In a ring 4 wide and 3 high, topLeft gets 3 pixels
// of the top row and 2 of the left column.
void Canvas::Ring(int x, int y, int width, int height, Ink topLeft, Ink bottomRight) {
    Fill(x, y, width - 1, 1, topLeft);
    Fill(x, y, 1, height - 1, topLeft);
    Fill(x, y + height - 1, width, 1, bottomRight);
    Fill(x + width - 1, y, 1, height, bottomRight);
}

void Canvas::Stamp(const Pattern& pattern, int x, int y, Ink ink) {
    for (int row = 0; row < PatternHeight(pattern); ++row)
        for (int column = 0; column < int(pattern[size_t(row)].size()); ++column)
            if (pattern[size_t(row)][size_t(column)] == '#') Set(x + column, y + row, ink);
}

// Copies every pixel, Clear included, so a pasted canvas replaces what lay under it instead of
// showing it through.
void Canvas::Paste(const Canvas& other, int x, int y) {
    for (int row = 0; row < other.m_height; ++row)
        for (int column = 0; column < other.m_width; ++column) Set(x + column, y + row, other.At(column, row));
}

QImage Canvas::ToImage() const {
    QImage image(m_width, m_height, QImage::Format_Indexed8);
    // The table has to be set before the pixels: setPixel on an indexed image refuses a number
    // that has no colour yet.
    image.setColorTable(SkinPalette());
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) image.setPixel(x, y, uint(At(x, y)));
    return image;
}

QList<QRgb> SkinPalette() {
    // The face, glyph, segment and lamp colours are fixed by the player's look; the rest frame them.
    const QRgb colours[int(Ink::Count)] = {
        qRgb(10, 10, 12),     // Border
        qRgb(24, 24, 27),     // BodyShadow
        qRgb(50, 50, 55),     // Body
        qRgb(78, 78, 85),     // BodyLight
        qRgb(112, 112, 120),  // BodyHighlight
        qRgb(16, 16, 18),     // WellDark
        qRgb(96, 96, 104),    // WellLight
        qRgb(68, 68, 68),     // Face
        qRgb(156, 156, 156),  // FaceLight
        qRgb(104, 104, 104),  // FaceMid
        qRgb(44, 44, 44),     // FaceShade
        qRgb(14, 14, 14),     // FaceDark
        qRgb(132, 132, 132),  // Glyph
        qRgb(252, 132, 4),    // Orange
        qRgb(92, 52, 4),      // Dim
        qRgb(36, 36, 36),     // Cell
        qRgb(32, 32, 32),     // TextBack
        qRgb(206, 206, 212),  // TitleText
        qRgb(20, 20, 22),     // TitleShadow
        qRgb(98, 98, 106),    // Stripe
        qRgb(30, 30, 33),     // StripeShadow
        qRgb(12, 12, 12),     // Groove
        qRgb(84, 84, 90),     // GrooveLight
        qRgba(0, 0, 0, 0),    // Clear
    };
    // The array is as long as Ink::Count. An ink added to the enum without a colour here still
    // compiles, but shifts the later colours and leaves the last entry 0, which is fully
    // transparent.
    return QList<QRgb>(std::begin(colours), std::end(colours));
}

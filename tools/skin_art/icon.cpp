/*
 * Makes the icon in one of two ways: 16 pixels comes from a Canvas set by hand, any other size
 * from a single painter drawing scaled to fit. MakeIconResource starts from either result, makes
 * each pixel fully clear or fully opaque, and only then reduces it to a palette.
 */
#include "icon.h"

#include "canvas.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// At 16 pixels a drawn picture blurs: this one is set pixel by pixel.
QImage SmallIcon() {
    // Three pixels in each corner are never painted below and stay Clear, which rounds the
    // outline.
    Canvas icon(16, 16, Ink::Clear);
    icon.Fill(1, 1, 14, 14, Ink::Body);
    icon.Fill(2, 0, 12, 1, Ink::BodyHighlight);
    icon.Fill(0, 2, 1, 12, Ink::BodyHighlight);
    icon.Fill(2, 15, 12, 1, Ink::Border);
    icon.Fill(15, 2, 1, 12, Ink::Border);
    icon.Set(1, 1, Ink::BodyHighlight);
    icon.Set(14, 14, Ink::Border);
    icon.Set(14, 1, Ink::BodyLight);
    icon.Set(1, 14, Ink::BodyShadow);
    icon.Fill(2, 2, 12, 6, Ink::TextBack);
    // Twelve columns from x = 2 end at 13, the last column of the display just filled.
    icon.Stamp({".##....##...", "#..#..#..#..", "....##....##"}, 2, 3, Ink::Orange);
    icon.Fill(4, 9, 8, 5, Ink::Face);
    icon.Fill(4, 9, 8, 1, Ink::FaceMid);
    icon.Fill(4, 13, 8, 1, Ink::FaceShade);
    icon.Stamp({"#.", "##", "#."}, 7, 10, Ink::Orange);
    // Gives the same format as the painted sizes, so MakeIconResource can write colours, not
    // palette numbers, into either.
    return icon.ToImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage MakeIcon(int size) {
    if (size == 16) return SmallIcon();
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a grid of 32 by 32: at size 64 one unit covers two pixels, pen
    // widths included.
    p.scale(size / 32.0, size / 32.0);
    // The face, its rim lit from above.
    QLinearGradient rim(0, 1, 0, 31);
    rim.setColorAt(0, QColor(132, 132, 140));
    rim.setColorAt(1, QColor(20, 20, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawRoundedRect(QRectF(1, 2, 30, 28), 5, 5);
    p.setBrush(QColor(50, 50, 55));
    p.drawRoundedRect(QRectF(2.2, 3.2, 27.6, 25.6), 4, 4);
    // The display, with a wave across it.
    p.setBrush(QColor(32, 32, 32));
    p.drawRoundedRect(QRectF(5, 6, 22, 12), 1.5, 1.5);
    QPainterPath wave;
    for (int i = 0; i <= 40; ++i) {
        const double x = 6.5 + 19.0 * i / 40;
        // One and a half periods between x = 6.5 and 25.5. The minus makes the wave rise first,
        // since y grows downwards; it stays between 8.4 and 15.6, inside the display.
        const double y = 12 - 3.6 * std::sin(i / 40.0 * 2 * M_PI * 1.5);
        if (i == 0) wave.moveTo(x, y);
        else wave.lineTo(x, y);
    }
    // Without this, drawPath would also fill the areas between the open curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(252, 132, 4), size <= 16 ? 2.2 : 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave);
    // A play button below it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(68, 68, 68));
    p.drawRoundedRect(QRectF(9, 20.5, 14, 6.5), 1, 1);
    QPainterPath play;
    play.moveTo(14, 21.5);
    play.lineTo(19, 23.75);
    play.lineTo(14, 26);
    play.closeSubpath();
    p.setBrush(QColor(252, 132, 4));
    p.drawPath(play);
    p.end();
    return icon;
}

QImage MakeIconResource(int size) {
    // Palette images keep no partial transparency: edges under half covered go, the rest stay.
    QImage icon = MakeIcon(size);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            // Alpha 127 becomes clear and 128 opaque. ARGB32 stores colours not multiplied by
            // alpha, so an edge pixel keeps its colour when made opaque.
            icon.setPixel(x, y, qAlpha(pixel) < 128 ? qRgba(0, 0, 0, 0) : qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), 255));
        }
    // These flags pick the nearest palette colour instead of scattering dots over the flat areas.
    return icon.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

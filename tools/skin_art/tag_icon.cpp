/*
 * Paints the icon from vector shapes on a transparent image, back to front: tag, eyelet, then
 * wave. The shapes sit on a 32-unit grid that is scaled to the requested size, so one set of
 * coordinates serves them all.
 */
#include "tag_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

QImage MakeTagIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale too: at size 16 a width of 1.6 comes out 0.8 of a pixel.
    p.scale(size / 32.0, size / 32.0);
    // Small icons get bolder lines, or the outline and the wave fade into the tag.
    const double line = size <= 24 ? 1.6 : 1.0;

    QPainterPath tag;
    tag.moveTo(11, 6.5);
    tag.lineTo(29.5, 6.5);
    tag.lineTo(29.5, 26.5);
    tag.lineTo(11, 26.5);
    tag.lineTo(2, 16.5);
    tag.closeSubpath();
    QLinearGradient body(0, 6.5, 0, 26.5);
    body.setColorAt(0, QColor(0xf2, 0xb1, 0x34));
    body.setColorAt(0.6, QColor(0xf2, 0xb1, 0x34));
    body.setColorAt(0.62, QColor(0xd9, 0x90, 0x2a));
    body.setColorAt(1, QColor(0xd9, 0x90, 0x2a));
    p.setBrush(body);
    p.setPen(QPen(QColor(0x8c, 0x5a, 0x1c), line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tag);

    // The eyelet.
    p.setBrush(QColor(0xff, 0xf4, 0xd6));
    p.setPen(QPen(QColor(0x1b, 0x2a, 0x41), line));
    p.drawEllipse(QPointF(7.5, 16.5), 1.7, 1.7);

    // The wave, one and a half periods across the tag.
    QPainterPath wave;
    for (int i = 0; i <= 48; ++i) {
        const double x = 12.5 + 15.0 * i / 48;
        const double y = 16.5 - 4.5 * std::sin(i / 48.0 * 2 * M_PI * 1.5) * std::sin(i / 48.0 * M_PI);
        if (i == 0) wave.moveTo(x, y);
        else wave.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x14, 0x5c, 0x7a), size <= 24 ? 2.2 : 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave);
    p.end();
    return icon;
}

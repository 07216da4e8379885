#pragma once
// Reading what the skin shows: a window's backing image through its window context, and the
// bitmaps it is drawn from, so that tests compare the two pixel for pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/wnd.h"

// What the window's whole-window context holds at (x, y); CLR_INVALID outside it.
inline COLORREF ShownAt(CWnd& window, int x, int y) {
    CDC* dc = window.GetWindowDC();
    const COLORREF pixel = dc ? dc->GetPixel(x, y) : CLR_INVALID;
    window.ReleaseDC(dc);
    return pixel;
}

// The bitmap resource's pixels as the player loads it.
inline QImage BitmapImage(UINT id) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id)) return {};
    BITMAP info;
    bitmap.GetBitmap(&info);
    QImage image(info.bmWidth, info.bmHeight, QImage::Format_RGB32);
    bitmap.GetBitmapBits(DWORD(image.sizeInBytes()), image.bits());
    return image;
}

inline COLORREF ToColorRef(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// The bitmap's columns [from, to) lie at (x, y) of the window: the pixels from x + from onwards.
inline ::testing::AssertionResult ShowsBitmap(CWnd& window, int x, int y, UINT id, int from = 0, int to = -1) {
    const QImage image = BitmapImage(id);
    if (image.isNull()) return ::testing::AssertionFailure() << "no bitmap " << id;
    if (to < 0) to = image.width();
    for (int row = 0; row < image.height(); ++row)
        for (int column = from; column < to; ++column) {
            const COLORREF shown = ShownAt(window, x + column, y + row);
            const COLORREF wanted = ToColorRef(image.pixel(column, row));
            if (shown != wanted)
                return ::testing::AssertionFailure() << "bitmap " << id << " pixel (" << column << ", " << row << ") at ("
                                                     << x + column << ", " << y + row << "): shown " << std::hex << shown
                                                     << ", bitmap " << wanted;
        }
    return ::testing::AssertionSuccess();
}

// Two images of one size, equal in every pixel.
inline ::testing::AssertionResult SameImage(const QImage& shown, const QImage& wanted) {
    if (shown.size() != wanted.size())
        return ::testing::AssertionFailure() << "size " << shown.width() << "x" << shown.height() << ", wanted "
                                             << wanted.width() << "x" << wanted.height();
    for (int y = 0; y < wanted.height(); ++y)
        for (int x = 0; x < wanted.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (wanted.pixel(x, y) & 0xFFFFFF))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): " << std::hex
                                                     << (shown.pixel(x, y) & 0xFFFFFF) << ", wanted "
                                                     << (wanted.pixel(x, y) & 0xFFFFFF);
    return ::testing::AssertionSuccess();
}

#pragma once
// Inside the layer only.

#include <QImage>

struct BitmapData {
    QImage image;
};

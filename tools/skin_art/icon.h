#pragma once
// The player's icon at any size: a small dark player face with an orange wave and a play sign.

#include <QImage>

QImage MakeIcon(int size);
// The same picture as a palette image, as the program's own icon resource holds it.
QImage MakeIconResource(int size);

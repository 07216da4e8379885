#pragma once
#include <QImage>

// Pravik's desktop icon at SIZE x SIZE pixels: a luggage tag with a sound wave on it, the picture
// of its window icon drawn for every size a desktop asks for.
QImage MakeTagIcon(int size);

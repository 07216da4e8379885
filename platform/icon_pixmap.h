#pragma once
// Inside the layer only: the picture of an icon resource.

#include <QPixmap>

#include "resources.h"

// Null for a null icon.
QPixmap IconPixmap(HICON icon);

#pragma once
// Inside the layer only: the picture of an icon resource.

#include <QPixmap>

#include "platform/resources.h"

// Null for a null icon.
QPixmap IconPixmap(HICON icon);

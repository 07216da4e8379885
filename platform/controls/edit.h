#pragma once
// A single-line edit box: its text is the window text.


#include "wnd.h"

class CEdit : public CWnd {};

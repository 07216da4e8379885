#pragma once
// A single-line edit box: its text is the window text.


#include "platform/wnd.h"

class CEdit : public CWnd {};

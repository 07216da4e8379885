#pragma once
// The text a control shows when the pointer rests on it; empty removes it.

#include <string>

class CWnd;

void SetToolTipText(CWnd& control, const std::string& text);

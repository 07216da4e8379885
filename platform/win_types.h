#pragma once
// The small vocabulary of window handles, messages, rectangles and flags that the programs' code
// speaks, with the classic values the layer translates.

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using LPARAM = intptr_t;
using WPARAM = uintptr_t;
using LRESULT = intptr_t;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Command ids that dialogs know.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Notification codes carried by commands from controls.
constexpr int BN_CLICKED = 0;
constexpr int EN_CHANGE = 0x0300;
constexpr int CBN_SELENDOK = 9;
constexpr int CBN_SELENDCANCEL = 10;
constexpr int CB_ERR = -1;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
// Ours, beyond what a list box of the old platform sends: the user scrolled the list (wheel,
// scroll bar) without moving its selection, so that a list kept beside it can follow.
constexpr int LBN_SCROLLED = 0x0100;
constexpr int LB_ERR = -1;

constexpr UINT MK_LBUTTON = 0x0001;
// One notch of a mouse wheel, as a wheel message counts it.
constexpr int WHEEL_DELTA = 120;
// The check state of a button.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

// Virtual keys that list boxes report.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F2 = 0x71;

// Scroll bars.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// System commands.
constexpr UINT SC_CLOSE = 0xF060;

// Menu items.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNORMAL = 1;

// Window and control styles that change what the layer builds.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_DISABLED = 0x08000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_TABSTOP = 0x00010000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr uint32_t WS_VSCROLL = 0x00200000u;
constexpr uint32_t WS_HSCROLL = 0x00100000u;
constexpr uint32_t DS_MODALFRAME = 0x80u;
constexpr uint32_t DS_SETFONT = 0x40u;
constexpr uint32_t LBS_NOTIFY = 0x0001u;
constexpr uint32_t LBS_SORT = 0x0002u;
constexpr uint32_t LBS_WANTKEYBOARDINPUT = 0x0400u;
constexpr uint32_t LBS_EXTENDEDSEL = 0x0800u;
constexpr uint32_t CBS_DROPDOWNLIST = 0x0003u;
constexpr uint32_t CBS_SORT = 0x0100u;
constexpr uint32_t BS_OWNERDRAW = 0x000Bu;
constexpr uint32_t ES_AUTOHSCROLL = 0x80u;
constexpr uint32_t WS_EX_ACCEPTFILES = 0x10u;
constexpr uint32_t WS_EX_APPWINDOW = 0x40000u;

struct CPoint {
    int x = 0;
    int y = 0;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
};

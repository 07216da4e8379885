#pragma once
// Bitmaps and device contexts: a device context draws into the backing image of a window, or,
// made compatible, holds a selected bitmap as the source of a blit.

#include <cstdint>
#include <memory>
#include <string>

#include "win_types.h"

using COLORREF = uint32_t;
constexpr COLORREF RGB(int r, int g, int b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }
constexpr uint32_t SRCCOPY = 0x00CC0020u;

struct BitmapData;
class CWnd;
class QImage;

class CBitmap {
public:
    // From the program's bitmap resources; FALSE when there is no such bitmap.
    BOOL LoadBitmap(UINT id);
    void DeleteObject();
    bool IsLoaded() const { return m_data != nullptr; }
    int Width() const;
    int Height() const;
    const BitmapData* Data() const { return m_data.get(); }

private:
    std::shared_ptr<const BitmapData> m_data;
};

class CDC;
using HDC = CDC*;

class CDC {
public:
    CDC() = default;
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory context that can hold a bitmap to copy from.
    BOOL CreateCompatibleDC(CDC* reference);
    BOOL DeleteDC();
    // Returns the bitmap selected before, or null; a bitmap that was never loaded cannot be selected.
    CBitmap* SelectObject(CBitmap* bitmap);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, uint32_t rop);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    // One line of text with an opaque background, its top-left corner at (x, y).
    BOOL TextOut(int x, int y, const std::string& text);
    static CDC* FromHandle(HDC dc) { return dc; }

    // The layer's own: a context on a window's backing image.
    void AttachImage(QImage* image, CWnd* window);

private:
    QImage* m_target = nullptr;
    CWnd* m_window = nullptr;
    CBitmap* m_selected = nullptr;
    bool m_memory = false;
    COLORREF m_textColor = 0;
    COLORREF m_backColor = RGB(255, 255, 255);
};

// Owner-drawn controls.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_BUTTON;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    CWnd* hwndItem = nullptr;
    HDC hDC = nullptr;
    CRect rcItem;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_UPDATENOW = 0x0100;

// Bitmap resources: XPM images (the program's art), or raw pixels (0xAARRGGBB, row by row).
void RegisterBitmapResource(int id, const char* const* xpm);
void RegisterBitmapResource(int id, int width, int height, const uint32_t* pixels);
void UnregisterBitmapResource(int id);

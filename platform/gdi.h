#pragma once
// Bitmaps and device contexts: a device context draws into the backing image of a window, or,
// made compatible, holds a selected bitmap as the source of a blit.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win_types.h"

using COLORREF = uint32_t;
using DWORD = uint32_t;
constexpr COLORREF RGB(int r, int g, int b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }
constexpr uint32_t SRCCOPY = 0x00CC0020u;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

struct BitmapData;
class CWnd;
class QImage;
class QRect;

// What GetBitmap tells of a bitmap. Its pixels read as 32 bits each (0x00RRGGBB).
struct BITMAP {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    uint16_t bmPlanes = 1;
    uint16_t bmBitsPixel = 32;
    void* bmBits = nullptr;
};

// Mapping modes: only the one where a logical unit is a pixel.
constexpr int MM_TEXT = 1;

class CBitmap {
public:
    // From the program's bitmap resources (the images it has built in as bitmaps/ID.png, or one
    // registered under that id); FALSE when there is no such bitmap.
    BOOL LoadBitmap(UINT id);
    void DeleteObject();
    bool IsLoaded() const { return m_data != nullptr; }
    // Fills info with the size of a loaded bitmap: the number of bytes filled, 0 when nothing is loaded.
    int GetBitmap(BITMAP* info) const;
    // Copies up to count bytes of pixels, row by row from the top, 32 bits each (0x00RRGGBB);
    // returns the bytes copied.
    DWORD GetBitmapBits(DWORD count, void* bits) const;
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
    // Drawing is clipped to the context's window (its client area for a client context).
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, uint32_t rop);
    void FillSolidRect(const CRect& rect, COLORREF color);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    // Returns the mode before; MM_TEXT is the only mode there is.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }
    // One line of text in the system font with an opaque background, its top-left corner at (x, y).
    BOOL TextOut(int x, int y, const std::string& text);
    static CDC* FromHandle(HDC dc) { return dc; }

    // The layer's own: a context on a window's backing image, with the context's (0, 0) at origin
    // of the image and drawing clipped to clip.
    void AttachImage(QImage* image, CWnd* window);
    void AttachImage(QImage* image, CWnd* window, int originX, int originY, const CRect& clip);

private:
    void Drawn() const;
    // The part of a rectangle of the target image that this context may draw in.
    QRect Visible(const QRect& rect) const;

    QImage* m_target = nullptr;
    CWnd* m_window = nullptr;
    CBitmap* m_selected = nullptr;
    bool m_memory = false;
    int m_originX = 0, m_originY = 0;
    CRect m_clip;
    bool m_clipped = false;
    int m_mapMode = MM_TEXT;
    COLORREF m_textColor = 0;
    COLORREF m_backColor = RGB(255, 255, 255);
};

// The font a device context draws text in: the system's general font at a size whose line is at
// most 16 pixels high, the line the skin and the dialogs are laid out for.
int SystemFontLineHeight();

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

// Bitmap resources made at run time: XPM images, or raw pixels (0xAARRGGBB, row by row). They
// stand before the built-in ones of the same id.
void RegisterBitmapResource(int id, const char* const* xpm);
void RegisterBitmapResource(int id, int width, int height, const uint32_t* pixels);
void UnregisterBitmapResource(int id);

#include "gdi.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <map>

#include "bitmap_data.h"
#include "qt_text.h"
#include "wnd.h"

namespace {

std::map<int, std::shared_ptr<const BitmapData>>& Bitmaps() {
    static std::map<int, std::shared_ptr<const BitmapData>> bitmaps;
    return bitmaps;
}

QColor ToQColor(COLORREF c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

}  // namespace

void RegisterBitmapResource(int id, const char* const* xpm) {
    auto data = std::make_shared<BitmapData>();
    data->image = QImage(xpm).convertToFormat(QImage::Format_RGB32);
    Bitmaps()[id] = std::move(data);
}

void RegisterBitmapResource(int id, int width, int height, const uint32_t* pixels) {
    auto data = std::make_shared<BitmapData>();
    data->image = QImage(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) data->image.setPixel(x, y, pixels[y * width + x]);
    Bitmaps()[id] = std::move(data);
}

void UnregisterBitmapResource(int id) { Bitmaps().erase(id); }

BOOL CBitmap::LoadBitmap(UINT id) {
    const auto found = Bitmaps().find(int(id));
    if (found == Bitmaps().end() || found->second->image.isNull()) return FALSE;
    m_data = found->second;
    return TRUE;
}

void CBitmap::DeleteObject() { m_data.reset(); }
int CBitmap::Width() const { return m_data ? m_data->image.width() : 0; }
int CBitmap::Height() const { return m_data ? m_data->image.height() : 0; }

CDC::~CDC() = default;

void CDC::AttachImage(QImage* image, CWnd* window) {
    m_target = image;
    m_window = window;
    m_memory = false;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    m_memory = true;
    m_target = nullptr;
    m_selected = nullptr;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    m_selected = nullptr;
    m_memory = false;
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!m_memory || !bitmap || !bitmap->IsLoaded()) return nullptr;
    CBitmap* previous = m_selected;
    m_selected = bitmap;
    // A context that held nothing gives back a stand-in, as the window system's default bitmap.
    static CBitmap none;
    return previous ? previous : &none;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, uint32_t) {
    if (!m_target || !source || !source->m_selected || !source->m_selected->IsLoaded()) return FALSE;
    QPainter painter(m_target);
    painter.drawImage(QPoint(x, y), source->m_selected->Data()->image, QRect(sourceX, sourceY, width, height));
    painter.end();
    if (m_window && m_window->Widget()) m_window->Widget()->update();
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    const COLORREF old = m_textColor;
    m_textColor = color;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    const COLORREF old = m_backColor;
    m_backColor = color;
    return old;
}

BOOL CDC::TextOut(int x, int y, const std::string& text) {
    if (!m_target) return FALSE;
    QPainter painter(m_target);
    const QFont font = m_window && m_window->Widget() ? m_window->Widget()->font() : QFont();
    painter.setFont(font);
    const QString shown = ToQt(text);
    const QFontMetrics metrics(font);
    const QRect box(x, y, metrics.horizontalAdvance(shown), metrics.height());
    painter.fillRect(box, ToQColor(m_backColor));
    painter.setPen(ToQColor(m_textColor));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    painter.end();
    if (m_window && m_window->Widget()) m_window->Widget()->update();
    return TRUE;
}

/*
 * Keeps bitmaps by resource id and draws them, solid fills and single lines of text into a
 * window's backing image. A bitmap is loaded, selected into a memory context and copied from there
 * by BitBlt into a context that AttachImage has bound to an image. Each drawing call shifts its
 * rectangle by the origin, clips it through Visible and compares the result with the pixels
 * already there; only a difference is painted and passed on to the widget through Drawn.
 */
#include "platform/gdi.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstring>
#include <map>

#include "platform/internal/bitmap_data.h"
#include "platform/internal/qt_text.h"
#include "platform/wnd.h"

namespace {

// One table for registered bitmaps and for built-in images cached by LoadBitmap; whichever entry
// holds an id is found first.
std::map<int, std::shared_ptr<const BitmapData>>& Bitmaps() {
    static std::map<int, std::shared_ptr<const BitmapData>> bitmaps;
    return bitmaps;
}

// A COLORREF has red in its low byte, so 0x0000FF is pure red, not blue as in a QRgb.
QColor ToQColor(COLORREF c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// The rows of `area` in `target` hold the pixels of `source` from `from` on, byte for byte.
bool SameRows(const QImage& target, const QRect& area, const QImage& source, QPoint from) {
    // Bytes compare only between equal 32-bit formats; anything else counts as different, which
    // costs a repaint but never skips one. The caller must have clipped the area to both images.
    if (target.format() != source.format() || target.depth() != 32) return false;
    const size_t bytes = size_t(area.width()) * 4;
    for (int row = 0; row < area.height(); ++row) {
        const uchar* shown = target.constScanLine(area.top() + row) + size_t(area.left()) * 4;
        const uchar* drawn = source.constScanLine(from.y() + row) + size_t(from.x()) * 4;
        if (std::memcmp(shown, drawn, bytes) != 0) return false;
    }
    return true;
}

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

// Bitmaps that loaded this entry keep their pixels through their own shared pointer; the next
// LoadBitmap of the id looks for a built-in image.
void UnregisterBitmapResource(int id) { Bitmaps().erase(id); }

BOOL CBitmap::LoadBitmap(UINT id) {
    auto found = Bitmaps().find(int(id));
    if (found == Bitmaps().end()) {
        // The program's built-in images, read once and shared by every holder.
        QImage image(QStringLiteral(":/bitmaps/%1.png").arg(id));
        if (image.isNull()) return FALSE;
        auto data = std::make_shared<BitmapData>();
        data->image = image.convertToFormat(QImage::Format_RGB32);
        found = Bitmaps().emplace(int(id), std::move(data)).first;
    }
    if (found->second->image.isNull()) return FALSE;
    // Reached only on success, so a failed load leaves the bitmap held before in place.
    m_data = found->second;
    return TRUE;
}

void CBitmap::DeleteObject() { m_data.reset(); }

int CBitmap::GetBitmap(BITMAP* info) const {
    if (!m_data || !info) return 0;
    *info = BITMAP{};
    info->bmWidth = m_data->image.width();
    info->bmHeight = m_data->image.height();
    info->bmWidthBytes = info->bmWidth * 4;
    return int(sizeof(BITMAP));
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const {
    if (!m_data || !bits) return 0;
    const QImage& image = m_data->image;
    auto* out = static_cast<uint8_t*>(bits);
    DWORD copied = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only whole pixels are copied: a count of 10 gives two pixels and returns 8.
            if (copied + 4 > count) return copied;
            // Clears the top byte, which an RGB32 image reads back as 0xFF, to give 0x00RRGGBB.
            const uint32_t pixel = image.pixel(x, y) & 0xFFFFFFu;
            std::memcpy(out + copied, &pixel, 4);
            copied += 4;
        }
    }
    return copied;
}

CDC::~CDC() = default;

void CDC::AttachImage(QImage* image, CWnd* window) {
    m_target = image;
    m_window = window;
    m_memory = false;
    m_originX = m_originY = 0;
    m_clipped = false;
}

void CDC::AttachImage(QImage* image, CWnd* window, int originX, int originY, const CRect& clip) {
    // Must come first, since it resets the origin and the clip that the next lines set.
    AttachImage(image, window);
    m_originX = originX;
    m_originY = originY;
    m_clip = clip;
    m_clipped = true;
}

void CDC::Drawn() const {
    // A window in its own paint shows its image when that paint ends; asking for another paint
    // then would paint it again and again.
    QWidget* widget = m_window ? m_window->Widget() : nullptr;
    if (widget && !widget->testAttribute(Qt::WA_WState_InPaintEvent)) widget->update();
}

// Without a target the drawing calls do nothing, so this context serves only as a source for
// BitBlt.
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
    // Only the pointer is kept: the bitmap must outlive its selection, and BitBlt reads whatever
    // it holds by then.
    m_selected = bitmap;
    // A context that held nothing gives back a stand-in, as the window system's default bitmap.
    static CBitmap none;
    return previous ? previous : &none;
}

// Takes and returns coordinates of the target image, not of the context; callers check m_target
// first.
QRect CDC::Visible(const QRect& rect) const {
    QRect visible = rect.intersected(m_target->rect());
    if (m_clipped) visible = visible.intersected(QRect(m_clip.left, m_clip.top, m_clip.Width(), m_clip.Height()));
    return visible;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, uint32_t) {
    if (!m_target || !source || !source->m_selected || !source->m_selected->IsLoaded()) return FALSE;
    const QImage& image = source->m_selected->Data()->image;
    const QPoint at(m_originX + x, m_originY + y);
    // The part of the source that exists is moved into target coordinates and clipped there. With
    // a 100-pixel-wide image, x 10, sourceX 90, width 20 and origin 0, source columns 90 to 99
    // land on 10 to 19, and the other ten columns stay untouched.
    const QRect drawn = Visible(QRect(at, QSize(width, height)).intersected(
        image.rect().intersected(QRect(sourceX, sourceY, width, height)).translated(at - QPoint(sourceX, sourceY))));
    if (drawn.isEmpty()) return TRUE;
    // Clipping may have moved the top-left corner, so the source point moves along: if the clip in
    // that example starts at 15, copying starts at source column 95.
    const QPoint from = drawn.topLeft() - at + QPoint(sourceX, sourceY);
    // Pixels that are already there need no paint; the skin draws the same images again and again.
    if (SameRows(*m_target, drawn, image, from)) return TRUE;
    QPainter painter(m_target);
    painter.drawImage(drawn.topLeft(), image, QRect(from, drawn.size()));
    painter.end();
    Drawn();
    return TRUE;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    if (!m_target) return;
    const QRect filled = Visible(QRect(m_originX + rect.left, m_originY + rect.top, rect.Width(), rect.Height()));
    if (filled.isEmpty()) return;
    const QColor colour = ToQColor(color);
    // The scan stops at the first differing pixel. It reads 32-bit pixels, and rgb() carries 0xFF
    // in its top byte, so that byte must match too.
    bool same = true;
    for (int y = filled.top(); y <= filled.bottom() && same; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(m_target->constScanLine(y));
        for (int x = filled.left(); x <= filled.right() && same; ++x) same = row[x] == colour.rgb();
    }
    if (same) return;
    QPainter painter(m_target);
    painter.fillRect(filled, colour);
    painter.end();
    Drawn();
}

COLORREF CDC::GetPixel(int x, int y) const {
    const int atX = m_originX + x, atY = m_originY + y;
    // A point outside the context's image has no colour.
    if (!m_target || !m_target->rect().contains(atX, atY)) return CLR_INVALID;
    const QRgb pixel = m_target->pixel(atX, atY);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

int CDC::SetMapMode(int mode) {
    const int old = m_mapMode;
    // Other modes are ignored, so the value returned is MM_TEXT in every case.
    if (mode == MM_TEXT) m_mapMode = mode;
    return old;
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

namespace {

QFont MakeSystemFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Whole pixels, hinted and without grey edges: sharp at 1x, and still sharp when the
    // window is scaled up by a whole factor.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    // Starts at 13 pixels and shrinks by one until the line is at most 16 high, or stops at 6
    // whatever the height.
    int size = 13;
    font.setPixelSize(size);
    while (size > 6 && QFontMetrics(font).height() > 16) font.setPixelSize(--size);
    return font;
}

const QFont& SystemFont() {
    // Made once at the first call, which needs the Qt GUI application to exist already.
    static const QFont font = MakeSystemFont();
    return font;
}

}  // namespace

int SystemFontLineHeight() { return QFontMetrics(SystemFont()).height(); }

BOOL CDC::TextOut(int x, int y, const std::string& text) {
    if (!m_target) return FALSE;
    const QFont& font = SystemFont();
    const QString shown = ToQt(text);
    const QFontMetrics metrics(font);
    // The background covers exactly the text's advance and the line height; an empty text has an
    // empty box and draws nothing.
    const QRect box(m_originX + x, m_originY + y, metrics.horizontalAdvance(shown), metrics.height());
    const QRect visible = Visible(box);
    if (visible.isEmpty()) return TRUE;
    // The line is drawn aside first: the same text over the same pixels asks for no paint.
    QImage line(visible.size(), m_target->format());
    QPainter painter(&line);
    // Lets the drawing below use target coordinates although the image holds only the visible
    // part: for a box starting at x -5 and seen from 0, the first five columns fall outside.
    painter.translate(-visible.topLeft());
    painter.setFont(font);
    painter.fillRect(box, ToQColor(m_backColor));
    painter.setPen(ToQColor(m_textColor));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    painter.end();
    if (SameRows(*m_target, visible, line, QPoint(0, 0))) return TRUE;
    // The temporary painter ends with this statement, so the image is complete before Drawn asks
    // for an update.
    QPainter(m_target).drawImage(visible.topLeft(), line);
    Drawn();
    return TRUE;
}

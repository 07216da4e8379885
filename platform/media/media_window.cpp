#include "platform/media/media_window.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "platform/app.h"
#include "platform/internal/media/mpv_engine.h"
#include "platform/internal/media/mpv_library.h"
#include "platform/internal/ui_hooks_impl.h"
#include "platform/media/media_engine.h"
#include "platform/window_painted.h"

namespace {

MediaEngineFactory& Factory() {
    static MediaEngineFactory factory;
    return factory;
}

// The outer size asked for before the window system had framed the window: applied once the frame
// is known, so the frame, not the picture area, gets the size.
class FrameWatch final : public QObject {
public:
    explicit FrameWatch(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    QSize pendingOuter;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!pendingOuter.isValid() || (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show))
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const QSize frame = window->frameGeometry().size() - window->size();
        if (frame.width() <= 0 && frame.height() <= 0) return false;
        const QSize outer = pendingOuter;
        pendingOuter = QSize();
        window->resize(std::max(outer.width() - frame.width(), 1), std::max(outer.height() - frame.height(), 1));
        return false;
    }
};

}  // namespace

void SetMediaEngineFactory(MediaEngineFactory factory) { Factory() = std::move(factory); }

void PreloadMediaEngine() {
    // After the first paint, not the first show: Qt makes the threads it paints with at its first
    // paint, and a thread made while libmpv loads waits for the whole load (about 90 ms). The
    // engine made before that waits for this start.
    DeferLoadingMpv();
    AfterFirstWindowPainted(StartLoadingMpv);
}

struct CMediaWindow::Impl {
    CWnd* owner = nullptr;
    std::unique_ptr<MediaEngine> engine;
    UINT activePeriodMs = 500;
    UINT inactivePeriodMs = 1000;
    // What the owner heard last, and when: reports are at most one per period.
    long reported = 0;
    QElapsedTimer sinceReport;
    // Set only while a change waits out the rest of its period; an idle window has none running.
    QTimer* held = nullptr;
    FrameWatch* frame = nullptr;
    QVBoxLayout* layout = nullptr;
    bool pictureMade = false;
    // The engine's load as the owner last heard of it, and the length it was told.
    MediaEngine::Load known = MediaEngine::Load::None;
    long toldLength = 0;
    // The position of a file that has just opened is told at once, whatever the period.
    bool reportNow = false;
    bool wantShown = false;
    std::string path;  // asked for last
    // Counts opens: an owner's handler that opens another file ends what was being told of the last.
    unsigned opens = 0;

    // Tells the owner what changed: the outcome of an open, a new length, the position when it
    // changed and its period is over (else holds it).
    void Consider(CMediaWindow& window);
    // Sends to the owner; false when its handler opened another file meanwhile.
    bool Tell(CMediaWindow& window, MessageKind kind, long value);
    void Opened(CMediaWindow& window);
    void Failed(CMediaWindow& window);
    // The picture widget, made when the window is first shown: making it loads the window
    // system's OpenGL plug-in, which at start-up waited for libmpv's load to finish.
    void MakePicture(CMediaWindow& window);
};

void CMediaWindow::Impl::MakePicture(CMediaWindow& window) {
    if (pictureMade || !engine || !window.m_widget) return;
    pictureMade = true;
    if (QWidget* picture = engine->CreateVideoWidget(window.m_widget)) layout->addWidget(picture);
}

CMediaWindow::CMediaWindow() : m_impl(std::make_unique<Impl>()) {}

CMediaWindow::~CMediaWindow() {
    // The window first: its picture widget frees the engine's render context, then the engine goes.
    if (m_ownsWidget) delete m_widget;
    m_impl.reset();
}

BOOL CMediaWindow::Create(CWnd* owner, uint32_t) {
    if (m_widget) return FALSE;
    // Owned, not a child: it has its own frame and caption and goes with its owner.
    // Transient for its owner, so that the window system keeps it above the owner as an owned
    // window stays: a click on the player must not bury the picture under it.
    auto* window = new QWidget(owner ? owner->Widget() : nullptr, Qt::Dialog);
    // Showing a picture must not take the keys and the focus from the player's face.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    // The owner's keys work here too: a window of its own would otherwise swallow them.
    if (owner && owner->Widget())
        for (QShortcut* key : owner->Widget()->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
            auto* mirror = new QShortcut(window);
            mirror->setKeys(key->keys());
            QObject::connect(mirror, &QShortcut::activated, key, &QShortcut::activated);
        }
    m_impl->layout = new QVBoxLayout(window);
    m_impl->layout->setContentsMargins(0, 0, 0, 0);
    m_impl->owner = owner;
    m_impl->engine = Factory() ? Factory()() : std::make_unique<MpvEngine>();
    m_impl->engine->onChange = [this] { m_impl->Consider(*this); };
    m_impl->held = new QTimer(window);
    m_impl->held->setSingleShot(true);
    m_impl->held->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_impl->held, &QTimer::timeout, window, [this] { m_impl->Consider(*this); });
    m_impl->frame = new FrameWatch(window);
    Attach(window, 0);
    m_ownsWidget = true;
    return TRUE;
}

BOOL CMediaWindow::Open(const std::string& path) {
    MediaEngine* engine = m_impl->engine.get();
    // Also once the owner took the window down with its own: its timers went with it.
    if (!engine || !m_widget) return FALSE;
    m_impl->held->stop();
    ++m_impl->opens;
    m_impl->known = MediaEngine::Load::Pending;
    m_impl->reportNow = false;
    m_impl->reported = 0;
    m_impl->path = path;
    engine->Open(path);
    // An engine that has the answer at once has it told now.
    m_impl->Consider(*this);
    return TRUE;
}

bool CMediaWindow::Impl::Tell(CMediaWindow& window, MessageKind kind, long value) {
    if (!owner) return true;
    const unsigned before = opens;
    Message message;
    message.kind = kind;
    message.lParam = value;
    owner->SendMessageToWindow(message);
    return opens == before && window.m_widget;
}

void CMediaWindow::Impl::Opened(CMediaWindow& window) {
    QWidget* widget = window.m_widget;
    if (engine->HasVideo() && engine->VideoWidth() > 0 && engine->VideoHeight() > 0) {
        frame->pendingOuter = QSize();
        widget->resize(engine->VideoWidth(), engine->VideoHeight());
    }
    if (wantShown) {
        MakePicture(window);
        window.CWnd::ShowWindow(SW_SHOW);
    }
    toldLength = long(engine->LengthMs());
    // A file of no known length would end at its first report.
    reportNow = toldLength > 0;
    Tell(window, MessageKind::MediaLength, toldLength);
}

void CMediaWindow::Impl::Failed(CMediaWindow& window) {
    window.CWnd::ShowWindow(SW_HIDE);
    toldLength = 0;
    const std::string text = "Cannot open \"" + path + "\": " + engine->FailReason() + ".";
    // Not from inside the engine's report: the box runs a loop of its own.
    QWidget* parent = owner ? owner->Widget() : window.m_widget;
    QTimer::singleShot(0, window.m_widget, [parent, text] {
        CWinApp* app = AfxGetApp();
        ShowMessageBox(parent, {text, app ? app->m_pszAppName : std::string(), MB_OK | MB_ICONERROR});
    });
    Tell(window, MessageKind::MediaLength, 0);
}

BOOL CMediaWindow::SetTimeFormat(const std::string& format) { return format == "ms" ? TRUE : FALSE; }

long CMediaWindow::GetLength() const { return m_impl->engine ? long(m_impl->engine->LengthMs()) : 0; }

long CMediaWindow::GetPosition() const { return m_impl->engine ? long(m_impl->engine->PositionMs()) : 0; }

BOOL CMediaWindow::ShowWindow(int command) {
    if (!m_widget) return FALSE;
    m_impl->wantShown = command != SW_HIDE;
    const bool waiting = m_impl->known == MediaEngine::Load::Pending || m_impl->known == MediaEngine::Load::Failed;
    if (m_impl->wantShown && waiting) return m_widget->isVisible();
    if (m_impl->wantShown) m_impl->MakePicture(*this);
    return CWnd::ShowWindow(command);
}

void CMediaWindow::Play() {
    if (m_impl->engine) m_impl->engine->Play();
}

void CMediaWindow::Seek(long target) {
    if (!m_impl->engine) return;
    m_impl->engine->Seek(target == MCIWND_START ? 0 : std::max(target, 0L));
    // A seek while stopped moves the position too, and nothing else would tell.
    m_impl->Consider(*this);
}

void CMediaWindow::Stop() {
    if (m_impl->engine) m_impl->engine->Stop();
}

void CMediaWindow::Pause() {
    if (m_impl->engine) m_impl->engine->Pause();
}

void CMediaWindow::Resume() {
    if (m_impl->engine) m_impl->engine->Resume();
}

void CMediaWindow::SetActiveTimer(UINT periodMs) { m_impl->activePeriodMs = std::max(periodMs, 1u); }

void CMediaWindow::SetInactiveTimer(UINT periodMs) { m_impl->inactivePeriodMs = std::max(periodMs, 1u); }

BOOL CMediaWindow::IsOpening() const { return m_impl->known == MediaEngine::Load::Pending; }

BOOL CMediaWindow::HasVideo() const { return m_impl->engine && m_impl->engine->HasVideo(); }

void CMediaWindow::SetVolume(int percent) {
    if (m_impl->engine) m_impl->engine->SetVolume(std::clamp(percent, 0, 100));
}

int CMediaWindow::GetVolume() const { return m_impl->engine ? m_impl->engine->Volume() : 0; }

void CMediaWindow::Impl::Consider(CMediaWindow& window) {
    QWidget* widget = window.m_widget;
    if (!engine || !widget) return;
    const MediaEngine::Load load = engine->LoadState();
    if (load != known && known == MediaEngine::Load::Pending) {
        known = load;
        const unsigned before = opens;
        if (load == MediaEngine::Load::Failed) {
            Failed(window);
            return;
        }
        if (load == MediaEngine::Load::Opened) Opened(window);
        if (opens != before || !window.m_widget) return;
    }
    if (load != MediaEngine::Load::Opened) return;
    if (long(engine->LengthMs()) != toldLength) {
        toldLength = long(engine->LengthMs());
        if (!Tell(window, MessageKind::MediaLength, toldLength)) return;
    }
    const long position = long(engine->PositionMs());
    if (!reportNow) {
        if (position == reported) return;
        const qint64 period = widget->isActiveWindow() ? activePeriodMs : inactivePeriodMs;
        const qint64 since = sinceReport.isValid() ? sinceReport.elapsed() : period;
        if (since < period) {
            if (!held->isActive()) held->start(int(period - since));
            return;
        }
    }
    // The position a file opened at is the open's news, not the clock's: it leaves the period be.
    if (!reportNow) sinceReport.restart();
    reportNow = false;
    held->stop();
    reported = position;
    // Last: the owner may open the next file from here.
    Tell(window, MessageKind::MediaPosition, position);
}

BOOL CMediaWindow::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
    if (!m_widget) return FALSE;
    if (!(flags & SWP_NOSIZE)) {
        // cx, cy are the outer size; the frame is known once the window system has shown it.
        const bool framed = m_widget->testAttribute(Qt::WA_WState_Created);
        const QRect frame = m_widget->frameGeometry();
        const QRect inner = m_widget->geometry();
        const int frameWidth = framed ? std::max(frame.width() - inner.width(), 0) : 0;
        const int frameHeight = framed ? std::max(frame.height() - inner.height(), 0) : 0;
        // A picture area of one pixel is the least a window can have.
        m_widget->resize(std::max(cx - frameWidth, 1), std::max(cy - frameHeight, 1));
        m_impl->frame->pendingOuter = framed ? QSize() : QSize(std::max(cx, 1), std::max(cy, 1));
    }
    // Qt places a window by its frame's corner, as GetWindowRect reads it.
    if (!(flags & SWP_NOMOVE)) m_widget->move(x, y);
    if (flags & SWP_SHOWWINDOW) {
        m_impl->MakePicture(*this);
        m_widget->show();
    }
    if (flags & SWP_HIDEWINDOW) m_widget->hide();
    return TRUE;
}

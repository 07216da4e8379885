// Plays a file through the media window to its end (CPU compared with mpv's own), or holds it open
// and stopped for a while and prints the CPU it used meanwhile (an idle window should use none).
// Usage: bench_media_play play FILE      bench_media_play idle FILE SECONDS
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/media/media_window.h"

namespace {

class Owner : public CWnd {
public:
    explicit Owner(CMediaWindow& media) : m_media(media) { Attach(&m_face, 0); }
    LRESULT OnMediaPosition(WPARAM, LPARAM position) {
        ++reports;
        if (position == m_media.GetLength()) QApplication::quit();
        return 0;
    }
    int reports = 0;

protected:
    const MessageMapBase* GetMessageMap() const override { return &kMap; }

private:
    CMediaWindow& m_media;
    QWidget m_face;
    static const MessageMap<Owner> kMap;
};

const MessageMap<Owner> Owner::kMap{OnMediaPositionMsg(&Owner::OnMediaPosition)};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s play FILE | idle FILE SECONDS\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    CMediaWindow media;
    Owner owner(media);
    media.Create(&owner, WS_CAPTION | WS_THICKFRAME);
    media.SetTimeFormat("ms");
    media.SetActiveTimer(500);
    media.SetInactiveTimer(1000);
    if (!media.Open(argv[2])) return 1;
    if (mode == "play") {
        media.Play();
        app.exec();
        std::printf("played %ld ms, %d reports\n", media.GetLength(), owner.reports);
        return 0;
    }
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 5;
    // The open is the engine's work, not the idle window's: measured from once it has finished.
    while (media.IsOpening()) app.processEvents(QEventLoop::WaitForMoreEvents);
    owner.reports = 0;
    const double before = CpuSeconds();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();
    std::printf("idle %d s with a file open and stopped: %.3f s CPU, %d reports\n", seconds, CpuSeconds() - before,
                owner.reports);
    return 0;
}

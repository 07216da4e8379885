#include "platform/app.h"

#include <QApplication>
#include <QCursor>
#include <QSettings>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/internal/ui_hooks_impl.h"
#include "platform/wnd.h"
#include "text/path_name.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const char* appName) {
    if (appName) m_pszAppName = appName;
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

void CWinApp::SetRegistryKey(const char* company) {
    FlushProfile();
    m_profile.reset();
    m_pszRegistryKey = company ? company : "";
}

static QString Key(const char* section, const char* entry) {
    return QString::fromUtf8(section) + "/" + QString::fromUtf8(entry);
}

QSettings& CWinApp::Profile() {
    // One store for the run: the toolkit writes its changes once the program waits again, not
    // once per value.
    const QString company = QString::fromStdString(m_pszRegistryKey), name = QString::fromStdString(m_pszAppName);
    if (!m_profile || m_profile->organizationName() != company || m_profile->applicationName() != name) {
        if (m_profile) m_profile->sync();
        m_profile = std::make_unique<QSettings>(company, name);
    }
    return *m_profile;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) {
    bool ok = false;
    const int value = Profile().value(Key(section, entry)).toInt(&ok);
    return UINT(ok ? value : defaultValue);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
    QSettings& profile = Profile();
    profile.setValue(Key(section, entry), value);
    return profile.status() == QSettings::NoError;
}

BOOL CWinApp::FlushProfile() {
    if (!m_profile) return TRUE;
    m_profile->sync();
    return m_profile->status() == QSettings::NoError;
}

int AfxMessageBox(const std::string& text, UINT type) {
    // As the framework's: a box that names no icon gets the warning icon.
    if ((type & MB_ICONMASK) == 0) type |= MB_ICONWARNING;
    CWinApp* app = AfxGetApp();
    QWidget* owner = app && app->m_pMainWnd ? app->m_pMainWnd->Widget() : nullptr;
    return ShowMessageBox(owner, {text, app ? app->m_pszAppName : std::string(), type});
}

int AfxWinMain(int argc, char** argv) {
    // Whole device pixel ratios only, so that pixel art scales by whole factors: 1.5 stays 1,
    // 1.75 becomes 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication application(argc, argv);
    // Qt has set the user's locale by now; the media engine reads numbers only the C way.
    std::setlocale(LC_NUMERIC, "C");
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    if (app->m_pszAppName.empty() && argc > 0) {
        // The started file's name without its extension; a leading dot is no extension.
        const std::string name = GetFileNamePart(argv[0]);
        const size_t dot = name.find_last_of('.');
        app->m_pszAppName = name.substr(0, dot == std::string::npos || dot == 0 ? name.size() : dot);
    }
    QApplication::setApplicationName(QString::fromStdString(app->m_pszAppName));
    for (int i = 1; i < argc; ++i) app->m_arguments.emplace_back(argv[i]);
    app->InitInstance();
    app->FlushProfile();
    return 0;
}

int PrintAndExit(const char* program, const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
        return 1;
    }
    return 0;
}

void AfxExitProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

CWaitCursor::CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
CWaitCursor::~CWaitCursor() { QApplication::restoreOverrideCursor(); }

void CWnd::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void CWnd::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

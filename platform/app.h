#pragma once
// The application object: one global instance; AfxWinMain runs its InitInstance.

#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"

class CWnd;
class QSettings;

class CWinApp {
public:
    // No name: the name of the started program, without its extension.
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Returns FALSE when the process is to end once it returns (a dialog application).
    virtual BOOL InitInstance() { return FALSE; }
    void Enable3dControlsStatic() {}

    // The per-user profile: the company key, then the application's name, then sections of
    // integer entries (on Linux ~/.config/COMPANY/APPNAME.conf). Writes made while one message is
    // handled reach the disk together, once, when the program next waits for input or ends
    // (FlushProfile); the program reads its own writes at once.
    void SetRegistryKey(const char* company);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    // Writes what the profile holds to the disk now; FALSE when that fails.
    BOOL FlushProfile();

    std::string m_pszAppName;
    CWnd* m_pMainWnd = nullptr;
    // The program's arguments after its name, as given.
    std::vector<std::string> m_arguments;
    std::string m_pszRegistryKey;

private:
    QSettings& Profile();
    std::unique_ptr<QSettings> m_profile;
};

CWinApp* AfxGetApp();
// A message box with the application's name as its caption, and the warning icon unless the type
// names another.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);

// Ends the process at once with this exit code: nothing is saved, no window is closed.
[[noreturn]] void AfxExitProcess(int code);

// Builds the toolkit's application, runs the global CWinApp's InitInstance, returns the exit code.
int AfxWinMain(int argc, char** argv);

// The answer a program gives without opening a window (its help, its version): writes the text to
// standard output and returns the exit code, 0, or 1 once "PROGRAM: cannot write to standard
// output: REASON" is on the error output.
int PrintAndExit(const char* program, const std::string& text);

// Shows the wait cursor while it lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

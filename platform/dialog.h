#pragma once
// Dialogs built from templates, run modally (DoModal) or created for a test to drive (Create).

#include <memory>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/wnd.h"

class DialogWindow;

class CDataExchange {
public:
    explicit CDataExchange(class CDialog& dialog) : m_dialog(dialog) {}
    CDialog& Dialog() const { return m_dialog; }

private:
    CDialog& m_dialog;
};

class CDialog : public CWnd {
public:
    CDialog(const DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog: IDOK, IDCANCEL or what EndDialog was given; -1 when the
    // dialog could not be made.
    int DoModal();
    // Makes the window and runs OnInitDialog without a modal loop (tests drive it from there).
    BOOL Create();
    void EndDialog(int result);
    // The result given to EndDialog, or 0 while the dialog runs.
    int Result() const { return m_result; }
    bool Ended() const { return m_ended; }

    // Extra arguments of the layer, for a drop posted once the window shows (and once no other
    // window runs modally over it).
    void PostDropFiles(const std::vector<std::string>& paths);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    virtual void DoDataExchange(CDataExchange*) {}
    void DefaultHandling(const Message& message) override;
    bool TakesMessage(const Message& message) const override;

private:
    friend class DialogWindow;
    friend void DDX_Control(CDataExchange* dx, int id, CWnd& control);
    void Build();
    CWnd* Owner() const;
    void PlaceOnScreen();
    void DeliverDrop(const std::vector<std::string>& paths);

    const DialogTemplate& m_template;
    CWnd* m_parent = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_items;
    std::vector<CWnd*> m_bound;  // member controls that DDX_Control tied to this window
    DialogWindow* m_window = nullptr;
    int m_result = 0;
    bool m_ended = false;
    bool m_modal = false;
};

// Binds a member control to the dialog's control with this id.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

#pragma once
// Inside the layer only: the widget behind a CListBox.

#include <QListWidget>

class CDialog;

class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(CDialog& dialog, int id, uint32_t style, QWidget* parent);
    bool m_sorted = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDialog& m_dialog;
    int m_id;
    bool m_wantsKeys = false;
};

#pragma once
// Inside the layer only: the widget behind a CListBox.

#include <QElapsedTimer>
#include <QListWidget>
#include <cstdint>
#include <string>

class CDialog;

// An item as the list box holds it: its bytes, their folded form for sorting and searching
// without case, and the order it was added in, which keeps equal texts as they came. The folded
// form is made at its first use and what it shows the first time it is painted, so filling a
// long list is cheap.
class ListBoxItem : public QListWidgetItem {
public:
    explicit ListBoxItem(std::string bytes);
    // With its folded form made already.
    ListBoxItem(std::string bytes, std::string folded);
    // The same text in the same place among equal texts, as a new item.
    ListBoxItem(const ListBoxItem& other);
    QVariant data(int role) const override;
    bool operator<(const QListWidgetItem& other) const override;
    const std::string& Folded() const;

    const std::string m_bytes;
    const uint64_t m_order;
    // Its place in an order worked out beforehand, for a sort that then compares numbers only;
    // -1 outside such a sort.
    int64_t m_rank = -1;

private:
    mutable std::string m_folded;
    mutable bool m_isFolded = false;
    mutable QString m_shown;
    mutable bool m_decoded = false;
};

class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(CDialog& dialog, int id, uint32_t style, QWidget* parent);
    bool m_sorted = false;

    // Type-ahead: the first row after the current one whose text, or the file-name part of it,
    // begins with what was typed, letter case ignored; the same letter again goes on to the next.
    void keyboardSearch(const QString& typed) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool TypingAhead() const;
    // A navigation key in a list where nothing is selected selects the row it starts from.
    bool SelectsTheCaretRow(int key) const;

    QString m_typed;
    QElapsedTimer m_sinceTyped;
    CDialog& m_dialog;
    int m_id;
    bool m_wantsKeys = false;
};

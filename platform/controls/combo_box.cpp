/*
 * Adapts a toolkit combo box to calls by index, which answer CB_ERR when the widget is not a combo
 * box or no item fits.
 */
#include "platform/controls/combo_box.h"

#include <QComboBox>

#include "platform/internal/qt_text.h"

namespace {
QComboBox* Combo(QWidget* widget) { return qobject_cast<QComboBox*>(widget); }
}  // namespace

int CComboBox::AddString(const std::string& text) {
    QComboBox* combo = Combo(m_widget);
    if (!combo) return CB_ERR;
    // The text's own bytes are kept as the item's data, beside the converted text that is shown.
    combo->addItem(ToQt(text), QByteArray(text.data(), qsizetype(text.size())));
    return combo->count() - 1;
}

void CComboBox::ResetContent() {
    if (QComboBox* combo = Combo(m_widget)) combo->clear();
}

int CComboBox::GetCount() const {
    QComboBox* combo = Combo(m_widget);
    return combo ? combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    QComboBox* combo = Combo(m_widget);
    return combo && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    QComboBox* combo = Combo(m_widget);
    if (!combo) return CB_ERR;
    const bool inside = index >= 0 && index < combo->count();
    // With three items, index 3 clears the selection and the call returns CB_ERR.
    combo->setCurrentIndex(inside ? index : -1);
    return inside ? index : CB_ERR;
}


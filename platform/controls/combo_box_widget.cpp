#include "platform/internal/controls/combo_box_widget.h"

#include <QAbstractItemView>
#include <algorithm>

ComboBoxWidget::ComboBoxWidget(QWidget* parent) : QComboBox(parent) {
    // A drop-down list drops below its box, as high as its template says. Styles that show the
    // list over the box, around the current row, take the screen's height for a long list.
    setStyleSheet("QComboBox { combobox-popup: 0; }");
}

void ComboBoxWidget::showPopup() {
    if (m_droppedHeight > 0 && count() > 0) {
        // The rows that fit in the template's height, inside the list's frame.
        constexpr int kFrame = 4;
        const int row = std::max(1, view()->sizeHintForRow(0));
        setMaxVisibleItems(std::max(1, (m_droppedHeight - kFrame) / row));
    }
    QComboBox::showPopup();
}

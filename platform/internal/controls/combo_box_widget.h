#pragma once
// Inside the layer only: the widget behind a CComboBox.

#include <QComboBox>

class ComboBoxWidget : public QComboBox {
public:
    explicit ComboBoxWidget(QWidget* parent);
    // The template's height of the dropped list, below the closed box; 0: the toolkit's own.
    int m_droppedHeight = 0;

    void showPopup() override;
};

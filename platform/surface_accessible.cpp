// What assistive technology (a screen reader, over the accessibility bus) is told of the widgets
// that draw themselves: without this a skin is a row of nameless, stateless shapes.

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/internal/surface_widgets.h"

namespace {

class DisplayAreaAccessible final : public QAccessibleWidget {
public:
    explicit DisplayAreaAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return widget()->windowTitle();
        return QAccessibleWidget::text(kind);
    }
};

class OwnerDrawButtonAccessible final : public QAccessibleWidget {
public:
    explicit OwnerDrawButtonAccessible(OwnerDrawButtonWidget* button)
        : QAccessibleWidget(button, QAccessible::Button), m_button(button) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return m_button->text();
        if (kind == QAccessible::Description && !m_button->toolTip().isEmpty()) return m_button->toolTip();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = m_button->CheckState() >= 0;
        state.checked = m_button->CheckState() == BST_CHECKED;
        state.pressed = m_button->isDown();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && m_button->isEnabled()) m_button->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    OwnerDrawButtonWidget* m_button;
};

QAccessibleInterface* SurfaceInterface(const QString&, QObject* object) {
    // Neither class has a meta-object of its own: they are told by their C++ type.
    if (auto* button = dynamic_cast<OwnerDrawButtonWidget*>(object)) return new OwnerDrawButtonAccessible(button);
    if (auto* area = dynamic_cast<DisplayAreaWidget*>(object)) return new DisplayAreaAccessible(area);
    return nullptr;
}

}  // namespace

void InstallSurfaceAccessibility() {
    // After the toolkit's own factories, which are asked last.
    static const bool installed = [] {
        QAccessible::installFactory(&SurfaceInterface);
        return true;
    }();
    (void)installed;
}

// What a template's controls become, and which windows have a window menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include "platform/controls/button.h"
#include "platform/controls/static_control.h"
#include "platform/dialog.h"
#include "platform/ui_hooks.h"

namespace {

// Builds a small dialog from an in-memory template and checks which control class each template
// kind becomes, and whether a right click on the window brings up a menu. TemplateWith varies only
// the window style, so both tests share the same two controls. ClickDialog counts the owner-drawn
// button's command through its message map, while MenusShownOnRightClick counts menus through a
// scoped hook. Both need a dialog that has already been created.
constexpr int kOwnerDrawn = 700;
constexpr int kArea = 701;

DialogTemplate TemplateWith(uint32_t style) {
    return {601, "t", {0, 0, 80, 40}, style, 0,
            {{kOwnerDrawn, Control::OwnerDrawButton, "", {2, 2, 20, 10}, BS_OWNERDRAW},
             {kArea, Control::DisplayArea, "", {30, 2, 20, 10}}},
            8, {}};
}

class ClickDialog : public CDialog {
public:
    explicit ClickDialog(const DialogTemplate& t) : CDialog(t) {}
    int clicks = 0;

protected:
    const MessageMapBase* GetMessageMap() const override { return &kMap; }
    void OnClicked() { ++clicks; }
    static const MessageMap<ClickDialog> kMap;
};

const MessageMap<ClickDialog> ClickDialog::kMap{OnCommandId(kOwnerDrawn, &ClickDialog::OnClicked)};

int MenusShownOnRightClick(CDialog& dlg) {
    int shown = 0;
    // Declared after shown, so the hook is destroyed first and its callback cannot outlive the
    // counter it refers to.
    const ScopedPopupMenuHook menus([&shown](const CMenu&) {
        ++shown;
        return UINT(0);
    });
    QWidget* window = dlg.Widget();
    // Sent straight to the window, so no control under the point can take the event first.
    // sendEvent returns after delivery, which makes the count final.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(60, 30), window->mapToGlobal(QPoint(60, 30)));
    QApplication::sendEvent(window, &event);
    return shown;
}

}  // namespace

TEST(TemplateControls, EachKindGetsTheHandleOfItsKind) {
    const DialogTemplate t = TemplateWith(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    ClickDialog dlg(t);
    ASSERT_TRUE(dlg.Create());
    auto* button = dynamic_cast<CButton*>(dlg.GetDlgItem(kOwnerDrawn));
    ASSERT_NE(button, nullptr) << "an owner-drawn button of a template is a button";
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    EXPECT_EQ(dlg.clicks, 1);
    EXPECT_NE(dynamic_cast<CStatic*>(dlg.GetDlgItem(kArea)), nullptr);
}

TEST(TemplateControls, OnlyAWindowWithASystemMenuShowsTheWindowMenu) {
    const DialogTemplate withMenu = TemplateWith(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    const DialogTemplate without = TemplateWith(WS_POPUP | WS_BORDER);
    ClickDialog a(withMenu), b(without);
    ASSERT_TRUE(a.Create());
    ASSERT_TRUE(b.Create());
    EXPECT_EQ(MenusShownOnRightClick(a), 1);
    EXPECT_EQ(MenusShownOnRightClick(b), 0);
}

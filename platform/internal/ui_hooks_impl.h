#pragma once
// Inside the layer only: asking the user, or the test's hook.

#include <QPoint>
#include <string>

#include "platform/ui_hooks.h"

class QWidget;

int ShowMessageBox(QWidget* owner, const MessageBoxRequest& request);
UINT ShowPopupMenu(QWidget* owner, const CMenu& menu, const QPoint& globalPos);
std::string AskForOpenFile(QWidget* owner, const std::string& title, const std::string& filter);
const SystemMoveHook& CurrentSystemMoveHook();

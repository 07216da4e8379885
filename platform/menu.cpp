/*
 * Appends menu items in call order, storing null text as empty.
 */
#include "platform/menu.h"

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text) {
    m_items.push_back({flags, id, text ? text : ""});
    return TRUE;
}

#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

// A menu as a list of items; the layer shows it as a popup.
class CMenu {
public:
    struct Item {
        UINT flags = MF_STRING;
        UINT id = 0;
        std::string text;  // "&" marks the access key
    };
    BOOL AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};

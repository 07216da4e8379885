#pragma once
// Dialog templates as data, in dialog units: each dialog's controls, places and styles, written
// in code rather than in resource files.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"

enum class Control {
    LeftStatic,     // a left-aligned text
    IconStatic,     // an icon from the resources; the text is the icon's resource id
    Edit,           // single-line edit box
    PushButton,
    DefPushButton,  // the button that Enter presses
    ListBox,        // styles LBS_*
    ComboBox,       // styles CBS_*
    OwnerDrawButton,  // a push button that its owner paints (skin buttons)
    DisplayArea,    // a static area that the owner paints into and that takes no pointer input
};

struct DialogUnits {
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct ControlTemplate {
    int id = 0;
    Control kind = Control::LeftStatic;
    std::string text;
    DialogUnits rect;
    uint32_t style = 0;
    uint32_t exStyle = 0;
};

// A key that sends a command, as an accelerator table would.
struct Accelerator {
    std::string key;  // in the form "Ctrl+O"
    int command = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    DialogUnits rect;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    std::vector<ControlTemplate> controls;
    int fontPoints = 8;  // the 8-point dialog font that dialog units are measured in
    std::vector<Accelerator> accelerators;
};

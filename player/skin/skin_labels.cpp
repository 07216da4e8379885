/*
 * Finds a skin button's wording and state flag by command id in one fixed table. The public
 * functions share a linear search, and the tooltip joins the result with a key from the player
 * dialog's accelerators.
 */
#include "player/skin/skin_labels.h"

#include "player/res/dialog_templates.h"
#include "player/res/resource_ids.h"

namespace {

struct Label {
    int id;
    const char* action;
    // CreateSkinControls gives an initial check only to buttons with this set.
    bool state;
};

const Label kLabels[] = {
    {IDC_PLAY, "Play", true},
    {IDC_DICTIONARY, "Dictionary Editor", false},
    {IDC_PLAYLIST, "Playlist Editor", false},
    {IDC_PAUSE, "Pause", true},
    {IDC_STOP, "Stop", true},
    {IDC_PREVIOUS, "Previous", false},
    {IDC_REWIND, "Rewind", true},
    {IDC_FASTFORWARD, "Fast-forward", true},
    {IDC_NEXT, "Next", false},
    {IDC_CONTINUOUS, "Continuous", true},
    {IDC_LOOP, "Loop", true},
    {IDC_RANDOM, "Random", true},
    {IDC_ABOUT, "About", false},
    {IDC_HELP, "Help", false},
    // The small square does nothing; it is the window's badge.
    {IDC_SQUARE, "Ondelle", false},
    {IDC_CLOSE, "Close", false},
    {IDC_SHADE, "Shade", false},
};

// Null for an id not in the table; callers turn that into an empty text or false.
const Label* Find(int id) {
    for (const Label& label : kLabels)
        if (label.id == id) return &label;
    return nullptr;
}

}  // namespace

std::string SkinButtonAction(int id) {
    const Label* label = Find(id);
    return label ? label->action : "";
}

// IDC_PREVIOUS is the command of both "Z" and "Media Previous"; the length test passes only the
// one-character key, giving "Previous (Z)". IDC_LOOP has no accelerator and stays "Loop".
std::string SkinButtonToolTip(int id) {
    std::string tip = SkinButtonAction(id);
    // The key from the window's own accelerators, so that the tip cannot name another.
    for (const Accelerator& accelerator : kPlayerDialogTemplate.accelerators)
        if (accelerator.command == id && accelerator.key.size() == 1) return tip + " (" + accelerator.key + ")";
    return tip;
}

bool SkinButtonShowsState(int id) {
    const Label* label = Find(id);
    return label && label->state;
}

/*
 * Forwards the request to AskForOpenFile, with a null parent widget when owner is null.
 */
#include "platform/file_prompt.h"

#include "platform/internal/ui_hooks_impl.h"
#include "platform/wnd.h"

std::string PromptForOpenFile(CWnd* owner, const std::string& title, const std::string& filter) {
    return AskForOpenFile(owner ? owner->Widget() : nullptr, title, filter);
}

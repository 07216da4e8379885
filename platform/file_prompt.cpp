#include "file_prompt.h"

#include "ui_hooks_impl.h"
#include "wnd.h"

std::string PromptForOpenFile(CWnd* owner, const std::string& title, const std::string& filter) {
    return AskForOpenFile(owner ? owner->Widget() : nullptr, title, filter);
}

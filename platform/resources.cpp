#include "resources.h"

#include <map>

namespace {

std::map<int, std::string>& Strings() {
    static std::map<int, std::string> strings;
    return strings;
}
std::map<int, IconResource>& Icons() {
    static std::map<int, IconResource> icons;
    return icons;
}

}  // namespace

void RegisterStringResource(int id, const std::string& text) { Strings()[id] = text; }
void RegisterIconResource(int id, const char* const* xpm) { Icons()[id] = {id, xpm}; }

std::string LoadStringResource(int id) {
    const auto found = Strings().find(id);
    return found == Strings().end() ? std::string() : found->second;
}

HICON LoadIconResource(int id) {
    const auto found = Icons().find(id);
    return found == Icons().end() ? nullptr : &found->second;
}

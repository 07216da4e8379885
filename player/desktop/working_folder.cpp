#include "player/desktop/working_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/shell/user_folders.h"

namespace fs = std::filesystem;

std::string PlayerDataFolder() {
    const std::string data = GetUserDataFolder();
    return data.empty() ? std::string() : data + "/ondelle";
}

std::string ShippedHelpPage() {
    return (fs::path(GetProgramFolder()) / "../share/ondelle/help/help.html").lexically_normal().string();
}

namespace {

// Copies the installed page in, or over a copy that an older player made. The copy takes the
// installed page's time, so that a page the user has since edited counts as newer and is kept.
void RefreshHelpPage(const fs::path& shipped, const fs::path& page) {
    std::error_code error;
    const auto shippedTime = fs::last_write_time(shipped, error);
    if (error) {
        std::fprintf(stderr, "ondelle: cannot copy the help page %s: %s\n", shipped.c_str(), error.message().c_str());
        return;
    }
    const auto pageTime = fs::last_write_time(page, error);
    if (!error && pageTime >= shippedTime) return;
    if (!fs::copy_file(shipped, page, fs::copy_options::overwrite_existing, error)) {
        std::fprintf(stderr, "ondelle: cannot copy the help page %s: %s\n", shipped.c_str(), error.message().c_str());
        return;
    }
    fs::last_write_time(page, shippedTime, error);
}

}  // namespace

bool EnterPlayerDataFolder(const std::string& shippedHelpPage) {
    const std::string folder = PlayerDataFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "ondelle: no data folder for this user; staying in the current folder\n");
        return false;
    }
    std::error_code error;
    const bool made = !fs::exists(folder, error);
    fs::create_directories(fs::path(folder) / "help", error);
    if (!error) fs::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "ondelle: %s: %s; staying in the current folder\n", folder.c_str(), error.message().c_str());
        return false;
    }
    // A folder the player has just made holds its two data files from the start: the warnings
    // about missing files are for a folder the user chose, not for a first start from the menu.
    if (made)
        for (const char* name : {"default.alb", "default.dic"})
            if (std::FILE* file = std::fopen(name, "wx")) std::fclose(file);
    // Without a page the player still works, so a failed copy is said and no more.
    RefreshHelpPage(shippedHelpPage, fs::path(folder) / "help" / "help.html");
    return true;
}

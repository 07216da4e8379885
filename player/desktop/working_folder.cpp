#include "desktop/working_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "shell/user_folders.h"

namespace fs = std::filesystem;

std::string PlayerDataFolder() {
    const std::string data = GetUserDataFolder();
    return data.empty() ? std::string() : data + "/ondelle";
}

std::string ShippedHelpPage() { return GetProgramFolder() + "/../share/ondelle/help/help.html"; }

bool EnterPlayerDataFolder(const std::string& shippedHelpPage) {
    const std::string folder = PlayerDataFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "ondelle: no data folder for this user; staying in the current folder\n");
        return false;
    }
    std::error_code error;
    fs::create_directories(fs::path(folder) / "help", error);
    if (!error) fs::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "ondelle: %s: %s; staying in the current folder\n", folder.c_str(), error.message().c_str());
        return false;
    }
    // A page already there is kept: the user may have written their own. Without one the player
    // still works, so a failed copy is said and no more.
    const fs::path page = fs::path(folder) / "help" / "help.html";
    if (!fs::exists(page, error) && !fs::copy_file(shippedHelpPage, page, error))
        std::fprintf(stderr, "ondelle: cannot copy the help page %s: %s\n", shippedHelpPage.c_str(), error.message().c_str());
    return true;
}

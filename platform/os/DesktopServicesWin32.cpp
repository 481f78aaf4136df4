#include "DesktopServices.h"

#include <cstdlib>
#include <cstring>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

bool DesktopServices::openDocument(const std::string& path) {
    if (path.empty()) return false;
    // The shell's answer is not examined: a document it cannot open ends without a message.
    ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}

DesktopServices::FileChoice DesktopServices::chooseFile(DialogMode mode, const std::string& title,
                                                        const std::string& suggestedPath,
                                                        const std::string& filterName, const std::string& pattern) {
    char file[MAX_PATH] = {};
    if (suggestedPath.size() < sizeof file) std::memcpy(file, suggestedPath.c_str(), suggestedPath.size());
    // Filter: name, NUL, pattern, NUL, NUL.
    std::string filter = filterName + " (" + pattern + ")";
    filter.push_back('\0');
    filter += pattern;
    filter.push_back('\0');
    filter.push_back('\0');
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = "fxp";
    ofn.Flags = OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                (mode == DialogMode::Save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = mode == DialogMode::Save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    FileChoice choice;
    if (chosen) {
        choice.outcome = DialogOutcome::Chosen;
        choice.path = file;
    } else {
        choice.outcome = CommDlgExtendedError() == 0 ? DialogOutcome::Cancelled : DialogOutcome::Unavailable;
    }
    return choice;
}

std::string DesktopServices::userConfigDirectory() {
    const char* appData = std::getenv("APPDATA");
    return appData ? std::string(appData) : std::string();
}

bool DesktopServices::programOnPath(const std::string&) { return false; }

int DesktopServices::runAndCapture(const std::vector<std::string>&, std::string& output) {
    output.clear();
    return -1;
}

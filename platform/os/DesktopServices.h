// What the plug-in asks of the user's desktop: open a document with the preferred application,
// let the user pick a file, and where per-user files belong. Linux asks the freedesktop
// helpers (xdg-open, zenity or kdialog) as separate programs, never through a shell; Windows
// asks the shell and the common file dialog. User-interface thread only.
#pragma once

#include <string>
#include <vector>

class DesktopServices {
public:
    // Starts the desktop's opener for the document and returns at once; false when it could
    // not be started. The opener's own result is not examined.
    static bool openDocument(const std::string& path);

    enum class DialogMode { Open, Save };
    enum class DialogOutcome { Chosen, Cancelled, Unavailable };
    struct FileChoice {
        DialogOutcome outcome = DialogOutcome::Unavailable;
        std::string path;
    };
    // A modal file dialog for one file of the given pattern (e.g. "*.fxp"); blocks until the
    // user has chosen. Unavailable when the desktop offers no dialog.
    static FileChoice chooseFile(DialogMode mode, const std::string& title, const std::string& suggestedPath,
                                 const std::string& filterName, const std::string& pattern);

    // Per-user settings folder: $XDG_CONFIG_HOME, else ~/.config (Linux); %APPDATA% (Windows).
    // Empty when neither is known.
    static std::string userConfigDirectory();

    // Linux helpers, exposed for tests: true when an executable of that name is on PATH.
    static bool programOnPath(const std::string& name);
    // Runs the program (looked up on PATH) with the arguments, collects its standard output and
    // waits for it. Answers the exit status, -1 when it could not be run or did not exit, or
    // kStatusLost when it ran but its status went to someone else (a host that ignores SIGCHLD or
    // reaps every child itself).
    static constexpr int kStatusLost = -2;
    static int runAndCapture(const std::vector<std::string>& argv, std::string& output);
};

// What the plug-in asks of the user's desktop: open a document with the preferred application,
// let the user pick a file, show a message or ask a question, and where per-user files belong.
// Linux asks the freedesktop helpers (xdg-open, zenity or kdialog) as separate programs, never
// through a shell; Windows asks the shell, the common file dialog and message boxes.
// User-interface thread only, except where said.
#pragma once

#include <functional>
#include <string>
#include <vector>

class DesktopServices {
public:
    // Starts the desktop's opener for the document and returns at once; false when it could
    // not be started. When the opener later reports that it could not open the document,
    // onFailure gets the reason, on a thread of its own (Linux) or before this returns (Windows);
    // it must not touch the effect or its editor, which may be gone by then.
    static bool openDocument(const std::string& path,
                             std::function<void(const std::string& reason)> onFailure = nullptr);

    enum class DialogMode { Open, Save };
    // Unavailable: the desktop has no dialog program at all. Failed: one is there but gave no
    // answer (it could not start, was killed, timed out or answered something unknown).
    enum class DialogOutcome { Chosen, Cancelled, Failed, Unavailable };
    struct FileChoice {
        DialogOutcome outcome = DialogOutcome::Unavailable;
        std::string path;
        std::string failure;  // what went wrong, for Failed
    };
    // A modal file dialog for one file of the given pattern (e.g. "*.fxp"); blocks until the
    // user has chosen. On Windows the dialog belongs to the owner window (an HWND), if given.
    static FileChoice chooseFile(DialogMode mode, const std::string& title, const std::string& suggestedPath,
                                 const std::string& filterName, const std::string& pattern, void* owner = nullptr);

    // A modal error box with the text as plain text; blocks until the user closes it. False when
    // the desktop has no program to show one or it failed. Any thread.
    static bool showError(const std::string& title, const std::string& text);

    enum class Answer { Yes, No, Failed, Unavailable };
    // A modal yes/no question; Unavailable without a dialog program.
    static Answer askYesNo(const std::string& title, const std::string& text);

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

// The editor's worker: at its interval it refreshes the editor's meters (through CRefreshTarget)
// while holding the thread's own mutex, so Start, Stop and SetThreadType wait for a refresh in
// progress.
#pragma once

#include "CRefreshTarget.h"
#include "CThread.h"

class CIncrementThread final : public CThread {
public:
    CIncrementThread() = default;
    // Stops the thread first: the task must never run on a half-destroyed object.
    ~CIncrementThread() override;
    CIncrementThread(const CIncrementThread&) = delete;
    CIncrementThread& operator=(const CIncrementThread&) = delete;

    // Keeps the editor (not owned) and starts; answers what Start answers.
    bool StartWithEditor(CRefreshTarget* editor);
    // Repaints the editor's meters at once from the owner's thread, under the thread's mutex so
    // the worker is kept out meanwhile.
    void RepaintNow();

protected:
    using CThread::OnTask;
    bool OnTask() override;

private:
    CRefreshTarget* editor = nullptr;  // guarded by the thread's mutex
};

#include "CIncrementThread.h"

CIncrementThread::~CIncrementThread() { StopBeforeDestruction(); }

bool CIncrementThread::StartWithEditor(CRefreshTarget* newEditor) {
    // The worker inside its refresh already holds the mutex: let Start report the misuse.
    if (IsWorker()) return Start();
    // Under the mutex: a running worker may be reading the pointer in its refresh.
    GetMutex().Lock();
    editor = newEditor;
    GetMutex().Unlock();
    return Start();
}

void CIncrementThread::RepaintNow() {
    if (IsWorker()) return;
    GetMutex().Lock();
    if (editor) editor->repaintMeters();
    GetMutex().Unlock();
}

bool CIncrementThread::OnTask() {
    GetMutex().Lock();
    if (editor) editor->refreshMeters();
    GetMutex().Unlock();
    return true;
}

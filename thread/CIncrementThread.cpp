#include "CIncrementThread.h"

#include "APluginEditor.h"

CIncrementThread::~CIncrementThread() { StopBeforeDestruction(); }

bool CIncrementThread::StartWithEditor(APluginEditor* newEditor) {
    // Under the mutex: a running worker may be reading the pointer in its refresh.
    GetMutex().Lock();
    editor = newEditor;
    GetMutex().Unlock();
    return Start();
}

bool CIncrementThread::OnTask() {
    GetMutex().Lock();
    if (editor) editor->refreshMeters();
    GetMutex().Unlock();
    return true;
}

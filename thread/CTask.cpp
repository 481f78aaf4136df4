#include "CTask.h"

TaskStatus CTask::Status() {
    mutex.Lock();
    const TaskStatus current = status;
    mutex.Unlock();
    return current;
}

void CTask::SetStatus(TaskStatus newStatus) {
    mutex.Lock();
    status = newStatus;
    mutex.Unlock();
}

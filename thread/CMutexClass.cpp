#include "CMutexClass.h"

#include "FatalException.h"

CMutexClass::CMutexClass() : mutex(Kernel::createMutex()), created(mutex != nullptr) {}

CMutexClass::~CMutexClass() {
    if (!mutex) return;
    Kernel::waitForSingleObject(mutex);
    Kernel::closeHandle(mutex);
}

void CMutexClass::Lock() {
    const Kernel::ThreadId me = Kernel::currentThreadId();
    if (owner.load() == me)
        fatalException("Fatal exception CMutexClass::Lock", "\n\tthe same thread can not acquire a mutex twice!\n");
    Kernel::waitForSingleObject(mutex);
    owner.store(me);
}

void CMutexClass::Unlock() {
    if (owner.load() != Kernel::currentThreadId())
        fatalException("Fatal exception CMutexClass::Unlock",
                       "\n\tonly the thread that acquires a mutex can release it!");
    owner.store(0);
    Kernel::releaseMutex(mutex);
}

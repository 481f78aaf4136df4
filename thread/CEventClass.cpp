#include "CEventClass.h"

#include "FatalException.h"

CEventClass::CEventClass() : event(Kernel::createEvent()), created(event != nullptr) {}

CEventClass::~CEventClass() {
    if (event) Kernel::closeHandle(event);
}

void CEventClass::Set() { Kernel::setEvent(event); }

bool CEventClass::Wait() {
    const Kernel::ThreadId me = Kernel::currentThreadId();
    // Claimed in one step, so two threads that reach Wait together cannot both become the waiter.
    Kernel::ThreadId waiting = 0;
    if (!waitingThread.compare_exchange_strong(waiting, me)) {
        if (waiting == me)
            fatalException("Fatal exception CEventClass::Wait",
                           "\n\tinvalid Wait call, Wait can not be called more than once"
                           "\n\twithout a corresponding call to Reset!\n");
        fatalException("Fatal exception CEventClass::Wait", "\n\tanother thread is already waiting on this event!\n");
    }
    return Kernel::waitForSingleObject(event) == Kernel::WaitResult::Signalled;
}

void CEventClass::Reset() {
    if (waitingThread.load() != Kernel::currentThreadId())
        fatalException("Fatal exception CEventClass::Reset",
                       "\n\tunbalanced call to Reset, Reset must be called from\n\n\tthe same Wait-Reset pair!\n");
    waitingThread.store(0);
}

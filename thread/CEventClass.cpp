#include "CEventClass.h"

#include "FatalException.h"

CEventClass::CEventClass() : event(Kernel::createEvent()), created(event != nullptr) {}

CEventClass::~CEventClass() {
    if (event) Kernel::closeHandle(event);
}

void CEventClass::Set() { Kernel::setEvent(event); }

bool CEventClass::Wait() {
    const Kernel::ThreadId me = Kernel::currentThreadId();
    const Kernel::ThreadId waiting = waitingThread.load();
    if (waiting == me)
        fatalException("Fatal exception CEventClass::Wait",
                       "\n\tinvalid Wait call, Wait can not be called more than once"
                       "\n\twithout a corresponding call to Reset!\n");
    if (waiting != 0)
        fatalException("Fatal exception CEventClass::Wait", "\n\tanother thread is already waiting on this event!\n");
    waitingThread.store(me);
    return Kernel::waitForSingleObject(event) == Kernel::WaitResult::Signalled;
}

void CEventClass::Reset() {
    if (waitingThread.load() != Kernel::currentThreadId())
        fatalException("Fatal exception CEventClass::Reset",
                       "\n\tunbalanced call to Reset, Reset must be called from\n\n\tthe same Wait-Reset pair!\n");
    waitingThread.store(0);
}

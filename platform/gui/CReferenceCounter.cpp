#include "CReferenceCounter.h"

namespace VSTGUI {

CReferenceCounter::~CReferenceCounter() = default;

void CReferenceCounter::forget() {
    // acq_rel: the thread that deletes must see every write made by threads that let go before it.
    if (nbReference.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void CReferenceCounter::remember() { nbReference.fetch_add(1, std::memory_order_relaxed); }

}  // namespace VSTGUI

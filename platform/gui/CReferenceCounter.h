// Shared ownership for toolkit objects: a new object holds one reference; forget() drops one and
// deletes the object when none is left. Counting is atomic so the worker thread may release the
// draw contexts it creates.
#pragma once

#include <atomic>
#include <cstdint>

namespace VSTGUI {

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    virtual ~CReferenceCounter();

    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    virtual void forget();
    virtual void remember();
    int32_t getNbReference() const { return nbReference.load(std::memory_order_acquire); }

private:
    std::atomic<int32_t> nbReference{1};
};

}  // namespace VSTGUI

#pragma once
// A hint to the processor to start loading memory that is about to be read: long lists lie all
// over the heap, and a walk over them asks for the next rows while it works on this one.

namespace zorvik {

inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

}  // namespace zorvik

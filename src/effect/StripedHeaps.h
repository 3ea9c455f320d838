#pragma once

#include <cstddef>

/**
    The memory behind operator new and delete in the Windows libraries (compiled
    into them alone; Linux keeps the C library's allocator).

    The C runtime's heap has one lock for the whole process, and under some
    systems every thread that allocates queues on it: the rebuild's workers,
    which allocate a lot while they offset rings, then run slower together than
    one thread alone. Here the blocks come from a few private heaps, each with
    its own lock. An allocating thread takes its own heap when that is free and
    otherwise the next free one, so that it never waits for another thread; a
    block remembers its heap, so any thread can free it.

    Nothing has to be torn down at unload: Close, called when the library's
    statics end, destroys each heap once it holds no block, right away or at the
    last free, and what is allocated after it comes from the process's heap.
*/
class StripedHeaps
{
public:
    /** A block of at least size bytes aligned to alignment (a power of two), or
        nullptr when there is no memory.
    */
    static void* Allocate(size_t size, size_t alignment) noexcept;

    /** Gives back a block from Allocate; nullptr is ignored. */
    static void Free(void* block) noexcept;

    /** Lets every heap go once it is empty; allocations from then on come from
        the process's heap.
    */
    static void Close() noexcept;

    /** The number of private heaps. */
    static constexpr size_t numHeaps = 16;
};

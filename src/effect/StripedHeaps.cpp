#include "StripedHeaps.h"

#include "WindowsIncludes.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace __gnu_cxx
{
// The C++ runtime's release of its reserve for exceptions thrown when memory runs out.
void __freeres() noexcept;
} // namespace __gnu_cxx

namespace
{
// One private heap and the lock that guards it; the heap serialises nothing
// itself. Constant-initialised and trivially destroyed, so usable from the first
// allocation of the library's start to the last of its end.
struct alignas(64) Stripe
{
    SRWLOCK lock = SRWLOCK_INIT;
    HANDLE heap = nullptr;
    size_t live = 0; // blocks not yet freed
};

Stripe stripes[StripedHeaps::numHeaps];
std::atomic<bool> closed { false }; // read and set under a stripe's lock where it matters

// Each block starts with this, just before the bytes handed out.
struct Header
{
    uint32_t heap;   // its stripe, or fromProcessHeap
    uint32_t offset; // from the start of the heap's block to the bytes handed out
    uint64_t unused;
};
constexpr size_t headerSize = sizeof(Header);
static_assert(headerSize == 16, "the blocks keep the 16-byte alignment of the heaps'");
constexpr uint32_t fromProcessHeap = StripedHeaps::numHeaps;

// The heap's block of total bytes from a stripe whose lock is held, or nullptr
// when closed or out of memory there.
void* AllocateIn(Stripe& stripe, size_t total) noexcept
{
    if (closed.load(std::memory_order_relaxed))
        return nullptr;

    if (stripe.heap == nullptr)
        stripe.heap = HeapCreate(HEAP_NO_SERIALIZE, 0, 0);

    void* raw = stripe.heap != nullptr ? HeapAlloc(stripe.heap, 0, total) : nullptr;
    stripe.live += raw != nullptr ? 1 : 0;
    return raw;
}

void* Place(void* raw, uint32_t heap, size_t alignment) noexcept
{
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const auto bytes = (start + headerSize + alignment - 1) & ~(uintptr_t(alignment) - 1);
    auto* header = reinterpret_cast<Header*>(bytes - headerSize);
    header->heap = heap;
    header->offset = static_cast<uint32_t>(bytes - start);
    return reinterpret_cast<void*>(bytes);
}

// Workers are made one after the other, and their ids follow one another in
// steps of four, so that consecutive threads start on different heaps.
size_t HomeStripe() noexcept
{
    return (GetCurrentThreadId() >> 2) % StripedHeaps::numHeaps;
}

void* AllocateOrThrow(size_t size, size_t alignment)
{
    for (;;)
    {
        if (void* block = StripedHeaps::Allocate(size, alignment))
            return block;

        auto handler = std::get_new_handler();

        if (handler == nullptr)
            throw std::bad_alloc();

        handler();
    }
}

void* AllocateOrNull(size_t size, size_t alignment) noexcept
{
    try
    {
        return AllocateOrThrow(size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

// The heaps go with the library's statics, whenever they are empty. So does the
// C++ runtime's reserve for exceptions (about 73 KB, taken at load from the C
// runtime's heap), which the runtime would otherwise leave behind at each unload;
// no exception is in flight while a library's statics end.
struct CloseAtEnd
{
    ~CloseAtEnd()
    {
        __gnu_cxx::__freeres();
        StripedHeaps::Close();
    }
} closeAtEnd;
} // namespace

void* StripedHeaps::Allocate(size_t size, size_t alignment) noexcept
{
    if (alignment < headerSize)
        alignment = headerSize;

    // Room for the header and the alignment: the heaps' blocks are 16-byte aligned.
    if (alignment > (size_t(1) << 30) || size > SIZE_MAX - alignment)
        return nullptr;

    const size_t total = size + alignment;
    const size_t home = HomeStripe();

    // The first heap that no other thread holds; only when all are held, the own one.
    size_t index = home;
    bool held = false;

    for (size_t n = 0; n < numHeaps && !held; ++n)
    {
        index = (home + n) % numHeaps;
        held = TryAcquireSRWLockExclusive(&stripes[index].lock) != 0;
    }

    if (!held)
    {
        index = home;
        AcquireSRWLockExclusive(&stripes[index].lock);
    }

    void* raw = AllocateIn(stripes[index], total);
    ReleaseSRWLockExclusive(&stripes[index].lock);

    if (raw != nullptr)
        return Place(raw, static_cast<uint32_t>(index), alignment);

    // Closed, or no memory left in a private heap.
    raw = HeapAlloc(GetProcessHeap(), 0, total);
    return raw != nullptr ? Place(raw, fromProcessHeap, alignment) : nullptr;
}

void StripedHeaps::Free(void* block) noexcept
{
    if (block == nullptr)
        return;

    const auto* header = reinterpret_cast<const Header*>(static_cast<char*>(block) - headerSize);
    void* raw = static_cast<char*>(block) - header->offset;

    if (header->heap == fromProcessHeap)
    {
        HeapFree(GetProcessHeap(), 0, raw);
        return;
    }

    Stripe& stripe = stripes[header->heap];
    AcquireSRWLockExclusive(&stripe.lock);
    HeapFree(stripe.heap, 0, raw);

    if (--stripe.live == 0 && closed.load(std::memory_order_relaxed))
    {
        HeapDestroy(stripe.heap);
        stripe.heap = nullptr;
    }

    ReleaseSRWLockExclusive(&stripe.lock);
}

void StripedHeaps::Close() noexcept
{
    closed.store(true);

    // Never waits: at the process's end a thread cut off in the middle of an allocation
    // would hold its heap's lock for ever. Such a heap is left to the system.
    for (auto& stripe : stripes)
    {
        if (TryAcquireSRWLockExclusive(&stripe.lock) == 0)
            continue;

        if (stripe.heap != nullptr && stripe.live == 0)
        {
            HeapDestroy(stripe.heap);
            stripe.heap = nullptr;
        }

        ReleaseSRWLockExclusive(&stripe.lock);
    }
}

// Every form of the library's operator new and delete.
void* operator new(size_t size)
{
    return AllocateOrThrow(size, 0);
}

void* operator new[](size_t size)
{
    return AllocateOrThrow(size, 0);
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<size_t>(alignment));
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<size_t>(alignment));
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, 0);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, 0);
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, static_cast<size_t>(alignment));
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, static_cast<size_t>(alignment));
}

void operator delete(void* block) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete[](void* block) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete(void* block, size_t) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete[](void* block, size_t) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    StripedHeaps::Free(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    StripedHeaps::Free(block);
}

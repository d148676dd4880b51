// Sixteen bytes in a register: the unit every fast row is written in. This is
// the only place that knows the target; everything else uses plain vector
// arithmetic (GCC and clang vector types). x86-64 (SSE2), aarch64 (NEON),
// ppc64el (VSX) and wasm32 (SIMD128) keep them in 16-byte registers; on
// targets without vector registers in their baseline (i386, armhf, s390x,
// riscv64) the compiler works on them a machine word at a time.
#pragma once

#include <bit>
#include <cstdint>

#include "scene/rows/always_inline.h"

#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__ALTIVEC__) || defined(__wasm_simd128__)
#define SCENE_VECTOR_REGISTERS 1
#else
#define SCENE_VECTOR_REGISTERS 0
#endif

namespace scene {

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
// The same bytes at any address, and allowed to alias the caller's buffer. A
// packed struct, because clang keeps a vector's own alignment through a
// typedef that lowers it (and would then store with an aligned instruction).
struct [[gnu::packed, gnu::may_alias]] UnalignedBytes16 {
    Bytes16 bytes;
};

struct [[gnu::packed, gnu::may_alias]] UnalignedWord {
    std::uintptr_t word;
};

// Writes 16 bytes at any alignment, front to back. A volatile store is never
// removed, merged, split or reordered against the other volatile stores, so
// the buffer is filled strictly front to back in the machine code as well
// (a buffer that ends early holds every whole store before its end). Without
// vector registers the compiler would split a 16-byte store in an order of its
// choosing, so there it is written as machine words, lowest address first.
SCENE_ALWAYS_INLINE void StoreInOrder(std::uint8_t* at, Bytes16 bytes) {
    if constexpr (SCENE_VECTOR_REGISTERS) {
        reinterpret_cast<volatile UnalignedBytes16*>(at)->bytes = bytes;
    } else {
        constexpr std::size_t WordBytes = sizeof(std::uintptr_t);
        using Words = std::uintptr_t __attribute__((vector_size(16)));
        const auto words = std::bit_cast<Words>(bytes);
        for (std::size_t i = 0; i < 16 / WordBytes; ++i) {
            reinterpret_cast<volatile UnalignedWord*>(at + WordBytes * i)->word = words[i];
        }
    }
}

// Sixteen bytes from two 64-bit words, each read least significant byte
// first, whatever the target's byte order.
SCENE_ALWAYS_INLINE Bytes16 BytesOfWords(std::uint64_t first, std::uint64_t second) {
    if constexpr (std::endian::native == std::endian::big) {
        first = __builtin_bswap64(first);
        second = __builtin_bswap64(second);
    }
    // Through a vector of two words (element 0 at the lower address), so the
    // bytes stay in registers: a copy through memory would store 8 bytes
    // twice and load 16, which stalls the load.
    using Words = std::uint64_t __attribute__((vector_size(16)));
    return std::bit_cast<Bytes16>(Words{first, second});
}

// Hides a value from the optimiser: it is then worked with on every call
// instead of being folded, with whatever it meets, into stored constants.
// Where there is no vector register, the value passes through memory.
SCENE_ALWAYS_INLINE void HideFromOptimiser(Bytes16& bytes) {
#if defined(__SSE2__)
    asm("" : "+x"(bytes));
#elif defined(__ARM_NEON)
    asm("" : "+w"(bytes));
#elif defined(__ALTIVEC__)
    asm("" : "+v"(bytes));
#elif defined(__wasm_simd128__)
    asm("" : "+r"(bytes));
#else
    asm("" : "+m"(bytes));
#endif
}

// `value` in every byte.
SCENE_ALWAYS_INLINE Bytes16 EveryByte(std::uint8_t value) { return Bytes16{} + value; }

// A mask of the bytes where `condition` holds (a vector comparison's result).
template <typename Comparison>
SCENE_ALWAYS_INLINE Bytes16 MaskOf(Comparison condition) {
    return std::bit_cast<Bytes16>(condition);
}

// `fill` where `mask` is set, `kept` elsewhere.
SCENE_ALWAYS_INLINE Bytes16 TakeWhere(Bytes16 mask, Bytes16 kept, Bytes16 fill) {
    return kept ^ (mask & (kept ^ fill));
}

// Each byte of a store holding its own place in it, 0 to 15.
SCENE_ALWAYS_INLINE Bytes16 BytePlaces() { return Bytes16{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}; }

}  // namespace scene

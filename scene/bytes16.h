// Sixteen bytes in a register: the unit every fast row is written in. This is
// the only place that knows the target; everything else uses plain vector
// arithmetic (GCC and clang vector types), which x86-64 (SSE2), aarch64
// (NEON) and wasm32 (SIMD128) all compile to 16-byte registers.
#pragma once

#include <bit>
#include <cstdint>

namespace scene {

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
// The same bytes at any address, and allowed to alias the caller's buffer. A
// packed struct, because clang keeps a vector's own alignment through a
// typedef that lowers it (and would then store with an aligned instruction).
struct [[gnu::packed, gnu::may_alias]] UnalignedBytes16 {
    Bytes16 bytes;
};

static_assert(std::endian::native == std::endian::little, "paints are laid out for little-endian stores");

// Writes 16 bytes at any alignment as one store. A volatile store is never
// removed, merged, split or reordered against the other volatile stores, so
// the buffer is filled strictly front to back in the machine code as well
// (a buffer that ends early holds every whole store before its end).
[[gnu::always_inline]] inline void StoreInOrder(std::uint8_t* at, Bytes16 bytes) {
    reinterpret_cast<volatile UnalignedBytes16*>(at)->bytes = bytes;
}

// Hides a value from the optimiser: it is then worked with on every call
// instead of being folded, with whatever it meets, into stored constants.
[[gnu::always_inline]] inline void HideFromOptimiser(Bytes16& bytes) {
#if defined(__x86_64__) || defined(__i386__)
    asm("" : "+x"(bytes));
#elif defined(__aarch64__) || defined(__arm__)
    asm("" : "+w"(bytes));
#else
    asm("" : "+r"(bytes));
#endif
}

// `value` in every byte.
[[gnu::always_inline]] inline Bytes16 EveryByte(std::uint8_t value) { return Bytes16{} + value; }

// A mask of the bytes where `condition` holds (a vector comparison's result).
template <typename Comparison>
[[gnu::always_inline]] inline Bytes16 MaskOf(Comparison condition) {
    return std::bit_cast<Bytes16>(condition);
}

}  // namespace scene

// Inlining is forced in the rows: they are only fast as straight-line code,
// and the compilers' own limits would stop inlining part way through a row.
#pragma once

#define SCENE_ALWAYS_INLINE [[gnu::always_inline]] inline
#define SCENE_INLINE_LAMBDA __attribute__((always_inline))

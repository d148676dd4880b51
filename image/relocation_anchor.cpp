// Keeps the image's base relocation table non-empty.
//
// Every address in the renderer is RIP-relative, so the linker would find
// nothing to relocate and write no .reloc section at all. Windows relocates an
// image only from that table: without it, a host whose own image sits at our
// preferred base could not load us. One absolute address (this pointer to
// itself) gives the table its entry. It is data, never run, never exported.
extern "C" {
extern const void* const sceneRelocationAnchor;
__attribute__((used)) const void* const sceneRelocationAnchor = &sceneRelocationAnchor;
}

// Keeps the image's base relocation table non-empty.
//
// Every address in the renderer is RIP-relative, so the linker would find
// nothing to relocate and write no .reloc section at all. Windows relocates an
// image only from that table: without it, a host whose own image sits at our
// preferred base could not load us. One absolute address (this pointer to
// itself) gives the table its entry. It is never run, never exported, and
// lies in the writable data beside the car position, so that it adds no
// section of its own to the image.
extern "C" {
extern void* sceneRelocationAnchor;
__attribute__((used)) void* sceneRelocationAnchor = &sceneRelocationAnchor;
}

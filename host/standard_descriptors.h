// Standard input, output and error as drive starts. One that the caller left
// closed is opened on /dev/null, as careful daemons and shells do: otherwise
// the next file or connection drive opens (the display's, in drive window)
// would take its number, and a line meant for standard output or error would
// be written into it. Targets that name a descriptor that was closed are
// still refused, as they were before it was filled.
#pragma once

namespace drive {

// Call first thing in main, before anything opens a descriptor.
void FillClosedStandardDescriptors();

// Whether descriptor 0, 1 or 2 was closed when drive started.
bool WasClosedAtStart(int descriptor);

}  // namespace drive

// Linux start: the C runtime's start-up calls main, which is RunEntry alone.
// Only the low 8 bits of the status reach the parent on Linux.
#include "entry/run_entry.h"

int main() { return static_cast<int>(RunEntry()); }

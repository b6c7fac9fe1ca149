#pragma once
// A count bumped whenever a behaviour is enabled or disabled (objects activated, deactivated or
// created included), an object or component is destroyed or an object changes parent, so caches
// of what is active where (the UI's layout) can tell that nothing moved without walking the
// hierarchy. One count for the process: it only ever grows, whichever engine bumped it.
#include <cstdint>

namespace eng {

uint64_t HierarchyChanges();
void NoteHierarchyChange();

}  // namespace eng

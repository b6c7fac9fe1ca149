#pragma once
// The services kit's persistent singleton is the toolkit's: the first instance registers itself
// and survives scene loads, a later duplicate destroys its own object, and Instance() finds
// the live one or creates an object for it, so it is never empty.
#include "game/core/Singleton.h"

namespace Orbis {

template <typename T>
using PersistentSingleton = Vex::Essentials::Scripts::Tools::PersistentSingleton<T>;

}  // namespace Orbis

// What each area counts of its live objects, gathered by GetLiveObjectCounts
// (platform/live_objects.h). Each takes its own table's lock.
#pragma once

#include <cstddef>

namespace daybrite {

std::size_t LiveKernelHandleCount();  // kernel/handle_table.cpp
std::size_t OpenRegistryKeyCount();   // registry/registry_api.cpp
std::size_t LiveGdiObjectCount();     // gdi/object_table.cpp: stock objects left out

}  // namespace daybrite

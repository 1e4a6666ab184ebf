/*
 * Holds one unowned bridge pointer for the process; available() is false while it is null.
 */
#include "platform/page/PageBridge.h"

namespace platform::page {

namespace {
IPageBridge* g_bridge = nullptr;
}

IPageBridge* current() { return g_bridge; }
void setCurrent(IPageBridge* bridge) { g_bridge = bridge; }
bool available() { return g_bridge && g_bridge->available(); }

}  // namespace platform::page

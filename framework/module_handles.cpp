/*
 * Keeps two process-wide handles, null until SetInstanceHandle writes both; a different resource
 * module must therefore be set after that call.
 */
#include "framework/module_handles.h"

namespace {

HINSTANCE g_instance = nullptr;
HINSTANCE g_resource = nullptr;

} // namespace

HINSTANCE AfxGetInstanceHandle()
{
    return g_instance;
}

HINSTANCE AfxGetResourceHandle()
{
    return g_resource;
}

void AfxSetResourceHandle(HINSTANCE resource)
{
    g_resource = resource;
}

namespace fw {

void SetInstanceHandle(HINSTANCE instance)
{
    g_instance = instance;
    g_resource = instance;
}

} // namespace fw

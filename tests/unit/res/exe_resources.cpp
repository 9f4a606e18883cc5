/*
 * Maps the built launcher as a data file for the lifetime of one object and copies single
 * resources out of it by type, number and language.
 */
#include "exe_resources.h"

#include <stdexcept>
#include <string>

const char* ExePath() { return OFVIEW_EXE_PATH; }

ExeResources::ExeResources()
    : module_(::LoadLibraryExA(ExePath(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
{
    if (!module_)
        throw std::runtime_error(std::string("cannot load ") + ExePath());
}

std::vector<BYTE> ExeResources::Find(LPCSTR type, WORD id, WORD language) const
{
    // The RT_ types are numbers carried in a pointer, so the cast alters no text.
    const HRSRC info
        = ::FindResourceExW(Module(), reinterpret_cast<LPCWSTR>(type), MAKEINTRESOURCEW(id), language);
    const HGLOBAL loaded = info ? ::LoadResource(Module(), info) : nullptr;
    const auto* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!bytes)
        return {};
    return std::vector<BYTE>(bytes, bytes + ::SizeofResource(Module(), info));
}

// A plug-in DLL with the real ones' imports and C++ runtime that does nothing: the
// measure of what a host keeps after loading and freeing any such DLL (one function
// of each import keeps it).
#include <winsock2.h>

#include <windows.h>

#include <GL/gl.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wininet.h>

#include <cstdint>
#include <mutex>
#include <string>

#define ZM_KEEP(function) reinterpret_cast<void*>(&function)
__attribute__((used)) static void* imports[] = {
    ZM_KEEP(RegCloseKey),         ZM_KEEP(GetStockObject),  ZM_KEEP(CoTaskMemFree),    ZM_KEEP(glGetError),
    ZM_KEEP(SHGetFolderPathW),    ZM_KEEP(PathFileExistsW), ZM_KEEP(GetDesktopWindow), ZM_KEEP(GetFileVersionInfoSizeW),
    ZM_KEEP(InternetCloseHandle), ZM_KEEP(timeGetTime),     ZM_KEEP(WSAGetLastError)
};
static std::mutex lock;

extern "C" __declspec(dllexport) uint64_t plugMain(uint32_t code, uint64_t, uint64_t)
{
    try // every code fails, after the locking, allocation and exceptions any C++ DLL has
    {
        std::lock_guard<std::mutex> guard(lock);
        return std::to_string(code).empty() ? 0 : 0xFFFFFFFFu;
    }
    catch (...)
    {
        return 0xFFFFFFFFu;
    }
}

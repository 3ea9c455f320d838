// A plug-in DLL that does nothing but import what the real ones import: what a
// host's memory grows by when it loads and frees any such DLL, the measure the
// real plug-ins' load cycles are held to. Each import is kept by taking the
// address of one of its functions.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <GL/gl.h>
#include <mmsystem.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wininet.h>
#include <winsock2.h>
#include <winver.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace
{
// advapi32, gdi32, kernel32, ole32, opengl32, shell32, shlwapi, user32, version,
// wininet, winmm, ws2_32; msvcrt comes with the C runtime.
__attribute__((used)) void* imports[] = {
    reinterpret_cast<void*>(&RegCloseKey),
    reinterpret_cast<void*>(&GetStockObject),
    reinterpret_cast<void*>(&GetTickCount),
    reinterpret_cast<void*>(&CoTaskMemFree),
    reinterpret_cast<void*>(&glGetError),
    reinterpret_cast<void*>(&SHGetFolderPathW),
    reinterpret_cast<void*>(&PathFileExistsW),
    reinterpret_cast<void*>(&GetDesktopWindow),
    reinterpret_cast<void*>(&GetFileVersionInfoSizeW),
    reinterpret_cast<void*>(&InternetCloseHandle),
    reinterpret_cast<void*>(&timeGetTime),
    reinterpret_cast<void*>(&WSAGetLastError),
};

std::mutex lock;
} // namespace

extern "C" __declspec(dllexport) uint64_t plugMain(uint32_t code, uint64_t, uint64_t)
{
    try
    {
        // The C++ runtime's locking, allocation and exceptions, as any C++ DLL has them.
        std::lock_guard<std::mutex> guard(lock);
        return std::to_string(code).empty() ? 0 : 0xFFFFFFFFu; // every code fails
    }
    catch (...)
    {
        return 0xFFFFFFFFu;
    }
}

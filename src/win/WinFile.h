// Files: opening by DOS path, reading, sizes, attributes; and the descriptor behind a handle.
#pragma once

#include "win/WinDef.h"

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;

constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

constexpr DWORD MAX_PATH = 260;

struct SECURITY_ATTRIBUTES;

// Opens an existing regular file for reading. Only GENERIC_READ with OPEN_EXISTING is
// supported (ERROR_ACCESS_DENIED / ERROR_INVALID_PARAMETER otherwise). The path is a DOS
// path (drive letters, backslashes or slashes, any letter case) or relative to the current
// folder. A folder, FIFO, socket or device is refused with ERROR_ACCESS_DENIED without ever
// blocking. On failure: INVALID_HANDLE_VALUE and GetLastError() says why.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, SECURITY_ATTRIBUTES* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Closes a file handle; FALSE with ERROR_INVALID_HANDLE for a handle we did not give out.
BOOL CloseHandle(HANDLE handle);

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);

// Sequential read from the handle's position; a read at the end succeeds with 0 bytes.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, void* overlapped);

// Our extension for the picture readers, which read with pread: the descriptor of an open
// file handle, owned by the handle (do not close it), or -1 for anything else.
int FileDescriptorOf(HANDLE file);

// Attributes of a file or folder by DOS path: directory from the file system, hidden for a
// name beginning with "." or the hidden bit of user.DOSATTRIB, system from that attribute,
// read-only without write permission, archive for plain files. A FIFO, socket or device
// reports FILE_ATTRIBUTE_DEVICE so that no caller takes it for a file.
DWORD GetFileAttributesA(LPCSTR fileName);

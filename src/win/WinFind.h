// The file search: FindFirstFileA, FindNextFileA, FindClose.
#pragma once

#include "win/WinDef.h"
#include "win/WinFile.h"
#include "win/WinTime.h"

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  DWORD dwReserved0 = 0;
  DWORD dwReserved1 = 0;
  char cFileName[MAX_PATH] = {};
  char cAlternateFileName[14] = {};
};

// "folder\pattern" as a DOS path; the pattern is matched as win::Wildcard does against
// each name on disk that can be a DOS name. Folders and regular files are found ("." and
// ".." too, outside a drive's root); FIFOs, sockets and devices never are. Errors:
// ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND for a missing folder.
// A pattern without wildcards finds at most one entry: the name itself if it is there,
// else the first name in byte order that equals it without regard to case.
HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findFileData);
// FALSE with ERROR_NO_MORE_FILES at the end.
BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findFileData);
BOOL FindClose(HANDLE findFile);

// One pass over a folder for the file list and the folder tree (our own API, for speed).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/WinDef.h"

namespace win {

struct ScanEntry {
  std::string name;        // as stored on disk
  DWORD attributes = 0;    // FILE_ATTRIBUTE_*
  int patterns = 0;        // how many of the patterns the name matched
  unsigned char type = 0;  // the folder's own d_type for the name (DT_UNKNOWN: it did not say)
};

// Fills in the attributes of entries named in a folder open as dirFd (unixFolder is its
// path), removes those that are not, or no longer, regular files, and sorts the rest as
// SortEntries does. A stat is made only where needed: for links and unknown types, and for
// every entry when FILE_ATTRIBUTE_READONLY is wanted; without it an entry the folder calls
// regular never carries that bit. user.DOSATTRIB is read for each. A large folder is
// examined and keyed in batches on up to eight threads, then sorted in a few parts.
void ExamineAndSortEntries(int dirFd, const std::string& unixFolder, bool readOnlyWanted,
                           std::vector<ScanEntry>& entries);

// ExamineAndSortEntries for entries handed over one by one while the folder is still being
// read: each small batch is examined and keyed on a kept thread as soon as it is full, so
// the attribute reads overlap the rest of the read; Finish sorts what was kept. dirFd must
// stay open until Finish (or the destructor) returns.
class EntryExaminer {
 public:
  EntryExaminer(int dirFd, std::string unixFolder, bool readOnlyWanted);
  ~EntryExaminer();
  EntryExaminer(const EntryExaminer&) = delete;
  EntryExaminer& operator=(const EntryExaminer&) = delete;

  void Add(ScanEntry entry);
  // The entries added that are regular files, with their attributes, sorted.
  std::vector<ScanEntry> Finish();

 private:
  struct Batch;
  void Dispatch();

  int dirFd_;
  std::string folder_;
  bool readOnlyWanted_;
  std::atomic<bool> noXattrs_{false};
  std::unique_ptr<Batch> filling_;
  std::vector<std::unique_ptr<Batch>> batches_;
};

// Sorts entries as the platform's sorted list box holds them (CompareSortOrder), ties by bytes.
void SortEntries(std::vector<ScanEntry>& entries);

// The regular files of a DOS folder whose names match at least one of the patterns, with
// their attributes, sorted as SortEntries sorts. Entry types come from
// the directory itself; only matching names are examined further (stat, user.DOSATTRIB).
// Empty patterns match nothing. False with ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ...
// readOnlyWanted as for ExamineAndSortEntries.
bool ScanFiles(std::string_view dosFolder, const std::vector<std::string>& patterns, std::vector<ScanEntry>& entries,
               DWORD& error, bool readOnlyWanted = true);

// The same over a Unix folder, for callers that hold one already.
bool ScanUnixFolderFiles(const std::string& unixFolder, const std::vector<std::string>& patterns,
                         std::vector<ScanEntry>& entries, DWORD& error, bool readOnlyWanted = true);

// Names of the subfolders of a DOS folder that are neither hidden nor system and do not
// begin with "." (links to folders count as folders), in ascending byte order.
bool ListSubfolders(std::string_view dosFolder, std::vector<std::string>& names, DWORD& error);

}  // namespace win

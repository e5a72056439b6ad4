// Letter case of file names as the platform's file systems see it (UTF-8 in, UTF-8 out).
#pragma once

#include <string>
#include <string_view>

namespace win {

// Case mapping over ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic; other
// characters are kept. Invalid UTF-8 bytes are kept as they are.
std::string FileNameUpper(std::string_view name);
std::string FileNameLower(std::string_view name);

// True when the names are equal without regard to letter case.
bool SameFileName(std::string_view a, std::string_view b);

// Ordering without regard to letter case (0 for names that differ only in case).
int CompareFileNames(std::string_view a, std::string_view b);

// The order of the platform's sorted list box, without regard to case: punctuation and
// symbols, then digits, then letters; accents count only between names equal without
// them, hyphens and apostrophes only after that. Characters beyond Latin-1 and
// Windows-1252 follow the letters in code point order. AppendSortKey appends a key whose
// byte order is that order; CompareSortOrder compares two names by it (0: equal).
void AppendSortKey(std::string_view name, std::string& key);
int CompareSortOrder(std::string_view a, std::string_view b);

// A name found on disk that a DOS path can name: valid UTF-8, not empty, without control
// characters or any of \ / : * ? " < > |.
bool IsDosName(std::string_view name);

}  // namespace win

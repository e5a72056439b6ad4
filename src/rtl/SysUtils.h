// The run-time library's exception classes: every failure of the platform arrives as one of these.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace rtl {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Input/output failures carry the system's error code (2 file not found, 21 not ready, ...).
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int errorCode) : Exception(std::move(message)), errorCode_(errorCode) {}
  int ErrorCode() const { return errorCode_; }

 private:
  int errorCode_;
};

class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};

class EOutOfResources : public Exception {
 public:
  EOutOfResources() : Exception("Out of system resources") {}
};

// A picture file that is not what its kind requires ("Bitmap image is not valid", ...).
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// Streams: "Stream read error" when data ends early, "Cannot open file %s" when a file
// cannot be opened for reading.
class EReadError : public Exception {
 public:
  EReadError() : Exception("Stream read error") {}
};

class EFOpenError : public Exception {
 public:
  explicit EFOpenError(const std::string& fileName) : Exception("Cannot open file " + fileName) {}
};

class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// Text that does not convert: a bad format string or argument, among others.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The run-time library's text for a system error code: "File not found" (2), "Invalid
// filename" (3), "Too many open files" (4), "File access denied" (5), "Read beyond end of
// file" (100), "Disk full" (101), "Invalid numeric input" (106), otherwise "I/O error %d".
std::string InOutErrorMessage(int errorCode);
EInOutError InOutError(int errorCode);
[[noreturn]] void RaiseInOutError(int errorCode);

}  // namespace rtl

// The rest of the unit: strings, formatting, file names, folders, file search, dates.
#include "rtl/DateText.h"
#include "rtl/FileNames.h"
#include "rtl/FileSearch.h"
#include "rtl/Folders.h"
#include "rtl/Strings.h"

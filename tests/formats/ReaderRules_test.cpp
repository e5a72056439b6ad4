// The rules every picture reader shares: a decoder's status as the error the user sees.
#include <gtest/gtest.h>

#include <string>

#include "formats/FileReader.h"
#include "rtl/SysUtils.h"

namespace {

using formats::WhenTruncated;
using gdi::DibStatus;

// Turns what CheckStatus does into one string, the exception's type followed by its message, so
// that a table can check both in a single comparison. A call that throws nothing gives "ok", and
// an exception of a type not caught here escapes and fails the test.
std::string Outcome(DibStatus status, WhenTruncated truncated) {
  try {
    formats::CheckStatus(status, "Picture is not valid", truncated);
  } catch (const rtl::EOutOfMemory& e) {
    return "EOutOfMemory: " + e.Message();
  } catch (const rtl::EReadError& e) {
    return "EReadError: " + e.Message();
  } catch (const rtl::EInvalidGraphic& e) {
    return "EInvalidGraphic: " + e.Message();
  }
  return "ok";
}

// Four statuses are each tried with both truncation modes. The mode matters only for Truncated,
// which is a read error in one and an invalid picture in the other; the remaining rows show that
// it changes nothing else.
TEST(ReaderRules, EachStatusBecomesItsError) {
  struct Case {
    DibStatus status;
    WhenTruncated truncated;
    const char* outcome;
  };
  const Case cases[] = {
      {DibStatus::Ok, WhenTruncated::ReadError, "ok"},
      {DibStatus::Ok, WhenTruncated::Invalid, "ok"},
      {DibStatus::TooLarge, WhenTruncated::ReadError, "EOutOfMemory: Out of memory"},
      {DibStatus::TooLarge, WhenTruncated::Invalid, "EOutOfMemory: Out of memory"},
      {DibStatus::Truncated, WhenTruncated::ReadError, "EReadError: Stream read error"},
      {DibStatus::Truncated, WhenTruncated::Invalid, "EInvalidGraphic: Picture is not valid"},
      {DibStatus::Invalid, WhenTruncated::ReadError, "EInvalidGraphic: Picture is not valid"},
      {DibStatus::Invalid, WhenTruncated::Invalid, "EInvalidGraphic: Picture is not valid"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Outcome(c.status, c.truncated), c.outcome)
        << static_cast<int>(c.status) << " " << static_cast<int>(c.truncated);
}

}  // namespace

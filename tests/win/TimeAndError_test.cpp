// FILETIME conversions and the errno mapping.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "win/WinError.h"
#include "win/WinTime.h"

namespace {

// Checks time conversions, local time shifts and error codes. Moments are written as Unix seconds
// and turned by this helper into FILETIME, which counts ticks of 100 nanoseconds from the start of
// 1601. The zone tests compare two such values as plain tick counts. They change TZ for the whole
// process, so their fixture saves the variable first and puts it back afterwards.
FILETIME FromUnixSeconds(long long seconds) { return win::FileTimeFromUnix({static_cast<time_t>(seconds), 0}); }

// Weekdays count from Sunday as 0, so 1 January 1970, a Thursday, gives 4. The February row covers
// the leap day of 2000, a century year that has one because 400 divides it.
TEST(TimeTest, FileTimeToSystemTime) {
  struct Case {
    long long unixSeconds;
    WORD year, month, day, dayOfWeek, hour, minute, second;
  } cases[] = {
      {0, 1970, 1, 1, 4, 0, 0, 0},
      {894916860, 1998, 5, 11, 1, 20, 1, 0},
      {951944700, 2000, 3, 1, 3, 21, 5, 0},
      {951782400, 2000, 2, 29, 2, 0, 0, 0},
      {4102444799, 2099, 12, 31, 4, 23, 59, 59},
  };
  for (const auto& c : cases) {
    FILETIME ft = FromUnixSeconds(c.unixSeconds);
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(st.wYear, c.year) << c.unixSeconds;
    EXPECT_EQ(st.wMonth, c.month) << c.unixSeconds;
    EXPECT_EQ(st.wDay, c.day) << c.unixSeconds;
    EXPECT_EQ(st.wDayOfWeek, c.dayOfWeek) << c.unixSeconds;
    EXPECT_EQ(st.wHour, c.hour) << c.unixSeconds;
    EXPECT_EQ(st.wMinute, c.minute) << c.unixSeconds;
    EXPECT_EQ(st.wSecond, c.second) << c.unixSeconds;
  }
  FILETIME zero{};
  SYSTEMTIME st;
  ASSERT_TRUE(FileTimeToSystemTime(&zero, &st));
  EXPECT_EQ(st.wYear, 1601);
  // The top bit is set, so the value is negative when read as a signed 64-bit number, and the
  // conversion has to refuse it.
  FILETIME negative{0, 0x80000000u};
  EXPECT_FALSE(FileTimeToSystemTime(&negative, &st));
}

class ZoneTest : public ::testing::Test {
 protected:
  // The text is copied because a later setenv may invalidate the pointer getenv gave. hadZone
  // keeps an unset TZ apart from an empty one, which means something else to the C library.
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadZone = old != nullptr;
    if (old) oldZone = old;
  }
  void TearDown() override {
    if (hadZone) setenv("TZ", oldZone.c_str(), 1);
    else unsetenv("TZ");
    // The C library keeps the zone it parsed last; this makes it take up the restored one.
    tzset();
  }
  bool hadZone = false;
  std::string oldZone;
};

TEST_F(ZoneTest, LocalTimeUsesTheOffsetInForceNow) {
  // A fixed zone: the offset is the same whatever the date.
  setenv("TZ", "XST-3", 1);
  FILETIME ft = FromUnixSeconds(0), local;
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  // In a POSIX zone text the sign is reversed: XST-3 lies three hours east of UTC, so local time
  // is ahead by 108,000,000,000 ticks.
  EXPECT_EQ(win::FileTimeValue(local) - win::FileTimeValue(ft), 3ULL * 3600 * 10000000);
  // A zone with summer time: a winter date and a summer date get the same shift, the one
  // in force at the moment of the call.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  time_t now = time(nullptr);
  struct tm tmNow;
  tzset();
  localtime_r(&now, &tmNow);
  // tm_gmtoff is in seconds: 3600 in winter gives 36,000,000,000 ticks, 7200 in summer twice that.
  long long expected = static_cast<long long>(tmNow.tm_gmtoff) * 10000000;
  for (long long date : {1702900800LL /* December */, 1718712000LL /* June */}) {
    FILETIME f = FromUnixSeconds(date), l;
    ASSERT_TRUE(FileTimeToLocalFileTime(&f, &l));
    EXPECT_EQ(static_cast<long long>(win::FileTimeValue(l) - win::FileTimeValue(f)), expected) << date;
  }
  // TZ is read again on every call.
  setenv("TZ", "UTC0", 1);
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  EXPECT_EQ(win::FileTimeValue(local), win::FileTimeValue(ft));
}

TEST(ErrorTest, ErrnoMapsToThePlatformsCodes) {
  struct Case {
    int err;
    DWORD code;
  } cases[] = {
      {0, ERROR_SUCCESS},
      {ENOENT, ERROR_FILE_NOT_FOUND},
      {ENOTDIR, ERROR_PATH_NOT_FOUND},
      {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
      {EACCES, ERROR_ACCESS_DENIED},
      {EPERM, ERROR_ACCESS_DENIED},
      {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
      {ENXIO, ERROR_INVALID_DRIVE},
      {ENOMEDIUM, ERROR_NOT_READY},
      {ESTALE, ERROR_NOT_READY},
      {EBUSY, ERROR_SHARING_VIOLATION},
      {EILSEQ, ERROR_INVALID_NAME},
      {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {ENOSPC, ERROR_DISK_FULL},
      {EIO, ERROR_GEN_FAILURE},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorFromErrno(c.err), c.code) << c.err;
}

TEST(ErrorTest, LastErrorIsPerThread) {
  SetLastError(ERROR_NOT_READY);
  // The start value differs from ERROR_SUCCESS, so the check below passes only if the thread
  // stored its own last error here.
  DWORD seen = 1;
  std::thread([&] { seen = GetLastError(); }).join();
  EXPECT_EQ(seen, ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
}

}  // namespace

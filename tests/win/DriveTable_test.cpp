// Drive letters from fixture mount tables and sysfs folders, and the drive queries.
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "win/DriveTable.h"
#include "win/WinError.h"

namespace {

// sysfs with an internal disk, a USB stick, a floppy and an optical drive.
class FakeSys {
 public:
  // sdb, fd0 and sr0 all carry the flag 1, yet the tests expect type 2 for the first two and 5 for
  // sr0, so the flag alone cannot settle a drive's type. sda carries 0, which is what makes
  // /dev/sda3 come out as fixed further down.
  FakeSys() {
    Block("sda", "0");
    Block("sdb", "1");
    Block("fd0", "1");
    Block("sr0", "1");
  }
  std::string Root() const { return dir.Root(); }

 private:
  // The parent folder is asked for again on each call, so TestFolder::Folder has to accept one
  // that exists already. The value gets a newline after it, as in the kernel's own sysfs files.
  void Block(const std::string& name, const std::string& removable) {
    dir.Folder("block");
    dir.Folder("block/" + name);
    dir.File("block/" + name + "/removable", removable + "\n");
  }
  TestFolder dir;
};

// Flattens a drive list into one string, so that a single comparison checks letters, order, types
// and mount points together. The type is the numeric DRIVE_* value, and an empty root shows as
// "-": a floppy drive with nothing mounted gives "a=2:- ". Each entry ends in a space, including
// the last, so expected strings need it too.
std::string Describe(const std::vector<win::Drive>& drives) {
  std::string out;
  for (const auto& d : drives) {
    out += std::string(1, d.letter) + "=" + std::to_string(d.type) + ":" + (d.root.empty() ? "-" : d.root) + " ";
  }
  return out;
}

TEST(DriveTableTest, FromMountInfo) {
  FakeSys sys;
  // mountinfo format, in the kernel's (not sorted) order, with the plumbing a desktop has.
  const char* table =
      "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
      "23 1 0:22 / /sys rw - sysfs sysfs rw\n"
      "1 0 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "30 1 0:25 / /run rw - tmpfs tmpfs rw\n"
      "31 1 0:26 / /dev/shm rw - tmpfs tmpfs rw\n"
      "40 1 8:17 / /media/ann/USB\\040STICK rw shared:5 - vfat /dev/sdb1 rw\n"
      "41 1 0:40 / /mnt/share rw - cifs //nas/photos rw\n"
      "42 1 0:41 / /net/archive rw - nfs4 server:/archive rw\n"
      "43 1 11:0 / /media/ann/DISC ro - iso9660 /dev/sr0 ro\n"
      "44 1 0:42 / /mnt/ram rw - tmpfs tmpfs rw\n"
      "45 1 0:43 / /media/ann/odd rw - fuse.mystery mystery rw\n"
      "46 1 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
      "47 1 0:44 / /mnt/layer rw - overlay overlay rw\n"
      "48 1 0:45 / /run/user/1000/doc rw - fuse.portal portal rw\n"
      "49 1 2:0 / /media/floppy rw - vfat /dev/fd0 rw\n"
      "50 1 0:46 / /mnt/tools/env/v1/lib ro - tmpfs tools ro\n";
  // The letters after c follow the mount points in byte order, not the table's order:
  // /media/ann/DISC, then USB STICK, then odd, because capitals sort before small letters. The
  // floppy takes a whatever its place in the table, and a file system of unknown kind keeps its
  // letter with type 0.
  auto drives = win::DriveTable::FromMountTable(table, sys.Root());
  EXPECT_EQ(Describe(drives),
            "a=2:/media/floppy c=3:/ d=5:/media/ann/DISC e=2:/media/ann/USB STICK f=0:/media/ann/odd "
            "g=6:/mnt/ram h=4:/mnt/share i=4:/net/archive ");
}

// Each octal escape of a mount point stands for its byte, all three digits counted.
TEST(DriveTableTest, OctalEscapesInMountPoints) {
  FakeSys sys;
  const char* table =
      "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "40 1 8:17 / /media/ann/A\\134B\\011C rw - vfat /dev/sdb1 rw\n";
  // Octal 134 is 64 + 24 + 4 = 92, the backslash, and octal 011 is 9, the tab. The fixture's
  // floppy and optical drive have no mount here, so they appear with an empty root.
  EXPECT_EQ(Describe(win::DriveTable::FromMountTable(table, sys.Root())), "a=2:- c=3:/ d=2:/media/ann/A\\B\tC e=5:- ");
}

TEST(DriveTableTest, FromProcMountsWithEmptyDrives) {
  FakeSys sys;
  // The older format: no floppy and no disc inserted.
  const char* table =
      "/dev/sda2 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sda3 /mnt/data ext4 rw 0 0\n";
  auto drives = win::DriveTable::FromMountTable(table, sys.Root());
  // The unmounted fd0 and sr0 are still listed, a in its fixed place and e after the mounted
  // drives. The unmounted stick sdb gets no letter at all, although it is removable too.
  EXPECT_EQ(Describe(drives), "a=2:- c=3:/ d=3:/mnt/data e=5:- ");
}

TEST(DriveTableTest, AlwaysHasCAndAtMostZ) {
  std::string table;
  // Counting from 100 keeps the names equally long, so text order and number order agree.
  for (int i = 0; i < 30; ++i) table += "tmpfs /mnt/r" + std::to_string(100 + i) + " tmpfs rw 0 0\n";
  // Without a sysfs folder no floppy is found, so the list starts at c. The table has no line for
  // "/" either, yet c must be there. Of the 30 mounts 23 get the letters d to z and the other
  // seven are dropped.
  auto drives = win::DriveTable::FromMountTable(table, "/nonexistent");
  ASSERT_EQ(drives.size(), 24u);  // c, then d..z
  EXPECT_EQ(drives.front().letter, 'c');
  EXPECT_EQ(drives.front().root, "/");
  EXPECT_EQ(drives.back().letter, 'z');
}

TEST(DriveTableTest, UseMountTableReadsFiles) {
  TestFolder dir;
  dir.File("mounts", "/dev/sda1 / ext4 rw 0 0\nnas:/x /mnt/x nfs rw 0 0\n");
  // This installs the table that GetDriveTypeA consults from then on. The state is shared by the
  // whole process, so a test has to install its own table before it asks anything.
  win::DriveTable::UseMountTable(dir.Path("mounts"), dir.Root());
  EXPECT_EQ(GetDriveTypeA("c:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("D:\\"), DRIVE_REMOTE);
  EXPECT_EQ(GetDriveTypeA("e:\\"), DRIVE_NO_ROOT_DIR);
}

TEST(DriveTableTest, DriveTypesOfEveryKind) {
  TestFolder dir;
  // Drives a and e have no root, yet their types must still be reported: the type does not depend
  // on a medium being present. The capital C in the table must also be found by a lower-case
  // query.
  win::DriveTable::Use({{'a', DRIVE_REMOVABLE, "", true},
                        {'C', DRIVE_FIXED, "/", true},
                        {'d', DRIVE_REMOTE, dir.Root(), true},
                        {'e', DRIVE_CDROM, "", true},
                        {'f', DRIVE_RAMDISK, dir.Root(), true},
                        {'g', DRIVE_UNKNOWN, dir.Root(), true}});
  struct Case {
    const char* root;
    UINT type;
  } cases[] = {{"a:\\", DRIVE_REMOVABLE}, {"b:\\", DRIVE_NO_ROOT_DIR}, {"c:\\", DRIVE_FIXED},
               {"C:\\", DRIVE_FIXED},     {"d:\\", DRIVE_REMOTE},      {"e:\\", DRIVE_CDROM},
               {"f:\\", DRIVE_RAMDISK},   {"g:\\", DRIVE_UNKNOWN},     {"z:\\", DRIVE_NO_ROOT_DIR},
               {"c", DRIVE_FIXED},        {"?:\\", DRIVE_NO_ROOT_DIR}};
  for (const auto& c : cases) EXPECT_EQ(GetDriveTypeA(c.root), c.type) << c.root;
}

TEST(DriveTableTest, DiskFreeSpace) {
  TestFolder dir;
  // The three drives after c are unready in different ways: d has no root, e has an existing
  // folder but a false last field, and f names a folder that does not exist.
  win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true},
                        {'d', DRIVE_CDROM, "", true},
                        {'e', DRIVE_REMOTE, dir.Root(), false},
                        {'f', DRIVE_FIXED, dir.Path("gone"), true}});
  DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &spc, &bps, &freeClusters, &total));
  EXPECT_EQ(bps, 512u);
  EXPECT_GE(spc, 1u);
  EXPECT_GT(total, 0u);
  EXPECT_LE(freeClusters, total);
  for (const char* root : {"D:\\", "E:\\", "F:\\"}) {
    EXPECT_FALSE(GetDiskFreeSpaceA(root, &spc, &bps, &freeClusters, &total)) << root;
    // A drive that is in the table but cannot be read gives ERROR_NOT_READY, while a letter the
    // table lacks gives ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY) << root;
  }
  EXPECT_FALSE(GetDiskFreeSpaceA("Q:\\", &spc, &bps, &freeClusters, &total));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(DriveTableTest, BigDriveSucceedsWithClampedCounts) {
  // A tmpfs of 64 TiB: more clusters than 32 bits hold at 4 KiB.
  TestFolder dir;
  dir.Folder("big");
  // The user check comes first, so without root the mount command is not even run.
  if (geteuid() != 0 || system(("mount -t tmpfs -o size=64T tmpfs " + dir.Path("big") + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true}, {'d', DRIVE_RAMDISK, dir.Path("big"), true}});
  DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
  bool ok = GetDiskFreeSpaceA("D:\\", &spc, &bps, &freeClusters, &total);
  // Unmount before any assertion, because a failing ASSERT leaves the test at once and the mount
  // would stay behind. The result was saved in ok for this reason.
  system(("umount " + dir.Path("big")).c_str());
  ASSERT_TRUE(ok);
  EXPECT_EQ(bps, 512u);
  // 64 TiB in clusters of 4 KiB is 2^46 / 2^12 = 2^34, four times what a DWORD can count, so the
  // largest DWORD is reported.
  EXPECT_EQ(total, 0xFFFFFFFFu);
}

}  // namespace

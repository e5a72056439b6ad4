/* The whole-process floor of a picture load: reads a file through a page-aligned buffer of
 * 1 MiB that every read reuses, so it pays for the copy out of the page cache and for
 * starting a process, and for no fresh memory. Usage: bench-peer-read FILE */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  const size_t size = (size_t)1 << 20;
  char* buffer = aligned_alloc(4096, size);
  if (!buffer) return 1;
  off_t at = 0;
  ssize_t n;
  while ((n = pread(fd, buffer, size, at)) > 0) at += n;
  close(fd);
  return n < 0 || at == 0;
}

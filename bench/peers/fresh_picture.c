/* The whole-process floor of loading a big picture: what read_file.c pays, plus the fresh
 * memory a picture of WIDTH x HEIGHT 32-bit pixels needs, mapped as the viewer maps it (huge
 * pages asked for) and written once in bands on as many threads as the process may use (at
 * most eight, as the viewer's loader). No pixel is converted: the difference between this
 * and the viewer's load is the conversion and nothing else.
 * Usage: bench-peer-fresh-picture FILE WIDTH HEIGHT */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

struct band {
  unsigned char* at;
  size_t bytes;
};

static void* fill(void* arg) {
  const struct band* b = arg;
  memset(b->at, 0xFF, b->bytes);
  return NULL;
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const long width = atol(argv[2]), height = atol(argv[3]);
  if (width <= 0 || height <= 0) return 2;
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  const size_t size = (size_t)1 << 20;
  char* buffer = aligned_alloc(4096, size);
  if (!buffer) return 1;
  off_t at = 0;
  ssize_t n;
  while ((n = pread(fd, buffer, size, at)) > 0) at += n;
  close(fd);
  if (n < 0 || at == 0) return 1;

  const size_t bytes = (size_t)width * (size_t)height * 4;
  unsigned char* pixels = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pixels == MAP_FAILED) return 1;
  madvise(pixels, bytes, MADV_HUGEPAGE);
  cpu_set_t set;
  CPU_ZERO(&set);
  int threads = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  if (threads < 1) threads = 1;
  if (threads > 8) threads = 8;
  pthread_t ids[8];
  struct band bands[8];
  const size_t rows = (size_t)height;
  for (int i = 0; i < threads; ++i) {
    const size_t first = rows * (size_t)i / (size_t)threads, last = rows * (size_t)(i + 1) / (size_t)threads;
    bands[i].at = pixels + first * (size_t)width * 4;
    bands[i].bytes = (last - first) * (size_t)width * 4;
    if (i > 0 && pthread_create(&ids[i], NULL, fill, &bands[i]) != 0) return 1;
  }
  fill(&bands[0]);
  for (int i = 1; i < threads; ++i) pthread_join(ids[i], NULL);
  return pixels[bytes - 1] != 0xFF;
}

/* bench_minimal JOURNAL SCREEN_BYTES PAPER_BYTES PAPER_FILE: the least a
 * report can do. Reads the journal's 1000 records of 128 bytes once, then
 * writes SCREEN_BYTES bytes to standard output and PAPER_BYTES bytes to
 * PAPER_FILE (created or truncated), cycling through the journal's bytes.
 * Exits 0, or 1 when a read or write fails. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

enum { kRecords = 1000, kRecordLength = 128, kChunk = 65536 };

static char journal[kRecords * kRecordLength];
static char chunk[kChunk];

static int writeBytes(int fd, long long count, size_t journalLength) {
  for (size_t i = 0; i < kChunk; ++i) chunk[i] = journal[i % journalLength];
  while (count > 0) {
    size_t part = count < kChunk ? (size_t)count : kChunk;
    ssize_t written = write(fd, chunk, part);
    if (written <= 0) return -1;
    count -= written;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: bench_minimal JOURNAL SCREEN_BYTES PAPER_BYTES PAPER_FILE\n");
    return 2;
  }
  int in = open(argv[1], O_RDONLY);
  if (in < 0) return 1;
  size_t length = 0;
  while (length < sizeof journal) {
    ssize_t got = read(in, journal + length, sizeof journal - length);
    if (got < 0) return 1;
    if (got == 0) break;
    length += (size_t)got;
  }
  close(in);
  if (length == 0) return 1;

  int paper = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (paper < 0) return 1;
  if (writeBytes(STDOUT_FILENO, atoll(argv[2]), length) != 0) return 1;
  if (writeBytes(paper, atoll(argv[3]), length) != 0) return 1;
  return close(paper) == 0 ? 0 : 1;
}

/* bench_floor BASENAME [SCREEN_BYTES PAPER_BYTES PAPER_FILE]: the floor of a
 * report's work, in instructions. Reads the ledger's three files (BASENAME,
 * BASENAMEA, BASENAMEN) with one read each. Given only BASENAME it stops
 * there: its instructions are the floor's start-up, taken away from the full
 * run's. Given the rest, it also parses every journal amount to cents and
 * sums them by debit and credit account, then writes SCREEN_BYTES bytes to
 * standard output and PAPER_BYTES bytes to PAPER_FILE (created or
 * truncated) as 80-column lines of the journal's fields, one write a line.
 * Exits 0, or 1 when a file cannot be read or written. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kRecordLength = 128, kMaxRecords = 32767, kAccounts = 100, kLine = 80 };

static char journal[kMaxRecords * kRecordLength];
static char chart[kAccounts * kRecordLength];
static char company[kRecordLength];
static long long debitCents[kAccounts];
static long long creditCents[kAccounts];

static long readWhole(const char* path, char* buffer, size_t size) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return -1;
  ssize_t got = read(fd, buffer, size);
  close(fd);
  return got;
}

/* "125.50", "-20", " 5000" to cents; what is not a digit or the point ends it. */
static long long centsOf(const char* text, int width) {
  long long whole = 0;
  int fraction = -1;
  int sign = 1;
  for (int i = 0; i < width; ++i) {
    char c = text[i];
    if (c == ' ') continue;
    if (c == '-') {
      sign = -1;
    } else if (c == '.') {
      fraction = 0;
    } else if (c >= '0' && c <= '9') {
      if (fraction >= 2) continue;
      whole = whole * 10 + (c - '0');
      if (fraction >= 0) ++fraction;
    } else {
      break;
    }
  }
  if (fraction < 0) fraction = 0;
  for (; fraction < 2; ++fraction) whole *= 10;
  return sign * whole;
}

static int accountOf(const char* text) {
  int number = 0;
  for (int i = 0; i < 2; ++i) {
    if (text[i] >= '0' && text[i] <= '9') number = number * 10 + (text[i] - '0');
  }
  return number % kAccounts;
}

/* Writes count bytes as lines of the records' fields: date, description and
 * amount, 80 columns and a line end each, one write a line. */
static int writeLines(int fd, long long count, long records) {
  char line[kLine + 2];
  long record = 0;
  while (count > 0) {
    const char* fields = journal + record * kRecordLength;
    memset(line, ' ', kLine);
    memcpy(line, fields, 8);
    memcpy(line + 10, fields + 8, 20);
    memcpy(line + 32, fields + 28, 10);
    line[kLine] = '\r';
    line[kLine + 1] = '\n';
    size_t part = count < (long long)sizeof line ? (size_t)count : sizeof line;
    if (write(fd, line, part) != (ssize_t)part) return -1;
    count -= (long long)part;
    record = (record + 1) % records;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 5) {
    fprintf(stderr, "usage: bench_floor BASENAME [SCREEN_BYTES PAPER_BYTES PAPER_FILE]\n");
    return 2;
  }
  char path[4096];
  snprintf(path, sizeof path, "%s", argv[1]);
  long journalLength = readWhole(path, journal, sizeof journal);
  snprintf(path, sizeof path, "%sA", argv[1]);
  long chartLength = readWhole(path, chart, sizeof chart);
  snprintf(path, sizeof path, "%sN", argv[1]);
  long companyLength = readWhole(path, company, sizeof company);
  if (journalLength < kRecordLength || chartLength < 0 || companyLength < 0) return 1;
  if (argc == 2) return 0;

  long records = journalLength / kRecordLength;
  for (long i = 0; i < records; ++i) {
    const char* fields = journal + i * kRecordLength;
    long long cents = centsOf(fields + 28, 10);
    debitCents[accountOf(fields + 38)] += cents;
    creditCents[accountOf(fields + 40)] += cents;
  }
  int paper = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (paper < 0) return 1;
  if (writeLines(STDOUT_FILENO, atoll(argv[2]), records) != 0) return 1;
  if (writeLines(paper, atoll(argv[3]), records) != 0) return 1;
  /* The sums are the result: a status that depends on them keeps them. */
  long long check = 0;
  for (int i = 0; i < kAccounts; ++i) check += debitCents[i] - creditCents[i];
  return close(paper) == 0 && check != 1 ? 0 : 1;
}

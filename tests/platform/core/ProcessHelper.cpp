// A small program the process tests start:
//   process_helper record <file> [arguments...]  writes each argument on a line of its own
//                                                 to file and exits with their count
//   process_helper hold <fifo>                    blocks until it reads a byte from the
//                                                 fifo, then exits with 7 (103 when the
//                                                 fifo's writers have gone)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "record") == 0) {
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 100;
    for (int i = 3; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return argc - 3;
  }
  if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
    // Opened without blocking and then read blocking: once the fifo has no writer left
    // (the test has ended, whichever way), the read ends too.
    const int fd = open(argv[2], O_RDONLY | O_NONBLOCK);
    if (fd < 0) return 101;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    char byte;
    const ssize_t got = read(fd, &byte, 1);
    close(fd);
    return got == 1 ? 7 : 103;
  }
  return 102;
}

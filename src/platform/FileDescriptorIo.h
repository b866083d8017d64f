#pragma once
// Whole reads and writes on a POSIX file descriptor, retried across interruptions and short
// transfers. False when the descriptor fails or (reading) ends early.
#include <cstddef>

bool ReadAll(int fd, unsigned char* out, size_t size);
bool WriteAll(int fd, const void* data, size_t size);

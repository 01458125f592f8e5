// The stb image reader and writer, compiled once for the whole game. Their headers come in as
// system headers, so that their own code does not trip our warnings. Only PNG is compiled in:
// it is the one image format the game reads, and less code is less to go wrong on a bad file.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO  // files are read by Image.cpp, which checks them first
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192  // kMaxImageSide
#define STBI_FAILURE_USERMSG
// An empty first IDAT chunk makes the reader copy zero bytes into its not yet allocated buffer
// (memcpy of a null pointer, harmless, but undefined): the sanitizer build's null-argument
// check is left out of the reader's own functions so that a damaged file is refused, not fatal.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("nonnull-attribute"))), apply_to = function)
#endif
#include <stb_image.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

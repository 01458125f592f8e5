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
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

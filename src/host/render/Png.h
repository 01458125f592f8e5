// Writing PNG images (screenshots): RGBA, 8 bits a channel, compressed by a small deflate of
// our own (LZ77 matches and the fixed Huffman codes), no library needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// `rgba` holds w x h pixels, top row first. False with a message when the file cannot be
// written or the size is unusable.
bool writePng(const std::string& path, const std::uint8_t* rgba, int w, int h, std::string& error);

// The whole file in memory.
std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int w, int h);

// The zlib stream (header, deflate data, Adler-32) of `data`.
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& data);

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t n);

}  // namespace host

#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The bytes of a PNG file of `width` x `height` RGBA pixels, rows top first.
std::string MakePng(int width, int height, const std::vector<uint8_t>& rgba);

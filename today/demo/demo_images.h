// The category images of the demo device: one 9 x 12 picture per demo
// category, written as uncompressed 24-bit BMP files "<name>.bmp" into the
// folder the item reads them from. Pure green is the item's mask colour, so
// it is the pictures' transparent background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kDemoImageWidth = 9;
constexpr int kDemoImageHeight = 12;

// The device folder the item looks in when no "CategoryImages" value is set.
extern const char16_t* const kDemoCategoryImageFolder;

// The bytes of a 24-bit BMP file of `rows` (top row first), each pixel a
// COLORREF (0x00BBGGRR). All rows must have the same width.
std::vector<std::uint8_t> EncodeBmp24(const std::vector<std::vector<std::uint32_t>>& rows);

// Names of the categories that have a demo picture.
std::vector<std::u16string> DemoImageCategories();

// Writes the picture of every name in `categories` that has one into the
// device folder kDemoCategoryImageFolder, creating it; an existing file is
// kept, since it is the user's own. False when the folder or a file cannot
// be written.
bool WriteDemoCategoryImages(const std::vector<std::u16string>& categories);

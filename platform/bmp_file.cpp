/*
 * Builds 24-bit BMP files from a picture's size and colours. Bmp24Header writes the 54-byte header
 * for a size, and Bmp24RowBytes gives the zero-padded length of one row. EncodeBmp24 fills every
 * row into one buffer for WriteBmpFile. WriteBmpFileFromRows streams the same bytes through
 * WriteFileReplacing's sink, a piece of rows at a time. Both write the bottom row first, as the
 * positive height in the header requires.
 */
#include "bmp_file.h"

#include <algorithm>
#include <stdexcept>

#include "replacement_file.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 24;

// Little-endian, low byte first, as BMP headers store their numbers.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(value & 0xFF);
    out.push_back(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back((value >> shift) & 0xFF);
}

constexpr std::size_t kBmpHeaderSize = kFileHeaderSize + kInfoHeaderSize;

// Example: width 5 needs 15 bytes, which pads to 16; width 4 needs 12, which is already a multiple
// of four.
std::size_t Bmp24RowBytes(int width) { return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4; }

std::vector<std::uint8_t> Bmp24Header(int width, int height) {
    if (width < 0 || height < 0) throw std::invalid_argument("bitmap size is negative");
    // Example: 5 x 2 gives an image size of 32, so the file size field reads 86.
    const std::uint32_t imageSize = static_cast<std::uint32_t>(Bmp24RowBytes(width)) * static_cast<std::uint32_t>(height);
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    std::vector<std::uint8_t> out;
    out.reserve(offset);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + imageSize);
    PutU32(out, 0);  // two reserved words
    PutU32(out, offset);

    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));  // positive: rows from the bottom up
    PutU16(out, 1);
    PutU16(out, kBitsPerPixel);
    PutU32(out, 0);  // no compression
    PutU32(out, imageSize);
    PutU32(out, 0);  // pixels per metre, both ways: unknown
    PutU32(out, 0);
    PutU32(out, 0);  // colours used and important: no table
    PutU32(out, 0);
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(int width, int height, std::span<const ColorRef> pixels) {
    // The pixel count must be exactly width x height: 12 colours for 4 x 3.
    if (width < 0 || height < 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("bitmap pixels do not match its size");
    }
    const std::size_t rowBytes = Bmp24RowBytes(width);
    std::vector<std::uint8_t> out = Bmp24Header(width, height);
    // The rows are written in place; the padding stays zero.
    out.resize(kBmpHeaderSize + rowBytes * static_cast<std::size_t>(height));
    std::uint8_t* at = out.data() + kBmpHeaderSize;
    // The picture's top row, row 0, goes last because the rows are stored from the bottom up.
    for (int row = height - 1; row >= 0; --row, at += rowBytes) {
        const ColorRef* line = pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (int column = 0; column < width; ++column) {
            // Each pixel is written blue, green, red, the reverse of the ColorRef channel order.
            at[3 * column] = BlueOf(line[column]);
            at[3 * column + 1] = GreenOf(line[column]);
            at[3 * column + 2] = RedOf(line[column]);
        }
    }
    return out;
}

void WriteBmpFile(const std::filesystem::path& path, int width, int height, std::span<const ColorRef> pixels) {
    std::vector<std::uint8_t> bytes = EncodeBmp24(width, height, pixels);
    WriteFileReplacing(path, bytes);
}

void WriteBmpFileFromRows(const std::filesystem::path& path, int width, int height,
                          const std::function<const std::uint32_t*(int row)>& rowAt) {
    // The header is built before the file is opened, so a negative size throws before anything is
    // written.
    const std::vector<std::uint8_t> header = Bmp24Header(width, height);
    const std::size_t rowBytes = Bmp24RowBytes(width);
    // Rows go out in pieces of about 1 MB, each padded with zeros.
    const std::size_t rowsAtOnce = std::max<std::size_t>(1, (1 << 20) / std::max<std::size_t>(rowBytes, 1));
    WriteFileReplacing(path, [&](const ByteSink& sink) {
        sink(header);
        std::vector<std::uint8_t> piece;
        piece.reserve(rowsAtOnce * rowBytes);
        for (int row = height - 1; row >= 0; --row) {
            const std::size_t at = piece.size();
            // Each new row is added zero-filled, so its padding bytes are already 0.
            piece.resize(at + rowBytes, 0);
            const std::uint32_t* words = rowAt(row);
            std::uint8_t* to = piece.data() + at;
            for (int column = 0; column < width; ++column, to += 3) {
                // In 0xAARRGGBB the low byte is blue, so the word's bytes map straight onto blue,
                // green, red, and alpha is dropped.
                to[0] = words[column] & 0xFF;
                to[1] = (words[column] >> 8) & 0xFF;
                to[2] = (words[column] >> 16) & 0xFF;
            }
            // The last piece is flushed at row 0 even if it is short. A height of 0 writes the
            // header alone.
            if (piece.size() >= rowsAtOnce * rowBytes || row == 0) {
                sink(piece);
                piece.clear();
            }
        }
    });
}

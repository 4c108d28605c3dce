#pragma once

// Pictures made of pixels (a bitmap file, the clipboard's picture) are
// bounded, so that a diagram of any extent cannot take the memory: at most
// this many pixels a side, and at most this many bytes of pixels at four
// bytes a pixel (8192 x 8192 at most when square).
inline constexpr int kMostPicturePixelsASide = 16'384;
inline constexpr long long kMostPicturePixelBytes = 256LL * 1024 * 1024;

// Whether a picture of width x height pixels keeps within both bounds;
// any int sizes may be given, and nothing overflows.
constexpr bool PictureSizeAllowed(long long width, long long height) {
    if (width < 0 || height < 0 || width > kMostPicturePixelsASide || height > kMostPicturePixelsASide)
        return false;
    return width * height * 4 <= kMostPicturePixelBytes;
}

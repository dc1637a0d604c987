#pragma once

// Outer window sizes and the sizes in config.ini are in twips, 15 to a pixel.
constexpr int TwipsPerPixel = 15;

// Pixels for a size in twips, rounded up so that a size clamped to a minimum never falls short of it.
constexpr int TwipsToPixels(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel - 1) / TwipsPerPixel : -((-twips) / TwipsPerPixel);
}

constexpr int PixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

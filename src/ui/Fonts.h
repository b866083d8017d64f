#pragma once
// The windows' designs name their fonts (돋움, 굴림, ...); each name maps to a Hangul font that is
// installed (fonts-nanum).
void InstallFontSubstitutions();

// A font size of the windows' designs, in points, as whole pixels at the screen's own ratio: 20
// twips to the point over the screen's twips per pixel (the design's 15 until start-up has
// measured them), half a pixel rounding up, never below 1.
int FontPixelSize(double points);

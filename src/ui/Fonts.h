#pragma once
// The windows name the fonts a shop PC has; here they map to the Hangul fonts that are installed.
void InstallFontSubstitutions();

// A font size of the windows' designs, in points, as whole pixels at the screen's own ratio: 20
// twips to the point over the screen's twips per pixel (the design's 15 until start-up has
// measured them), half a pixel rounding up, never below 1.
int FontPixelSize(double points);
